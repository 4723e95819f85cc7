#include "game/shop/coin_doober.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/scene_reader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tween_manager.hpp"

namespace project {

namespace tw = engine::tween;

namespace {

// The local position the template's root is authored at, so the coin starts at the source plus
// that offset.
engine::Vec3 rootOffset(const engine::Template& tmpl) {
  const auto& objects = tmpl.document().find("objects");
  if (objects == tmpl.document().end() || !objects->is_array()) return {};
  for (const auto& object : *objects) {
    if (!object.is_object() || object.contains("parent")) continue;
    const auto transform = object.find("transform");
    if (transform == object.end() || !transform->is_object()) return {};
    const auto position = transform->find("position");
    if (position == transform->end() || !position->is_array() || position->size() < 2) return {};
    engine::Vec3 p;
    p.x = (*position)[0].is_number() ? (*position)[0].get<float>() : 0.0f;
    p.y = (*position)[1].is_number() ? (*position)[1].get<float>() : 0.0f;
    if (position->size() > 2 && (*position)[2].is_number()) p.z = (*position)[2].get<float>();
    return p;
  }
  return {};
}

}  // namespace

void CoinDoober::onStart() {
  // Made once and reused between coins.
  _collectCoinsDelay = engine::seconds(_coinsCollectionInterval);
  waitReady_ = true;
}

void CoinDoober::DooberCoins(engine::Transform& source, engine::Transform& target, int amount,
                             std::function<void()> onBitDoobered,
                             std::function<void()> onComplete) {
  // A call before the first frame (from another component's onStart) still gets its wait.
  if (!waitReady_) onStart();
  startRoutine(doober(engine::Ref<engine::Transform>(&source),
                      engine::Ref<engine::Transform>(&target), amount, std::move(onBitDoobered),
                      std::move(onComplete)));
}

engine::Routine CoinDoober::doober(engine::Ref<engine::Transform> source,
                                   engine::Ref<engine::Transform> target, int amount,
                                   std::function<void()> onBitDoobered,
                                   std::function<void()> onComplete) {
  for (int i = 0; i < amount; ++i) {
    engine::Transform* from = source.get();
    if (!from) co_return;
    if (engine::Transform* to = target.get()) sendCoin(*from, *to, onBitDoobered);
    co_await _collectCoinsDelay;
  }
  if (onComplete) onComplete();
}

void CoinDoober::sendCoin(engine::Transform& source, engine::Transform& target,
                          const std::function<void()>& onBitDoobered) {
  engine::Template* prefab = _coinPrefab.get();
  if (!prefab) {
    if (!missingPrefabReported_) {
      missingPrefabReported_ = true;
      engine::Log::error("CoinDoober of \"" + sceneObject().name() +
                         "\": _coinPrefab is not set; no coins fly");
    }
    return;
  }
  engine::SceneObject* coin = engine::instantiate(
      *prefab, source.transformPoint(rootOffset(*prefab)), source.rotation(), source);
  if (!coin) return;
  // Where the target is now: a target that moves later does not bend this coin's path.
  const engine::Vec3 end = target.position();
  engine::Application& application = app();
  const engine::Ref<engine::SceneObject> coinRef(coin);
  tw::Sequence seq = tw::TweenManager::of(application).sequence();
  // Tied to the coin: a coin destroyed on the way (its screen closed) never counts as arrived.
  seq.setTarget(coin);
  seq.append(tw::position(coin->transform(), end, kFlightTime));
  seq.appendCallback([&application, coinRef, onBitDoobered] {
    if (engine::SceneObject* c = coinRef.get()) application.destroy(*c);
    if (onBitDoobered) onBitDoobered();
  });
}

}  // namespace project
