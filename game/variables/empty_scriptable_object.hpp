/// An asset with no fields, used as an identity token.
#pragma once

#include "engine/assets/asset.hpp"

namespace common::variables {

/// Two tokens are the same only when they are the same asset; a variable holding one tells
/// listeners which of several states or choices is current.
class EmptyScriptableObject : public engine::Asset {};

}  // namespace common::variables
