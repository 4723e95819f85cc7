/// Reading a JSON file with an error line that names the file and the position.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

/// Arrays and objects nest at most this deep in a content file; shipped content uses under ten.
constexpr std::size_t kMaxJsonDepth = 64;

/// Parses `file` into `out`. On failure logs "shown: ..." (missing, unreadable or not JSON, with
/// the line and column, or nesting past kMaxJsonDepth, with the JSON path) and returns false.
bool readJsonFile(const std::string& file, const std::string& shown, nlohmann::json& out);
/// The same for text already in memory.
bool parseJson(const std::string& text, const std::string& shown, nlohmann::json& out);

}  // namespace engine
