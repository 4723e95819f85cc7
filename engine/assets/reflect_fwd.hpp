/// What a header needs to say that its type describes itself to content files:
/// `static void reflect(engine::TypeInfo<T>& t);`, defined with the full `reflect.hpp` in its
/// folder's registration source, so that headers stay free of the JSON library. A header may also
/// declare a `FieldCodec` of its own type here and define it in the registration source.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/enum_names.hpp"

namespace engine {

using Json = nlohmann::json;
class ReadContext;

template <class T>
class TypeInfo;

/// Reads one field's value from JSON; specialised per field type in field_codec.hpp.
template <class F, class Enable = void>
struct FieldCodec;

}  // namespace engine
