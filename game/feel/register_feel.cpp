// The game-feel types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/perlin.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/feel/effect_manager.hpp"
#include "game/feel/haptic_event.hpp"
#include "game/feel/haptics_manager.hpp"
#include "game/feel/hit_stop.hpp"
#include "game/feel/screen_shake.hpp"
#include "game/feel/set_haptics_enabled.hpp"
#include "game/utility/extensions.hpp"

namespace project {

// Content refers to the quoted names, so a member can be renamed freely as long as its string
// stays. minTime is not a field: it starts at 0 and authored events set it through initSlowmoTime.
// The volume is not listed either, because onStart searches the scene for it.
void EffectManager::reflect(engine::TypeInfo<EffectManager>& t) {
  t.field("incSpd", &EffectManager::incSpd)
      .field("decSpd", &EffectManager::decSpd)
      .field("lensMinMax", &EffectManager::lensMinMax)
      .field("vigMinMax", &EffectManager::vigMinMax)
      .field("bloomMinMax", &EffectManager::bloomMinMax)
      .field("chromMinMax", &EffectManager::chromMinMax)
      .field("colSaturation", &EffectManager::colSaturation)
      .field("colHue", &EffectManager::colHue)
      .field("colExpos", &EffectManager::colExpos)
      .method("initSlowmoTime", &EffectManager::initSlowmoTime)
      .method("doSlowmo", &EffectManager::doSlowmo)
      .method("stopSlowMo", &EffectManager::stopSlowMo);
}

// Empty because a freeze takes its duration and scale as arguments to Stop and the rest is running
// state. Authored events therefore cannot start a freeze through this type.
void HitStop::reflect(engine::TypeInfo<HitStop>&) {}

// Lists tuning values only. Trauma, offset and roll are running state, and origPos_ is taken from
// the camera in onStart. AddShake is not offered to authored events; they can only pause the
// camera writes or reset the shake.
void ScreenShake::reflect(engine::TypeInfo<ScreenShake>& t) {
  t.field("maxoffset", &ScreenShake::maxoffset)
      .field("traumaFallOff", &ScreenShake::traumaFallOff)
      .field("powerOfAllShakes", &ScreenShake::powerOfAllShakes)
      .field("maxAngle", &ScreenShake::maxAngle)
      .field("traumaAngleFallOff", &ScreenShake::traumaAngleFallOff)
      .field("powerOfAllAngleShakes", &ScreenShake::powerOfAllAngleShakes)
      .field("smooth", &ScreenShake::smooth)
      .field("speed", &ScreenShake::speed)
      .field("noiseMagnitude", &ScreenShake::noiseMagnitude)
      .field("seedPlusMul", &ScreenShake::seedPlusMul)
      .field("seed", &ScreenShake::seed)
      .field("testShakeStr", &ScreenShake::testShakeStr)
      .field("testShakeStrAngle", &ScreenShake::testShakeStrAngle)
      .field("randTestDir", &ScreenShake::randTestDir)
      .field("testDir", &ScreenShake::testDir)
      .method("setInTransition", &ScreenShake::setInTransition)
      .method("reset", &ScreenShake::reset);
}

}  // namespace project

namespace common::feedbacks::haptics {

// InvokeType is listed instead of Invoke, whose overloads would make a plain member pointer
// ambiguous. A _type read from a file counts for an Invoke without a kind, until a typed request
// overwrites it.
void HapticEvent::reflect(engine::TypeInfo<HapticEvent>& t) {
  t.base<EventObject>()
      .field("_type", &HapticEvent::_type)
      .method("InvokeType", &HapticEvent::InvokeType);
}

// These references must be filled before onStart, which subscribes once; changing _playHapticEvent
// later does not move the subscription. The saved event, token and report flag are left out
// because the component sets them itself.
void HapticsManager::reflect(engine::TypeInfo<HapticsManager>& t) {
  t.field("_feedbacks", &HapticsManager::_feedbacks)
      .field("_playHapticEvent", &HapticsManager::_playHapticEvent)
      .field("_hapticsFeedback", &HapticsManager::_hapticsFeedback);
}

// Adds no fields or methods of its own to those of its base.
void SetHapticsEnabled::reflect(engine::TypeInfo<SetHapticsEnabled>& t) {
  t.base<ReferenceBehaviour<bool, common::variables::BoolVariable,
                            common::variables::BoolReference>>();
}

}  // namespace common::feedbacks::haptics

namespace project {

// Has to run before content that names these types is loaded. The strings are the lookup names and
// carry no namespace, so they must stay distinct across both namespaces.
void registerFeelTypes(engine::TypeRegistry& registry) {
  registry.add<project::HitStop>("HitStop");
  registry.add<project::EffectManager>("EffectManager");
  registry.add<project::ScreenShake>("ScreenShake");
  // The three haptics names also appear in register_haptics.cpp, so a rename has to be made in
  // both places.
  registry.add<common::feedbacks::haptics::HapticEvent>("HapticEvent");
  registry.add<common::feedbacks::haptics::HapticsManager>("HapticsManager");
  registry.add<common::feedbacks::haptics::SetHapticsEnabled>("SetHapticsEnabled");
}

}  // namespace project
