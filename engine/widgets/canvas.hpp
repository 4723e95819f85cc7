/// The root of a tree of widgets: drawn over the screen (scaled from a 1080 × 1920 reference),
/// in front of a camera, or in the world.
#pragma once

#include <cstdint>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/matrix.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace engine::widgets {

enum class CanvasRenderMode : std::uint8_t {
  ScreenSpaceOverlay,  ///< over everything, after post-processing
  ScreenSpaceCamera,   ///< the screen's rectangle `planeDistance` in front of `worldCamera`
                       ///< (drawn like an overlay while it has no camera)
  WorldSpace,          ///< a rectangle of `sizeDelta` placed by the object's transform
};

/// Screen canvases measure in reference units: the reference resolution maps onto the view
/// with the scale 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight), so a 9:16 view
/// shows exactly 1080 × 1920 units whatever its pixel size. Overlay canvases draw in increasing
/// `sortingOrder` (then in the order they were enabled); the last drawn is on top for the pointer.
class Canvas final : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  ///< 0: match the width, 1: the height
  float planeDistance = 10;         ///< world units in front of the camera (ScreenSpaceCamera)

  Camera* worldCamera() const { return worldCamera_.get(); }
  void setWorldCamera(Camera* camera) { worldCamera_ = camera; }

  /// View pixels per canvas unit (1 for world canvases, whose units are the transform's).
  float scaleFactor() const;
  /// The rectangle the canvas's children lay out in, in the canvas object's local space:
  /// the view less its safe-area insets (`Screen::safeArea`), in canvas units with the view's
  /// centre at the origin, for screen canvases; for world
  /// canvases the object's own rectangle (`RectTransform::sizeDelta` around its pivot).
  Rect rootRect() const;
  /// The same, given the canvas object's rectangle component (or null: it has none).
  Rect rootRect(const RectTransform* rect) const;
  /// Canvas local space to view pixels (screen canvases without a camera) or to world units.
  render::Mat4 toTarget() const;
  /// True when it draws into a camera's view (world canvases, and screen ones with a camera).
  bool drawsInWorld() const;
  /// False for a canvas inside another canvas (it then lays out as a plain widget).
  bool isRootCanvas() const;

  /// The root canvas that draws `t` on the screen (an overlay, or a camera canvas), or null when
  /// `t` is in the world: under no canvas, or under a world canvas.
  static Canvas* screenCanvasOf(const Transform& t);
  /// The view pixel where a point shows that is given as a `Transform::position()` of an object
  /// under this canvas; z is the depth along the camera's forward for canvases drawn into a
  /// camera's view, 0 for overlays.
  Vec3 worldToScreenPoint(Vec3 position) const;
  /// The `Transform::position()` under this canvas that shows at the view pixel `screen`: on the
  /// canvas's own plane. A world canvas seen edge on gives its own position.
  Vec3 screenToWorldPoint(Vec2 screen) const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeInfo<Canvas>& t);

 private:
  /// The camera that shows the canvas in the world (a world canvas without one: the main camera).
  const Camera* viewCamera() const;

  Ref<Camera> worldCamera_;
};

}  // namespace engine::widgets

ENGINE_ENUM_NAMES(engine::widgets::CanvasRenderMode,
                  {"ScreenSpaceOverlay", engine::widgets::CanvasRenderMode::ScreenSpaceOverlay},
                  {"ScreenSpaceCamera", engine::widgets::CanvasRenderMode::ScreenSpaceCamera},
                  {"WorldSpace", engine::widgets::CanvasRenderMode::WorldSpace});
