/// Yarn markup in delivered text: `[b]...[/b]`, `[wave size=2/]` and `[/]` tags are removed,
/// `\[`, `\]` and `\\` escapes resolved, `[nomarkup]...[/nomarkup]` kept as written.
#pragma once

#include <string>
#include <string_view>

namespace engine::yarn::detail {

/// Appends `text` with its markup removed to `out`.
void stripMarkup(std::string_view text, std::string& out);

/// Appends `value` so that the markup pass reads it literally (a player's name with '[' in it).
void appendLiteral(std::string_view value, std::string& out);

}  // namespace engine::yarn::detail
