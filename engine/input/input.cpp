/*
 * Merges three sources of input into one pointer and one set of held keys. Platform events wait in
 * pending_, drivePointer's in drivenEvents_, and a script produces its own each frame; onInput
 * picks the pointer source (script first, then driven, then platform), applies the events in order
 * and records them if asked. onPointerEvents then turns the frame's press and release into calls
 * on the object under the pointer, so it has to run after onInput and before the next one clears
 * the flags.
 */
#include "engine/input/input.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/world_query.hpp"
#include "engine/render/camera.hpp"

namespace engine {
namespace {
const Plane kPlayfield({0, 0, 1}, 0);
}

Input::Input(Application& app) : Subsystem(app) {}
Input::~Input() = default;

bool Input::keyDown(KeyCode key) const {
  return keysDown_.count(key) != 0;
}
bool Input::keyUp(KeyCode key) const {
  return keysUp_.count(key) != 0;
}

Vec2 Input::pointerWorldPosition(const Camera* camera) const {
  if (!camera) camera = Camera::main();
  if (!camera) return {};
  // Without a camera or a hit on the plane the answer is (0, 0), which a caller cannot tell from a
  // real hit there.
  auto hit = camera->screenPointToPlane({position_.x, position_.y, 0}, kPlayfield);
  return hit ? hit->xy() : Vec2{};
}

// --- Platform events -------------------------------------------------------------------------

void Input::handleEvent(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  // There is one pointer, and whichever of the mouse or a finger presses first owns it until its
  // release, cancel or a focus loss. Events of the other are dropped meanwhile, so each queued
  // press is paired with its own release.
  switch (e.kind) {
    case Kind::MouseDown:
      if (owner_ != Owner::None) break;
      owner_ = Owner::Mouse;
      pending_.push_back({Event::Down, e.position});
      break;
    case Kind::MouseUp:
      if (owner_ != Owner::Mouse) break;
      owner_ = Owner::None;
      pending_.push_back({Event::Up, e.position});
      break;
    case Kind::MouseMove:
      // Mouse moves also count with no button down, so the position follows a hovering mouse;
      // finger moves need a press.
      if (owner_ == Owner::Touch) break;
      pending_.push_back({Event::Move, e.position});
      break;
    case Kind::TouchDown:
      if (owner_ != Owner::None) break;  // a second finger, or a touch while the mouse is down
      owner_ = Owner::Touch;
      finger_ = e.finger;
      pending_.push_back({Event::Down, e.position});
      break;
    case Kind::TouchUp:
      if (owner_ != Owner::Touch || e.finger != finger_) break;
      owner_ = Owner::None;
      pending_.push_back({Event::Up, e.position});
      break;
    case Kind::TouchMove:
      if (owner_ != Owner::Touch || e.finger != finger_) break;
      pending_.push_back({Event::Move, e.position});
      break;
    case Kind::TouchCancel:
      if (owner_ != Owner::Touch || e.finger != finger_) break;
      owner_ = Owner::None;
      pending_.push_back({Event::Cancel, position_});
      break;
    case Kind::KeyDown:
      pending_.push_back({Event::KeyDown, {}, e.key});
      break;
    case Kind::KeyUp:
      pending_.push_back({Event::KeyUp, {}, e.key});
      break;
    case Kind::FocusLost:
      // The release of a press that began before the window lost focus never comes: let go now.
      if (owner_ != Owner::None) pending_.push_back({Event::Cancel, position_});
      owner_ = Owner::None;
      // keysHeld_ is only read here. onInput erases the keys when it applies these events, so
      // keyUp reports them in that frame.
      for (KeyCode k : keysHeld_) pending_.push_back({Event::KeyUp, {}, k});
      break;
  }
}

void Input::onBackground(bool away) {
  if (away) handleEvent(InputEvent{InputEvent::Kind::FocusLost});
}

// --- The frame -------------------------------------------------------------------------------

void Input::onInput() {
  // Takes the whole queue for this frame; clear() then puts the moved-from vector back into a
  // known empty state.
  std::vector<Event> events = std::move(pending_);
  pending_.clear();
  if (script_) {
    // The script owns the pointer; keys still come from both.
    std::erase_if(events, [](const Event& e) {
      return e.kind == Event::Down || e.kind == Event::Up || e.kind == Event::Cancel ||
             e.kind == Event::Move;
    });
    // May end the script and reset script_, yet the platform's pointer events have already been
    // dropped for this frame.
    scriptEvents(events);
    drivenEvents_.clear();
  } else if (driven_ || !drivenEvents_.empty()) {
    // While driven_ is set the platform pointer stays silent even in frames without a drivePointer
    // call.
    std::erase_if(events, [](const Event& e) {
      return e.kind == Event::Down || e.kind == Event::Up || e.kind == Event::Cancel ||
             e.kind == Event::Move;
    });
    events.insert(events.end(), drivenEvents_.begin(), drivenEvents_.end());
    drivenEvents_.clear();
  }
  // These flags and the two key sets describe a single frame. A press and release in the same
  // frame leave both down_ and up_ set and held_ false.
  down_ = up_ = cancelled_ = false;
  keysDown_.clear();
  keysUp_.clear();
  for (const Event& e : events) {
    switch (e.kind) {
      case Event::Down:
        position_ = e.position;
        // A second Down while held, as when the source changes during a press, moves the pointer
        // but does not count as a new press.
        if (!held_) {
          held_ = true;
          down_ = true;
          pressPosition_ = e.position;
        }
        break;
      case Event::Up:
        position_ = e.position;
        if (held_) {
          held_ = false;
          up_ = true;
        }
        break;
      case Event::Cancel:
        if (held_) {
          held_ = false;
          // A cancel counts as a release too, so code that watches up_ still lets go; cancelled_
          // tells the two apart. The position is left alone.
          up_ = cancelled_ = true;
        }
        break;
      case Event::Move:
        position_ = e.position;
        break;
      case Event::KeyDown:
        // insert reports false for a key already held, so repeated KeyDown events give one press.
        if (keysHeld_.insert(e.key).second) keysDown_.insert(e.key);
        break;
      case Event::KeyUp:
        if (keysHeld_.erase(e.key)) keysUp_.insert(e.key);
        break;
    }
  }
  if (recording_) record(events);
}

// --- Programmatic source -------------------------------------------------------------------

void Input::drivePointer(Vec2 position, bool pressed) {
  driven_ = true;
  // Calls state the wanted button state and the difference makes the event: two calls with pressed
  // true give Down, then Move.
  if (pressed == drivenDown_) {
    drivenEvents_.push_back({Event::Move, position});
    return;
  }
  drivenDown_ = pressed;
  drivenEvents_.push_back({pressed ? Event::Down : Event::Up, position});
}

void Input::stopDriving() {
  if (!driven_) return;
  // The release goes out with the next frame; the platform's events are ignored for that one
  // frame too.
  if (drivenDown_) drivenEvents_.push_back({Event::Up, position_});
  driven_ = false;
  drivenDown_ = false;
}

// --- Script ----------------------------------------------------------------------------------

void Input::play(InputScript script) {
  script_ = std::move(script);
  nextKey_ = 0;
  scriptFrame_ = 0;
  scriptStart_ = app().time().unscaledTime();
  // A script that opens with a gliding key starts its line from where the pointer is now, at
  // script time 0.
  glideFrom_ = position_;
  glideFromAt_ = 0;
  reportedNoCamera_ = false;
}

void Input::stopPlaying() {
  script_.reset();
}

Vec2 Input::toPixels(const InputScript::Key& key, bool& ok) const {
  ok = true;
  // The caller must have checked that the key has a position.
  Vec2 p = *key.position;
  if (key.world) {
    const Camera* camera = Camera::main();
    if (!camera) {
      ok = false;
      return {};
    }
    const Vec3 s = camera->worldToScreenPoint({p.x, p.y, 0});
    return {s.x, s.y};
  }
  // A key at x = 100 taken on a view 800 wide lands at 200 on one 1600 wide. Without a stored size
  // the pixels are used as they are.
  if (script_->screenWidth > 0 && script_->screenHeight > 0) {
    // Taken on another view size: the same place of the view.
    p.x *= static_cast<float>(Screen::width()) / static_cast<float>(script_->screenWidth);
    p.y *= static_cast<float>(Screen::height()) / static_cast<float>(script_->screenHeight);
  }
  return p;
}

void Input::scriptEvents(std::vector<Event>& out) {
  const InputScript& s = *script_;
  const auto& keys = s.keys();
  // Key times are frame numbers or seconds since play(), by the script's clock. The counter goes
  // up after this read, so the first frame is 0.
  const double now = s.clock == InputScript::Clock::Frames
                         ? static_cast<double>(scriptFrame_)
                         : app().time().unscaledTime() - scriptStart_;
  ++scriptFrame_;
  Vec2 position = position_;
  bool moved = false;
  auto place = [&](const InputScript::Key& key) -> bool {
    bool ok = false;
    Vec2 p = toPixels(key, ok);
    if (!ok) {
      if (!reportedNoCamera_)
        Log::error(
            "input script: a key in world units needs a main camera; its position is skipped");
      reportedNoCamera_ = true;
      return false;
    }
    position = p;
    return true;
  };
  // Runs each key that is due, so a slow frame catches up on several. The loop stops at the first
  // later key and so relies on keys in time order.
  for (; nextKey_ < keys.size() && keys[nextKey_].at <= now; ++nextKey_) {
    const InputScript::Key& key = keys[nextKey_];
    if (key.position && place(key)) {
      moved = true;
      glideFrom_ = position;
      glideFromAt_ = key.at;
    }
    if (key.press) {
      // A press value of false means a release, or a cancel if the key says so. The event carries
      // the position, so the pending move is no longer needed.
      out.push_back({*key.press ? Event::Down : key.cancel ? Event::Cancel : Event::Up, position});
      moved = false;
    }
    if (key.keyDown) out.push_back({Event::KeyDown, {}, *key.keyDown});
    if (key.keyUp) out.push_back({Event::KeyUp, {}, *key.keyUp});
  }
  // On the way to a gliding key: the straight line from the last position to it.
  if (nextKey_ < keys.size() && keys[nextKey_].glide && keys[nextKey_].position) {
    const InputScript::Key& target = keys[nextKey_];
    bool ok = false;
    const Vec2 to = toPixels(target, ok);
    // A target at the same time as the last position has no span to divide by. With the last
    // position at 2, the target at 6 and now 3, f is 0.25, and x from 100 to 200 gives 125.
    const double span = target.at - glideFromAt_;
    if (ok && span > 0) {
      const float f = static_cast<float>(std::clamp((now - glideFromAt_) / span, 0.0, 1.0));
      position = Vec2::lerp(glideFrom_, to, f);
      moved = true;
    }
  }
  if (moved) out.push_back({Event::Move, position});
  // Stays last: s and keys refer into the script that this destroys.
  if (nextKey_ >= keys.size()) script_.reset();  // played out; the pointer stays as it was left
}

// --- Recorder --------------------------------------------------------------------------------

void Input::startRecording() {
  recording_ = true;
  recordFrame_ = 0;
  recorded_ = InputScript{};
  recorded_.clock = InputScript::Clock::Frames;
  recorded_.screenWidth = Screen::width();
  recorded_.screenHeight = Screen::height();
  recordedAny_ = false;
}

InputScript Input::stopRecording() {
  recording_ = false;
  return std::move(recorded_);
}

void Input::record(const std::vector<Event>& events) {
  // Counts frames without events as well, so pauses keep their length when replayed.
  const double at = static_cast<double>(recordFrame_++);
  for (const Event& e : events) {
    InputScript::Key key;
    key.at = at;
    switch (e.kind) {
      case Event::Down:
      case Event::Up:
      case Event::Cancel:
        key.position = e.position;
        key.press = e.kind == Event::Down;
        key.cancel = e.kind == Event::Cancel;
        break;
      case Event::Move:
        // The continue skips the whole event, so a still pointer adds no keys; recordedAny_ lets
        // the first move through, with nothing to compare it to.
        if (recordedAny_ && e.position == recordedPosition_) continue;
        key.position = e.position;
        break;
      case Event::KeyDown:
        key.keyDown = e.key;
        break;
      case Event::KeyUp:
        key.keyUp = e.key;
        break;
    }
    if (key.position) {
      recordedPosition_ = *key.position;
      recordedAny_ = true;
    }
    recorded_.add(key);
  }
}

// --- Pointer events on colliders -------------------------------------------------------------

SceneObject* Input::pick() const {
  const Camera* camera = Camera::main();
  if (!camera) return nullptr;
  const Ray ray = camera->screenPointToRay({position_.x, position_.y, 0});
  const std::optional<WorldHit> hit = pickNearest(app(), ray);
  return hit ? hit->object : nullptr;
}

void Input::sendPointer(SceneObject& object, bool down) {
  // Handles are collected first because a handler may add or destroy components; each is resolved
  // again just before its call, and one that no longer resolves is skipped.
  std::vector<ObjectHandle> targets;
  for (const auto& c : object.components()) targets.push_back(c->handle());
  for (ObjectHandle h : targets) {
    auto* c = static_cast<Component*>(Object::resolve(h));
    if (!c || !c->isActiveAndEnabled()) continue;
    if (down)
      c->onPointerDown();
    else
      c->onPointerUp();
  }
}

void Input::onPointerEvents() {
  // Press before release, so a click that fits in one frame sends both. A press on nothing stores
  // null, and its release then reaches no object.
  if (down_) {
    SceneObject* target = pick();
    pressedObject_ = target;
    if (target) sendPointer(*target, true);
  }
  if (up_) {
    // Up goes to the object the press began on, wherever the pointer is now.
    SceneObject* target = pressedObject_.get();
    // Forgotten before the handlers run, so the release is sent once. A cancelled press arrives
    // here too, since it sets up_.
    pressedObject_ = nullptr;
    if (target) sendPointer(*target, false);
  }
}

}  // namespace engine
