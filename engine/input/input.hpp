/// The primary pointer (a touch, or the left mouse button) and the keyboard, fixed once per frame;
/// its sources (the platform's events, a scripted timeline) and a recorder; pointer events on
/// colliders.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/core/vector.hpp"
#include "engine/input/input_event.hpp"
#include "engine/input/input_script.hpp"

namespace engine {

class Camera;
class SceneObject;

/// Created on first use (`app.subsystem<Input>()`). At the start of each frame (`onInput`) it
/// takes what its source delivered since the last frame and fixes this frame's pointer edges:
/// `pointerDown` (went down this frame), `pointerHeld`, `pointerUp` (went up this frame). A tap
/// that goes down and up between two frames shows both edges in one frame, with held false.
///
/// Sources: the platform's events handed to `handleEvent` by the window's event pump (the left
/// mouse button, or the first touch until it lifts; other fingers, a touch that starts while the
/// mouse button is down and a mouse press or move during a touch are ignored), a script (`play`),
/// which takes the pointer over while it runs, or a program that drives it frame by frame
/// (`drivePointer`, the bot). The recorder writes down what each frame's pointer and keys did, as a
/// script.
///
/// Pointer events: in the pointer step of the frame, when the pointer goes down over a 2D
/// collider (through the main camera onto the playfield) or a 3D collider (along the ray),
/// whichever is nearer the camera, the active components of that collider's object get
/// `onPointerDown`; when it goes up, the same object gets `onPointerUp`, wherever the pointer is.
class Input final : public Subsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Input;
  using KeyCode = engine::KeyCode;

  explicit Input(Application& app);
  ~Input() override;

  bool pointerDown() const { return down_; }
  bool pointerHeld() const { return held_; }
  bool pointerUp() const { return up_; }
  /// The pointer went up this frame because the system took it away (a cancelled touch, the
  /// focus lost, the app sent away), not because the player let go: `pointerUp` is true too, so
  /// that presses end, but nothing should act on the release (no dash, no click).
  bool pointerCancelled() const { return cancelled_; }
  /// Pixels of the view, origin at the bottom left.
  Vec2 pointerPosition() const { return position_; }
  /// Where the last press went down (in this frame, for `pointerDown`): a press, drag and
  /// release that all came between two frames still tell where the drag began.
  Vec2 pointerPressPosition() const { return pressPosition_; }
  /// Where the pointer's ray through `camera` (the main camera when null) meets the playfield
  /// z = 0; (0, 0) when there is no camera or the ray misses the playfield.
  Vec2 pointerWorldPosition(const Camera* camera = nullptr) const;

  /// Held now / went down this frame / went up this frame.
  bool key(KeyCode key) const { return keysHeld_.count(key) != 0; }
  bool keyDown(KeyCode key) const;
  bool keyUp(KeyCode key) const;

  /// Takes one event of the platform (mouse, touch, keys, focus). Call between frames, from the
  /// event pump.
  void handleEvent(const InputEvent& event);

  /// Plays `script` from the next frame on; it replaces any script playing. While it plays, the
  /// platform's pointer events are ignored.
  void play(InputScript script);
  void stopPlaying();
  bool isPlaying() const { return script_.has_value(); }

  /// Programmatic source: from the next frame on the pointer is at `position` (view pixels,
  /// origin at the bottom left), down or up. Calls made between two frames apply in order, so a
  /// press and a release before one frame make a tap. While driven, the platform's pointer events
  /// are ignored; a playing script still wins over it.
  void drivePointer(Vec2 position, bool pressed);
  /// Gives the pointer back to the platform; a press still down goes up at the next frame.
  void stopDriving();
  bool isDriven() const { return driven_; }

  /// Records from the next frame on.
  void startRecording();
  /// The frames recorded so far, as a script that plays them back frame by frame.
  InputScript stopRecording();
  bool isRecording() const { return recording_; }

  void onInput() override;
  void onPointerEvents() override;
  void onBackground(bool away) override;

 private:
  struct Event {
    enum Kind : std::uint8_t { Down, Up, Cancel, Move, KeyDown, KeyUp } kind;
    Vec2 position;
    KeyCode key = 0;
  };
  enum class Owner { None, Mouse, Touch };

  void scriptEvents(std::vector<Event>& out);
  Vec2 toPixels(const InputScript::Key& key, bool& ok) const;
  void record(const std::vector<Event>& events);
  void sendPointer(SceneObject& object, bool down);
  SceneObject* pick() const;

  // This frame.
  bool down_ = false, held_ = false, up_ = false, cancelled_ = false;
  Vec2 position_, pressPosition_;
  std::unordered_set<KeyCode> keysHeld_, keysDown_, keysUp_;

  // Platform source.
  std::vector<Event> pending_;
  Owner owner_ = Owner::None;
  std::int64_t finger_ = 0;

  // Script source.
  std::optional<InputScript> script_;
  std::size_t nextKey_ = 0;
  std::uint64_t scriptFrame_ = 0;
  double scriptStart_ = 0;
  Vec2 glideFrom_;
  double glideFromAt_ = 0;
  bool reportedNoCamera_ = false;

  // Programmatic source.
  bool driven_ = false;
  bool drivenDown_ = false;
  std::vector<Event> drivenEvents_;

  // Recorder.
  bool recording_ = false;
  std::uint64_t recordFrame_ = 0;
  InputScript recorded_;
  Vec2 recordedPosition_;
  bool recordedAny_ = false;

  Ref<SceneObject> pressedObject_;
};

}  // namespace engine
