/// What a type needs to describe itself to content files: include this in headers that define
/// `static void reflect(engine::TypeInfo<T>&)`, and `ENGINE_REGISTER` it in a .cpp file.
#pragma once

#include "engine/assets/enum_names.hpp"
#include "engine/assets/field_codec.hpp"
#include "engine/assets/type_registry.hpp"
