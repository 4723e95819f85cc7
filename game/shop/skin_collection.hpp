/// An ordered list of skins (the shop's offer, for instance).
#pragma once

#include "engine/core/ref.hpp"
#include "game/shop/skin.hpp"
#include "game/variables/collection.hpp"

namespace project {

class SkinCollection : public common::variables::Collection<engine::Ref<Skin>> {
 public:
  static void reflect(engine::TypeInfo<SkinCollection>& t);
};

}  // namespace project
