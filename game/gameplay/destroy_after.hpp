/// Removes a spawned effect (sparks, slash arcs) once it has played.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"

namespace project {

/// Destroys its scene object `delay` seconds of game time after it starts (a freeze holds it).
class DestroyAfter final : public engine::Component {
 public:
  float delay = 1;

  static void reflect(engine::TypeInfo<DestroyAfter>& t);

  void onStart() override;
};

}  // namespace project
