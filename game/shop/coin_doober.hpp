/// Coins that fly one by one from a point on screen into the coin counter.
#pragma once

#include <functional>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"

namespace project {

/// Each coin is an instance of `_coinPrefab` under the source, flown to the target's world
/// position in `kFlightTime` seconds and destroyed on arrival. What an arrival does (advance the
/// counter) is the caller's callback. Runs on scaled game time.
class CoinDoober : public engine::Component {
 public:
  /// Seconds a coin takes from the source to the target.
  static constexpr float kFlightTime = 0.5f;

  /// Flies `amount` coins from `source` to where `target` is when each coin leaves, one every
  /// `_coinsCollectionInterval` seconds. `onBitDoobered` runs as each coin arrives; `onComplete`
  /// runs `amount` intervals after the call (at once for 0 or less), whether or not the last
  /// coins have arrived. Either may be empty. Disabling the component stops the coins not yet
  /// sent; a source destroyed on the way ends the run (the coins under it go with it).
  void DooberCoins(engine::Transform& source, engine::Transform& target, int amount,
                   std::function<void()> onBitDoobered, std::function<void()> onComplete);

  float CoinsCollectionInterval() const { return _coinsCollectionInterval; }

  void onStart() override;

  static void reflect(engine::TypeInfo<CoinDoober>& t);

 private:
  engine::Routine doober(engine::Ref<engine::Transform> source,
                         engine::Ref<engine::Transform> target, int amount,
                         std::function<void()> onBitDoobered, std::function<void()> onComplete);
  void sendCoin(engine::Transform& source, engine::Transform& target,
                const std::function<void()>& onBitDoobered);

  float _coinsCollectionInterval = 0.1f;
  engine::Ref<engine::Template> _coinPrefab;
  engine::Wait _collectCoinsDelay;
  bool waitReady_ = false;
  bool missingPrefabReported_ = false;
};

}  // namespace project
