/*
 * Plays animation clips on one scene object by advancing time per clip, sampling curves into
 * shared channels and writing the pose. `sync()` turns the public clip fields into the `states_`
 * list, and `bindPose()` maps each clip's curves to channels; `update()` runs both before it
 * advances anything. `states_`, `entered_` and `maps_` run in parallel by index, so they must be
 * rebuilt together. Events met while advancing are queued and dispatched only after the pose is
 * written, since their receivers may call back into the player.
 */
#include "engine/anim/clip_player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.hpp"
#include "engine/assets/reflect.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace engine::anim {
namespace {
// Frame times are floats: within this many seconds of its end a clip has ended.
constexpr double kEndEpsilon = 1e-5;
}  // namespace

std::string ClipPlayer::owner() const {
  return "ClipPlayer on \"" + sceneObject().name() + "\"";
}

void ClipPlayer::sync() {
  // Runs every frame, so the wanted list reuses its storage.
  std::vector<const AnimationClip*>& wanted = wanted_;
  // Null and repeated clips are dropped, the listed order is kept, and the default clip goes last
  // unless it is listed. Listing A, A, B with default C gives A, B, C.
  wanted.clear();
  for (const Ref<AnimationClip>& c : clips)
    if (const AnimationClip* p = c.get();
        p && std::find(wanted.begin(), wanted.end(), p) == wanted.end())
      wanted.push_back(p);
  const AnimationClip* def = clip.get();
  if (def && std::find(wanted.begin(), wanted.end(), def) == wanted.end()) wanted.push_back(def);
  const std::uint64_t version = AnimationClip::contentVersion();
  if (wanted == boundClips_ && def == boundDefault_) {
    // The same clips: their states (and pointers to them) stay; a reload only binds again.
    if (version != version_) poseBound_ = false;
    version_ = version;
    return;
  }

  std::vector<ClipState> states;
  std::vector<bool> entered;
  for (const AnimationClip* c : wanted) {
    ClipState s;
    s.name = c->name();
    s.clip = const_cast<AnimationClip*>(c);
    bool was = false;
    // A clip that stays keeps its speed, time and playing.
    for (std::size_t i = 0; i < states_.size(); ++i)
      if (states_[i].clip.get() == c) {
        s = states_[i];
        was = entered_[i];
      }
    states.push_back(std::move(s));
    entered.push_back(was);
  }
  states_ = std::move(states);
  entered_ = std::move(entered);
  boundClips_ = wanted;
  boundDefault_ = def;
  version_ = version;
  poseBound_ = false;
}

// Does its work only after `sync()` or `rebind()` has cleared `poseBound_`. The value buffers are
// sized last because binding the clips is what sets the channel count.
void ClipPlayer::bindPose() {
  if (poseBound_) return;
  poseBound_ = true;
  pose_.clear();
  maps_.clear();
  for (const ClipState& s : states_)
    maps_.push_back(s.clip ? pose_.bind(*s.clip, transform(), owner(), reportedCurves_)
                           : std::vector<int>{});
  values_.assign(pose_.channelCount(), 0);
  animated_.assign(pose_.channelCount(), 0);
}

void ClipPlayer::rebind() {
  poseBound_ = false;
}

ClipState* ClipPlayer::state(std::string_view name) {
  sync();
  for (ClipState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

ClipState* ClipPlayer::defaultState() {
  sync();
  for (ClipState& s : states_)
    if (s.clip.get() == boundDefault_ && boundDefault_) return &s;
  return nullptr;
}

float ClipPlayer::length(std::string_view name) {
  const ClipState* s = state(name);
  return s ? s->length() : 0.f;
}

bool ClipPlayer::play() {
  ClipState* s = defaultState();
  return s && play(s->name);
}

// Stops and rewinds the other clips. A clip already playing goes on from its current time, and an
// unknown name returns before any state is touched.
bool ClipPlayer::play(std::string_view name) {
  sync();
  std::size_t index = states_.size();
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) index = i;
  if (index == states_.size()) {
    Log::error(owner() + ": no clip named \"" + std::string(name) + "\" to play");
    return false;
  }
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (i == index) continue;
    states_[i].playing = false;
    states_[i].time = 0;
  }
  ClipState& s = states_[index];
  if (!s.playing && s.clip && !s.clip->loop() && s.time >= s.length()) s.time = 0;
  // Marks a fresh start, so that `update()` tells the event collection that events at the current
  // time are still due.
  if (!s.playing) entered_[index] = true;
  s.playing = true;
  return true;
}

void ClipPlayer::stop() {
  sync();
  for (ClipState& s : states_) {
    s.playing = false;
    s.time = 0;
  }
}

void ClipPlayer::stop(std::string_view name) {
  if (ClipState* s = state(name)) {
    s->playing = false;
    s->time = 0;
  }
}

bool ClipPlayer::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.playing; });
}

bool ClipPlayer::isPlaying(std::string_view name) const {
  return std::any_of(states_.begin(), states_.end(),
                     [&](const ClipState& s) { return s.playing && s.name == name; });
}

void ClipPlayer::update(float dt) {
  // An event receiver that calls `update()` would otherwise start over on `pending_` while the
  // loop below is walking it.
  if (updating_) return;
  sync();
  bindPose();
  const double step = std::isfinite(dt) ? dt : 0.0;
  std::fill(animated_.begin(), animated_.end(), std::uint8_t{0});
  pending_.clear();
  for (std::size_t i = 0; i < states_.size(); ++i) {
    ClipState& s = states_[i];
    const AnimationClip* c = s.clip.get();
    if (!s.playing || !c) continue;
    const double length = c->length();
    const double before = s.time;
    const double speed = std::isfinite(s.speed) ? s.speed : 0.0;
    double now = before + step * speed;
    // Collected before the time is wrapped, so the span may run past the clip's length. Playing
    // backwards collects no events.
    if (now >= before) {
      scratch_.clear();
      detail::collectEvents(*c, before, now, entered_[i], scratch_);
      for (const ClipEvent* e : scratch_) pending_.push_back({e, c});
    }
    entered_[i] = false;
    float sampleAt;
    if (c->loop() && length > 0) {
      // Wraps in both directions. With a length of 2, 1.75 plus 0.5 gives 2.25 and wraps to 0.25;
      // 0.25 minus 0.5 gives -0.25, which `fmod` leaves negative, so adding the length gives 1.75.
      now = std::fmod(now, length);
      if (now < 0) now += length;
      sampleAt = static_cast<float>(now);
      s.time = static_cast<float>(now);
    } else if (now >= length - kEndEpsilon || now < 0) {
      // The end (or, played backwards, the start): hold that pose, stop and rewind.
      sampleAt = now < 0 ? 0.f : static_cast<float>(length);
      // The state is settled before the events go out, so a receiver that calls `play()` at the
      // clip's end restarts it.
      s.playing = false;
      s.time = 0;
    } else {
      sampleAt = static_cast<float>(now);
      s.time = sampleAt;
    }
    detail::sample(*c, maps_[i], sampleAt, values_.data(), animated_.data());
  }
  pose_.write(values_.data(), animated_.data());
  updating_ = true;
  for (const Pending& p : pending_) {
    // Checked before each event, because the one before may have disabled this player.
    if (!isActiveAndEnabled()) break;
    detail::dispatch(sceneObject(), *p.event, *p.clip, owner(), reported_);
  }
  updating_ = false;
  pending_.clear();
}

void ClipPlayer::onEnable() {
  app().subsystem<AnimationSystem>().add(*this);
  if (playAutomatically && !isPlaying()) {
    // `play()` logs an error for a missing clip name only, but `boundDefault_` is current only
    // after `sync()`; a player without a default clip just stays idle.
    sync();
    if (boundDefault_) play();
  }
}

void ClipPlayer::onDisable() {
  // Uses the lookup that can return null, so disabling works when the animation system is not
  // there.
  if (auto* system = app().findSubsystem<AnimationSystem>()) system->remove(*this);
}

}  // namespace engine::anim
