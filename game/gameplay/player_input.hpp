/// Turns the primary pointer into the player's dashes, its aiming line and the aiming slow motion,
/// in one of four input types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

namespace common::variables {
class IntVariable;
}
namespace common::feedbacks::haptics {
class HapticEvent;
}

namespace project {

class AimPreview;
class EffectManager;
class EnemyController;
class EntityVisuals;
class HitStop;
class PlayerController;
class PlayerVisuals;

/// On the player's root object. Positions are playfield points (the pointer's ray from the main
/// camera onto z = 0), so every distance and speed is in world units; every timer counts scaled
/// frame time.
class PlayerInput final : public engine::Component {
 public:
  /// The value names are also the texts of the HUD's input button.
  enum class InputType : std::int32_t { Tactical = 0, Action = 1, Mixed = 2, Consecutive = 3 };
  static constexpr int kInputTypeCount = 4;
  /// "Tactical", "Action", "Mixed" or "Consecutive"; empty for a value outside the enumeration.
  static std::string_view inputTypeName(InputType type);

  /// The input-type variable of the shipped scenes.
  static constexpr char kInputTypeAsset[] = "assets/variables/input_type";
  /// Writes the type named `name` ("Tactical", "Action", "Mixed", "Consecutive") into the
  /// variable at `kInputTypeAsset` of the current application, for a start with a chosen type.
  /// False (after an error line) for an unknown name or a missing variable.
  static bool writeInputType(std::string_view name);

  static void reflect(engine::TypeInfo<PlayerInput>& t);

  /// Advances to the next type (Tactical → Action → Mixed → Consecutive → Action: never back to
  /// Tactical), stores it in `typePerm` and returns its name.
  float tacticalDragMultiplier() const { return tacticalDragMul; }
  /// Whether a touch must start on the player to count.
  bool touchOnlyOnPlayer() const { return inputOnlyOnPlayer; }
  std::string swapInput();
  /// Switches to `type` (the settings screen) and stores it.
  void setInputType(InputType type);
  /// The name of the chosen type.
  std::string getInputName() const;
  /// Every contact of the player that begins; `enemy` is null for walls and props, which move a
  /// consecutive path on to its next corner.
  void collided(EnemyController* enemy);

  /// Consecutive: how far the finger must go along the stroke past a turn for the turn to make a
  /// corner (the HUD's slider writes it).
  float consecSwipeDelta = 0.35f;

  InputType type() const { return type_; }
  InputType typeCurr() const { return typeCurr_; }
  bool inDrag() const { return inDrag_; }
  const std::vector<engine::Vec2>& dragList() const { return dragList_; }
  /// The pointer on the playfield; (0, 0) without a main camera or when the ray misses.
  engine::Vec2 getMousePosition() const;
  /// The dash speed of a tactical aim of `dragDist` units.
  float getTacticalMoveSpeed(float dragDist) const;
  /// The dash speed of a consecutive leg of `length` units: it coasts to the leg's end.
  float getConsecutiveMoveSpeed(float length) const;

  void onCreate() override;
  void onEnable() override;
  /// Ends the touch in progress: no aim line, no charge pose, no path, and the aiming slow motion
  /// back to normal speed unless a hit stop holds the time scale.
  void onDisable() override;
  void onStart() override;
  void onFrameTick() override;

 private:
  bool pressedOnWidget() const;
  /// The playfield point under a view pixel (through the main camera).
  engine::Vec2 toPlayfield(engine::Vec2 screen) const;
  void pressBranch(engine::Vec2 p);
  void drawPath(engine::Vec2 p, engine::Vec2 D);
  void followStroke(engine::Vec2 p, engine::Vec2 D);
  void aimTactical(engine::Vec2 D);
  void swipeAction(engine::Vec2 p, engine::Vec2 D, engine::Vec2 M, float dt);
  void release(engine::Vec2 D);
  /// Ends the drag as if it never was: no dash, no path, no aim left on screen.
  void cancelDrag();
  void consecutiveProgress();
  void resetTimeScale();
  void doConsecutiveInput(bool first);
  void setCharge(bool on);
  void enterSlowMo();
  engine::Vec2 playerPos() const;
  float playerSpeed() const;
  float playerDrag() const;
  void restoreMaxVelocity();

  engine::Ref<PlayerVisuals> visuals;
  engine::Ref<EntityVisuals> visualsEntity;
  engine::Ref<PlayerController> controller;
  engine::Ref<AimPreview> preview;
  engine::Ref<HitStop> hitStop;
  engine::Ref<EffectManager> effects;
  engine::Ref<common::feedbacks::haptics::HapticEvent> haptic;
  InputType type_ = InputType::Tactical;
  engine::Ref<common::variables::IntVariable> typePerm;
  bool inputOnlyOnPlayer = false;
  float playerRadius = 0.5f;
  float timeToQualifyAsDrag = 0.25f;
  float moveSpeedAction = 2;
  float moveSpeedActionDistMul = 10;
  engine::Vec2 moveSpeedActionMinMax{10, 30};
  float moveSpeedDeltaIdle = 0.1f;
  float moveSpeedDeltaSwipe = 0.25f;
  bool allowActionNonReleaseSwipe = false;
  float swipeDelay = 0.125f;
  float moveSpeedTacticalDistMul = 4;
  bool moveSpeedTacticalAccurate = false;
  engine::Vec2 moveSpeedTacticalMinMax{1, 20};
  float abortTacticalIfLineLessThan = 0;
  float tacticalDragMul = 2;
  float tacticalIndicationMul = 1;
  float tacticalSlowMo = 1;
  float moveSpeedMixedAction = 20;
  /// A corner needs the cosine between the leg drawn so far and the finger's way past the turn
  /// to be below this.
  float consecSwipeDotProd = 0.75f;
  /// A leg shorter than this makes no corner at its end.
  float consecLineMinDist = 0.1f;
  float consecCancelTimer = 0.1f;
  float consecCancelVel = 0.125f;
  float consecCancelDist = 0.125f;
  float consecExtraSpdMul = 1;
  bool inDrag_ = false;
  engine::Vec2 dragStartPos;
  engine::Vec2 lastMousePos;
  float swipeTimer = 0;
  float dragTimer = 0;
  InputType typeCurr_ = InputType::Tactical;
  std::vector<engine::Vec2> dragList_;
  float consecutiveTimer = 0;
  /// Consecutive: the pointer's way since the last corner (the first point is that corner, or the
  /// press), one point each time the finger has moved; `travelled` runs along the stroke.
  struct StrokePoint {
    engine::Vec2 at;
    float travelled = 0;
  };
  std::vector<StrokePoint> stroke_;
  bool doSlowMo = true;
};

}  // namespace project

ENGINE_ENUM_NAMES(project::PlayerInput::InputType,
                  {"Tactical", project::PlayerInput::InputType::Tactical},
                  {"Action", project::PlayerInput::InputType::Action},
                  {"Mixed", project::PlayerInput::InputType::Mixed},
                  {"Consecutive", project::PlayerInput::InputType::Consecutive});
