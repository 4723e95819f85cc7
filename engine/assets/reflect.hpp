/// What a registration source needs to describe types to content files: the type registry, the
/// field codecs and enum names. Headers declare `static void reflect(engine::TypeInfo<T>&);`
/// with `reflect_fwd.hpp` only; the body lives in the folder's registration source.
#pragma once

#include "engine/assets/enum_names.hpp"
#include "engine/assets/field_codec.hpp"
#include "engine/assets/type_registry.hpp"
