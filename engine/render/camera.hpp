/// A view onto the world: orthographic or perspective projection, and the conversions between
/// screen pixels, viewport coordinates, rays and world points.
#pragma once

#include <array>
#include <optional>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/plane.hpp"
#include "engine/core/vector.hpp"

namespace engine {

/// The camera sits at its transform's position and looks along the transform's forward (+z);
/// its up is the transform's up. With the default rotation it looks along +z from negative z,
/// so that screen up is world +y on the playfield z = 0.
///
/// Screen points are in pixels with the origin at the bottom left of the view (`Screen`);
/// viewport points run from (0, 0) at the bottom left to (1, 1) at the top right. The z of a
/// screen, viewport or world-to-screen point is the depth along the camera's forward, in world
/// units.
class Camera : public Component {
 public:
  static constexpr char kMainCameraTag[] = "MainCamera";

  bool orthographic = false;   ///< orthographic (true) or perspective projection
  float orthographicSize = 5;  ///< half the view's height in world units (orthographic), > 0
  float fieldOfView = 60;      ///< vertical field of view in degrees (perspective), 0 < fov < 180
  float nearClipPlane = 0.3f;  ///< distance of the near plane in world units, > 0
  float farClipPlane = 1000;   ///< distance of the far plane in world units, > near
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  ///< what the renderer clears the view to
  float depth = 0;                                ///< cameras draw in increasing depth order
  unsigned cullingMask = ~0u;                     ///< layers the camera draws (bit i = layer i)

  static void reflect(TypeInfo<Camera>& t);

  /// The first active and enabled camera on an active object tagged "MainCamera", searching the
  /// loaded scenes in load order and each in hierarchy order; null when there is none.
  static Camera* main();

  /// The view's size in pixels (the whole `Screen`).
  int pixelWidth() const;
  int pixelHeight() const;
  /// Width over height of the view.
  float aspect() const;
  /// The narrowest view the game is made for (9:16): `orthographicSize` and `fieldOfView` are
  /// the height seen at this shape or any wider one; a narrower (taller) view sees as much width
  /// as this shape does and more height, so that the playfield is never cropped at the sides.
  static constexpr float kDesignAspect = 9.f / 16.f;

  /// The ray from the near plane through a screen point (pixels; z is ignored).
  Ray screenPointToRay(Vec3 screen) const;
  /// The ray from the near plane through a viewport point (0..1; z is ignored).
  Ray viewportPointToRay(Vec3 viewport) const;
  /// The world point at a screen point (pixels) and depth `screen.z` along the forward.
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 viewportToWorldPoint(Vec3 viewport) const;
  /// Pixels of a world point, with z its depth along the forward (negative: behind the camera).
  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 viewportToScreenPoint(Vec3 viewport) const;
  Vec3 screenToViewportPoint(Vec3 screen) const;
  /// Where the ray through a screen point meets `plane` (the playfield by default); nothing when
  /// it runs parallel to it or away from it.
  std::optional<Vec3> screenPointToPlane(Vec3 screen,
                                         const Plane& plane = Plane({0, 0, 1}, 0)) const;

  /// Column-major 4 × 4 matrices in OpenGL's conventions (eye space looks along -z, clip z in
  /// -1..1), for the renderer: clip = projectionMatrix() * viewMatrix() * world.
  using Matrix = std::array<float, 16>;
  Matrix viewMatrix() const;
  Matrix projectionMatrix() const;

  ~Camera() override;
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  struct Frame;
  Frame frame() const;
  // The values the math uses: authored ones, kept within what the projection can take.
  float safeOrthographicSize() const;
  float safeFieldOfView() const;
  float safeNear() const;
  float safeFar() const;
  /// Half the height seen: at unit depth for a perspective camera, in world units for an
  /// orthographic one; grown for views narrower than the design's.
  float halfHeight() const;
};

}  // namespace engine
