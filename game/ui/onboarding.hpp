/// The hand that acts out a level's gesture over the first levels until the player drags.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"
#include "engine/tween/sequence.hpp"

namespace engine::widgets {
class Image;
class TextLabel;
}  // namespace engine::widgets

namespace project {
class PlayerController;
}

namespace project::ui {

/// The gesture depends on the active scene's build index: a swipe on the first level, a two-part
/// drag on the third, a longer path on the ninth; elsewhere it stays hidden. The hand moves in
/// its parent's local units; its rest position is authored with local x equal to local y, which
/// the first two gestures measure their vertical moves from. Everything runs on the unscaled
/// clock, so freezes and slow motion do not hold it.
///
/// With a player in the level the guide also speaks its input type: the hint names the gesture
/// of that type, the paths of the third and ninth level are shown only to the path input (the
/// others see a single stroke, which is what they can draw), the guide ends with the first dash
/// the player makes, and it keeps to the half of the screen with fewer enemies in it.
class Onboarding final : public engine::Component {
 public:
  /// Pixels a held pointer has to be away from where its press began for the hold to count.
  static constexpr float kDragDistance = 50;
  /// Seconds (counted in fixed steps per frame tick) of such a hold that end the guide.
  static constexpr float kDragTime = 0.5f;

  static void reflect(engine::TypeInfo<Onboarding>& t);

  /// Ends the guide: its sequences are killed where they are and the hand and text are hidden.
  /// Safe in a scene where it never ran.
  void stop();

  bool canPress() const { return canPress_; }
  float pressTimer() const { return pressTimer_; }
  /// The hand's scale pulse is running (the guide is showing).
  bool showing() const { return seqFingerS.isPlaying(); }

  /// The hint of `lesson` (0: the first dash, 1: the shield, 2: the long path) for input type
  /// `type` (0 Tactical, 1 Action, 2 Mixed, 3 Consecutive).
  static const char* hintFor(int lesson, int type);
  /// Where the guide sits: +1 moved up, -1 moved down, 0 at its authored height.
  int half() const { return half_; }

  void onCreate() override;
  void onStart() override;
  void onFrameTick() override;

 private:
  int inputType() const;
  void showHint();
  /// Moves the guide to the nearest place where it covers the fewest live enemies (none, mostly).
  void placeOffEnemies(bool instant);
  /// The steps every variant starts with; returns false when the hand is missing. `fingerWait`
  /// closes the scale pulse so that it lasts as long as the path.
  bool beginSeq(float fingerWait);
  void doSeq();
  void doSeqMulti();
  void doSeqMultiSolid();

  engine::Ref<engine::widgets::Image> tutFinger;
  engine::Ref<engine::widgets::TextLabel> text;
  engine::tween::Sequence seqTxt;
  engine::tween::Sequence seqFingerP;
  engine::tween::Sequence seqFingerS;
  engine::Ref<PlayerController> player;
  /// How far (canvas units) the guide moves from its authored place into either half.
  float halfOffset = 330;
  int lesson_ = -1;
  int shownType_ = -1;
  int dashesAtStart_ = 0;
  int half_ = 0;
  double nextPlacement_ = 0;
  bool canPress_ = false;
  float pressTimer_ = 0;
  engine::Vec2 dragPos;
  float x0_ = 0, y0_ = 0;
};

}  // namespace project::ui
