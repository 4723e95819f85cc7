/// Awards coins with the flying-coin effect: the balance rises by one as each coin lands.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "game/shop/coin_doober.hpp"
#include "game/variables/int_variable.hpp"

namespace project {

/// `Play()` is for authored events (a reward button). Coins still on the way when this
/// component is disabled or destroyed are credited at once, so leaving the screen early never
/// loses any of the reward.
class CoinReward : public engine::Component {
 public:
  /// Flies `_amount` coins from `_source` to `_target` through `_coinDoober`, adding 1 to
  /// `_balance` per arrival. Missing fields are logged once and the reward is not given.
  void Play();
  /// `Play` for `amount` coins instead of `_amount` (a reward worked out in play).
  void Give(std::int32_t amount) {
    const std::int32_t authored = std::exchange(_amount, amount);
    Play();
    _amount = authored;
  }

  /// Coins of the running rewards that have not arrived yet.
  std::int32_t Pending() const { return pending_; }

  void onDisable() override;

  static void reflect(engine::TypeInfo<CoinReward>& t);

 private:
  void creditPending();

  engine::Ref<CoinDoober> _coinDoober;
  engine::Ref<engine::Transform> _source;
  engine::Ref<engine::Transform> _target;
  engine::Ref<common::variables::IntVariable> _balance;
  std::int32_t _amount = 10;
  std::int32_t pending_ = 0;
  bool missingReported_ = false;
};

}  // namespace project
