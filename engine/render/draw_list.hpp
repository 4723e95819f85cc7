/// What one frame draws, built by the `RenderSystem` from the renderers, the widgets and the
/// post-processing profile, and handed to a backend. Plain data; nothing here owns what it names.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/vector.hpp"
#include "engine/render/material.hpp"
#include "engine/render/matrix.hpp"

namespace engine::render {

class Mesh;
class TextureData;

/// One mesh with its material's look, in world space.
struct MeshDraw {
  const Mesh* mesh = nullptr;
  Mat4 model;
  Color color;
  MaterialShader shader = MaterialShader::Lit;
  float viewDepth = 0;  ///< distance along the camera's forward, for sorting blended meshes
};

/// A vertex of lines and trails: position in world space, colour, and distance along the line
/// (for the fade of `MaterialShader::FadeLine`).
struct StripVertex {
  Vec3 position;
  Color color;
  float along = 0;
};

/// A triangle strip of `StripVertex`es: one line or one trail.
struct StripDraw {
  std::uint32_t firstVertex = 0, vertexCount = 0;
  Color tint = Color::white();  ///< the material's colour
  MaterialShader shader = MaterialShader::Unlit;
  float fadeStart = 0;   ///< FadeLine: opaque up to this distance along the line
  float fadeLength = 1;  ///< FadeLine: then fading out over this distance
};

/// One particle: a camera-facing square (or soft spot) centred at `position`.
struct ParticleInstance {
  Vec3 position;
  float size = 0;  ///< edge length in world units
  Color color;
  float rotation = 0;  ///< about the view axis, in radians
};

struct ParticleBatch {
  std::uint32_t first = 0, count = 0;
  MaterialShader shader = MaterialShader::Unlit;  ///< Blob draws soft round spots
};

/// A vertex of widgets and sprites: pixels of the view (origin at the bottom left, z unused) for
/// overlay batches, world units for batches drawn inside a camera's view.
struct UiVertex {
  Vec3 position;
  Vec2 uv;
  Color color;  ///< straight alpha
};

enum class UiMode : std::uint8_t {
  Image,  ///< colour × texture (white when there is none)
  Text,   ///< colour through the font atlas's distance field, with an optional outline
};

/// Triangles of `UiVertex`es sharing a texture, a mode and a clip rectangle.
struct UiBatch {
  std::uint32_t firstIndex = 0, indexCount = 0;
  const TextureData* texture = nullptr;  ///< null: plain white
  UiMode mode = UiMode::Image;
  /// Text: the outline around the glyphs, in texels of the font atlas (at most about 7).
  float outlineWidth = 0;
  Color outlineColor = Color::black();
  /// Drawn only inside this rectangle of view pixels (min x, min y, max x, max y).
  bool clipped = false;
  float clip[4] = {0, 0, 0, 0};
};

/// The look the post-processing pass gives the world (widgets on screen stay untouched).
struct PostEffects {
  bool enabled = false;
  float lensDistortion = 0;       ///< -1..1: barrel (positive) or pincushion (negative)
  float chromaticAberration = 0;  ///< 0..1
  float bloomIntensity = 0;       ///< 0 and up
  float bloomThreshold = 0.9f;    ///< brightness above which pixels glow
  float vignetteIntensity = 0;    ///< 0..1: how much the corners darken
  float vignetteSmoothness = 0.2f;
  Color vignetteColor = Color::black();
  float saturation = 0;    ///< -100..100: grey (-100) to doubled colour (100)
  float hueShift = 0;      ///< -180..180 degrees
  float postExposure = 0;  ///< stops: the image is multiplied by 2^postExposure
  float contrast = 0;      ///< -100..100
};

/// One camera's share of the frame: its matrices and the ranges of the lists it draws.
struct ViewDraw {
  Mat4 view, projection, viewProjection;
  Vec3 position, right, up, forward;
  Color background;
  bool clearColor = true;
  std::uint32_t firstMesh = 0, opaqueMeshCount = 0, meshCount = 0;
  std::uint32_t firstStrip = 0, stripCount = 0;
  std::uint32_t firstParticleBatch = 0, particleBatchCount = 0;
  std::uint32_t firstUiBatch = 0, uiBatchCount = 0;
};

class DrawList {
 public:
  /// The view's size in pixels.
  int width = 0, height = 0;
  /// Cleared to this where no camera draws.
  Color background = Color::black();

  std::vector<ViewDraw> views;
  std::vector<MeshDraw> meshes;  ///< per view: opaque first, then blended far to near
  std::vector<StripVertex> stripVertices;
  std::vector<StripDraw> strips;
  std::vector<ParticleInstance> particles;
  std::vector<ParticleBatch> particleBatches;
  std::vector<UiVertex> uiVertices;
  std::vector<std::uint32_t> uiIndices;
  std::vector<UiBatch> uiBatches;  ///< world ones (inside views) first, then the overlay
  std::uint32_t firstOverlayBatch = 0;
  PostEffects post;

  /// Empties every list and keeps their memory, so that a steady frame allocates nothing.
  void clear();

  /// Appends a quad of four vertices (counter-clockwise from the bottom left) to the UI lists and
  /// to the last batch, which the caller has opened with `beginUiBatch`.
  void addUiQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d);
  /// Opens a batch, or reuses the last one when it has the same state and nothing was drawn
  /// between. Returns it for the caller to fill in further.
  UiBatch& beginUiBatch(const UiBatch& state);
};

}  // namespace engine::render
