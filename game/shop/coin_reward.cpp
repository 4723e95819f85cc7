/*
 * Pays out a reward coin by coin while `pending_` holds what is still owed. `Play` adds the whole
 * amount to it, each landing moves one coin from it to the balance, and `onDisable` pays the rest
 * in one go.
 */
#include "game/shop/coin_reward.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace project {

void CoinReward::Play() {
  CoinDoober* doober = _coinDoober.get();
  engine::Transform* source = _source.get();
  engine::Transform* target = _target.get();
  if (!doober || !source || !target || !_balance) {
    if (!missingReported_) {
      missingReported_ = true;
      const char* field = !doober   ? "_coinDoober"
                          : !source ? "_source"
                          : !target ? "_target"
                                    : "_balance";
      engine::Log::error("CoinReward of \"" + sceneObject().name() + "\": " + field +
                         " is not set; no reward is given");
    }
    return;
  }
  if (_amount <= 0) return;
  // Owed from the start, so coins the doober has not sent yet are also paid if the component is
  // disabled.
  pending_ += _amount;
  // The callback may outlive this component (the coins belong to the doober's tweens).
  const engine::Ref<CoinReward> self(this);
  doober->DooberCoins(
      *source, *target, _amount,
      [self] {
        CoinReward* reward = self.get();
        // Keeps a coin from being paid twice: if 4 of 10 have landed when `onDisable` credits the
        // other 6, `pending_` is 0 and later landings add nothing.
        if (!reward || reward->pending_ <= 0) return;
        --reward->pending_;
        if (common::variables::IntVariable* balance = reward->_balance.get()) balance->Add(1);
      },
      nullptr);
}

void CoinReward::onDisable() {
  creditPending();
}

void CoinReward::creditPending() {
  if (pending_ <= 0) return;
  if (common::variables::IntVariable* balance = _balance.get()) balance->Add(pending_);
  pending_ = 0;
}

}  // namespace project
