// [SECTION] shaders  [SECTION] resources  [SECTION] targets  [SECTION] world  [SECTION] post
// [SECTION] overlay and present
#include "engine/platform/gl_backend.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/platform/sdl_window.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/texture_data.hpp"

namespace engine::platform {
// The draw list's types by their short names, as the rest of the renderer writes them.
using namespace engine::render;

namespace {

// [SECTION] shaders --------------------------------------------------------------------------

// One set of shaders for both kinds of context; only the first lines differ. OpenGL ES wants the
// precision said, and its samplers would default to low precision (the text's distances need
// more).
constexpr const char* kDesktopHeader = "#version 330 core\n";
constexpr const char* kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2D;\n";

// Positions go straight to clip space, but vLocal keeps the unscaled object position: the fragment
// shader's fade for code 2 measures from the mesh's own centre. With length(vLocal.xy) * 2, a
// point 0.15 out is still full and one 0.5 out is gone, whatever the model's scale.
constexpr const char* kMeshVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vLocal;
void main() {
  gl_Position = uMvp * vec4(aPos, 1.0);
  vNormal = uNormal * aNormal;
  vLocal = aPos;
})";

// One light from above the playfield, towards the camera and a little top-left, over a strong
// ambient: shapes read clearly without dark sides.
constexpr const char* kMeshFs = R"(in vec3 vNormal;
in vec3 vLocal;
uniform vec4 uColor;
uniform int uShader;
out vec4 oColor;
const vec3 kLight = normalize(vec3(-0.35, 0.5, -1.0));
void main() {
  vec4 c = uColor;
  if (uShader == 0) {
    float l = max(dot(normalize(vNormal), kLight), 0.0);
    c.rgb *= 0.5 + 0.58 * l;
  } else if (uShader == 2) {
    c.a *= 1.0 - smoothstep(0.3, 1.0, length(vLocal.xy) * 2.0);
  }
  oColor = c;
})";

// Strip vertices are already in world space, so the view-projection matrix is the whole transform
// and there is no model matrix to set per strip.
constexpr const char* kStripVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aAlong;
uniform mat4 uViewProjection;
out vec4 vColor;
out float vAlong;
void main() {
  gl_Position = uViewProjection * vec4(aPos, 1.0);
  vColor = aColor;
  vAlong = aAlong;
})";

// Code 3 fades a strip out along its length: uFade.x is where the fade starts and uFade.y how long
// it takes. With start 2 and length 4, alpha is full at 2, half at 4 and zero from 6 on. The 1e-4
// floor turns a length of zero into a hard cut instead of a division by zero.
constexpr const char* kStripFs = R"(in vec4 vColor;
in float vAlong;
uniform vec4 uTint;
uniform int uShader;
uniform vec2 uFade;
out vec4 oColor;
void main() {
  vec4 c = vColor * uTint;
  if (uShader == 3) c.a *= 1.0 - clamp((vAlong - uFade.x) / max(uFade.y, 1e-4), 0.0, 1.0);
  oColor = c;
})";

// Each particle is a square that faces the camera: the corner is turned in its own plane first,
// then laid out along the view's right and up vectors. Corners lie at ±0.5, so aSize is the full
// edge length in world units. vCorner keeps the unturned corner, scaled to ±1, for the round fade.
constexpr const char* kParticleVs = R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCentre;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aRotation;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec4 vColor;
out vec2 vCorner;
void main() {
  float s = sin(aRotation), c = cos(aRotation);
  vec2 r = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
  vec3 world = aCentre + (uRight * r.x + uUp * r.y) * aSize;
  gl_Position = uViewProjection * vec4(world, 1.0);
  vColor = aColor;
  vCorner = aCorner * 2.0;
})";

// Code 2 makes the square a soft disc: full up to 0.3 of the half edge, gone at 1.0. The square's
// corners lie at about 1.41, so they are fully transparent.
constexpr const char* kParticleFs = R"(in vec4 vColor;
in vec2 vCorner;
uniform int uShader;
out vec4 oColor;
void main() {
  vec4 c = vColor;
  if (uShader == 2) c.a *= 1.0 - smoothstep(0.3, 1.0, length(vCorner));
  oColor = c;
})";

// One matrix serves both uses of the widget shader: a view-projection matrix for widgets in the
// world, a pixel projection for those on the overlay.
constexpr const char* kUiVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uMatrix * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
})";

// Text: the atlas holds signed distances (0.5 on the outline, 16 steps of 1/255 per texel), so
// glyphs stay sharp at any size and transform, and the outline is a second threshold.
constexpr const char* kUiFs = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
uniform float uOutline;
uniform vec4 uOutlineColor;
out vec4 oColor;
void main() {
  if (uMode == 0) {
    oColor = vColor * texture(uTexture, vUv);
    return;
  }
  float texels = (texture(uTexture, vUv).r - 0.5) * 255.0 / 16.0;
  float perPixel = max(length(fwidth(vUv * vec2(textureSize(uTexture, 0)))) * 0.70710678, 1e-3);
  float fill = clamp(texels / perPixel + 0.5, 0.0, 1.0);
  if (uOutline <= 0.0) {
    oColor = vec4(vColor.rgb, vColor.a * fill);
    return;
  }
  float outer = clamp((texels + uOutline) / perPixel + 0.5, 0.0, 1.0);
  vec3 rgb = mix(uOutlineColor.rgb, vColor.rgb, fill);
  float a = max(vColor.a * fill, uOutlineColor.a * vColor.a * outer);
  oColor = vec4(rgb, a);
})";

// One triangle that covers the target, made from gl_VertexID with no vertex buffer. Ids 0, 1 and 2
// give p = (0,0), (2,0), (0,2), so clip positions (-1,-1), (3,-1), (-1,3). The part on screen has
// vUv from 0 to 1. Draw it as three vertices with emptyVao bound.
constexpr const char* kQuadVs = R"(out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

// The brightest channel decides how much of a pixel feeds the bloom, so a saturated blue glows as
// readily as white. The weight ramps up from the threshold instead of switching on: with threshold
// 0.6, a brightness of 0.8 gives (0.8 - 0.6) / 0.4 = 0.5.
constexpr const char* kBrightFs = R"(in vec2 vUv;
uniform sampler2D uScene;
uniform float uThreshold;
out vec4 oColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  float b = max(c.r, max(c.g, c.b));
  float w = clamp((b - uThreshold) / max(1.0 - uThreshold, 1e-3), 0.0, 1.0);
  oColor = vec4(c * w, 1.0);
})";

// One direction of a separable blur, with nine samples per pixel: the centre and four on each
// side. The centre weight plus twice the other four comes to about 1, so blurring keeps the
// overall brightness; keep that sum if you change the weights.
constexpr const char* kBlurFs = R"(in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 oColor;
const float kWeights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
void main() {
  vec3 c = texture(uSource, vUv).rgb * kWeights[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uSource, vUv + uStep * float(i)).rgb * kWeights[i];
    c += texture(uSource, vUv - uStep * float(i)).rgb * kWeights[i];
  }
  oColor = vec4(c, 1.0);
})";

// The order of the grading matters: lens and colour fringe choose where to sample, then come
// bloom, exposure, contrast, hue, saturation and vignette, and only the last line clamps. With
// uLens at 1 a corner (dot = 0.5) samples at 0.7 of its distance from the centre. The float d
// inside the hue block hides the outer vec2 d only there; the vignette uses the outer one, scaled
// so that a corner has r = 1.
constexpr const char* kPostFs = R"(in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uLens;
uniform float uChromatic;
uniform float uBloomIntensity;
uniform float uVignette;
uniform float uVignetteSmoothness;
uniform vec3 uVignetteColor;
uniform float uSaturation;
uniform float uHue;
uniform float uExposure;
uniform float uContrast;
out vec4 oColor;
vec2 lens(vec2 uv) {
  vec2 d = uv - 0.5;
  return 0.5 + d * (1.0 - uLens * 0.6 * dot(d, d));
}
void main() {
  vec2 d = vUv - 0.5;
  vec2 fringe = d * uChromatic * 0.012;
  vec3 c;
  c.r = texture(uScene, lens(vUv + fringe)).r;
  c.g = texture(uScene, lens(vUv)).g;
  c.b = texture(uScene, lens(vUv - fringe)).b;
  c += texture(uBloom, lens(vUv)).rgb * uBloomIntensity;
  c *= exp2(uExposure);
  c = (c - 0.5) * (1.0 + uContrast / 100.0) + 0.5;
  if (uHue != 0.0) {
    // Round the colour wheel in HSV, as colour grading does: red moves towards yellow.
    vec4 k = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, k.wz), vec4(c.gb, k.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    vec3 hsv = vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);
    hsv.x = fract(hsv.x + uHue / 360.0);
    vec3 rgb = clamp(abs(fract(hsv.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
    c = hsv.z * mix(vec3(1.0), rgb, hsv.y);
  }
  float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(vec3(luma), c, 1.0 + uSaturation / 100.0);
  float r = length(d) * 1.41421356;
  float v = clamp(uVignette, 0.0, 1.0) * smoothstep(0.55 - 0.5 * uVignetteSmoothness, 1.0, r);
  c = mix(c, uVignetteColor, v);
  oColor = vec4(clamp(c, 0.0, 1.0), 1.0);
})";

// Returns the new shader, or 0 with `error` filled in; 0 is never a valid shader name, so callers
// can test it directly. The header goes in as the first of two strings because GLSL wants #version
// before anything else, and the driver reads the strings as one text.
GLuint compile(const char* header, GLenum kind, const char* source, const char* name,
               std::string& error) {
  GLuint shader = glCreateShader(kind);
  const char* sources[] = {header, source};
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("the ") + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader does not compile: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Builds a whole program or nothing: on each failure path the objects made so far are deleted and
// 0 comes back with the reason in `error`. The caller owns the program that is returned.
GLuint link(const char* header, const char* vs, const char* fs, const char* name,
            std::string& error) {
  GLuint v = compile(header, GL_VERTEX_SHADER, vs, name, error);
  if (!v) return 0;
  GLuint f = compile(header, GL_FRAGMENT_SHADER, fs, name, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and goes away with its program. Doing it
  // before the status check means that neither outcome has to clean up shaders.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("the ") + name + " shader does not link: " + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

struct Program {
  GLuint id = 0;
  // Looks the name up in the driver on each call, so the loops fetch locations before they start.
  // An unknown or optimised-out uniform gives -1, which glUniform calls ignore silently: a
  // misspelt name shows up as a missing effect, not as an error.
  GLint loc(const char* uniform) const { return glGetUniformLocation(id, uniform); }
};

// The enum's numbers are written into the shader sources: 0 lights a mesh, 2 fades out from the
// centre, 3 fades along a strip, and a value that a shader does not test draws plain colour.
// Renumbering MaterialShader means changing the GLSL too.
int shaderCode(MaterialShader s) {
  return static_cast<int>(s);
}

// Sets the uniform on the program in use, so glUseProgram has to come first.
void setColor(GLint location, const Color& c) {
  glUniform4f(location, c.r, c.g, c.b, c.a);
}

/// The normal matrix (inverse transpose of the upper 3 × 3), column-major.
void normalMatrix(const Mat4& m, float out[9]) {
  // Mat4 is stored by columns, so m[0], m[4], m[8] are the first row. The names a to i then read
  // row by row, as in the textbook form of the determinant.
  const float a = m.m[0], b = m.m[4], c = m.m[8];
  const float d = m.m[1], e = m.m[5], f = m.m[9];
  const float g = m.m[2], h = m.m[6], i = m.m[10];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  // A model flattened to zero scale has no inverse; k = 0 then gives a zero matrix instead of
  // infinities. The limit is on the determinant, which is the cube of a uniform scale: 1e-6 gives
  // 1e-18 and passes, 1e-7 gives 1e-21 and does not.
  const float k = std::abs(det) > 1e-20f ? 1 / det : 0;
  // The inverse transpose is the cofactor matrix over the determinant (cof is row-major).
  const float cof[9] = {A,
                        B,
                        C,
                        -(b * i - c * h),
                        a * i - c * g,
                        -(a * h - b * g),
                        b * f - c * e,
                        -(a * f - c * d),
                        a * e - b * d};
  // Turns the row-major cofactors into the column order that glUniformMatrix3fv gets without
  // transposing. For a scale of (2, 1, 1) the cofactors are (1, 2, 2) on the diagonal and the
  // determinant is 2, so the result is (0.5, 1, 1): normals lean away from the stretched axis.
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) out[col * 3 + r] = cof[r * 3 + col] * k;
}

}  // namespace

// [SECTION] resources ------------------------------------------------------------------------

struct GlBackend::State {
  // Not owned. It is read on every present, so the window has to outlive the backend.
  SdlWindow* window = nullptr;
  Program mesh, strip, particle, ui, bright, blur, post;
  // Has no attributes at all. A core profile refuses to draw without a vertex array bound, even
  // when the shader makes its own vertices.
  GLuint emptyVao = 0;
  GLuint stripVao = 0, stripVbo = 0;
  GLuint particleVao = 0, cornerVbo = 0, instanceVbo = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  // A single white texel used where there is no texture: multiplying by it leaves the vertex
  // colour as it is.
  GLuint white = 0;

  // The driver's copy of one mesh. `version` is the mesh version last uploaded; a new entry starts
  // at 0, so a mesh gets its first upload when its own version is something other than 0.
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::uint32_t version = 0;
  };
  struct GpuTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
  };
  // Both maps are keyed by the resource's gpuId and own the GL objects in them. Entries go when
  // the id is reported as released, or with the State.
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<std::uint64_t, GpuTexture> textures;
  std::vector<std::uint64_t> released;

  // Targets, remade when the view's size changes.
  int width = 0, height = 0;
  // 1 means no multisampling, and then msFbo is 0. drawViews goes by msFbo, so the two have to
  // change together.
  int samples = 1;
  GLuint msFbo = 0, msColor = 0, msDepth = 0;         // the world, multisampled
  GLuint sceneFbo = 0, sceneTex = 0, sceneDepth = 0;  // resolved world (or drawn directly)
  // A pair, because a pass cannot read the texture it draws into. The blur goes from 0 to 1 and
  // back, so the finished bloom is in 0.
  GLuint bloomFbo[2] = {0, 0}, bloomTex[2] = {0, 0};
  int bloomW = 0, bloomH = 0;
  GLuint finalFbo = 0, finalTex = 0;
  // Set by the first draw; until then there is no picture for readPixels to return.
  bool frameDrawn = false;
  bool errorReported = false;

  ~State();
  bool createPrograms(bool es, std::string& error);
  void createBuffers();
  void ensureTargets(int w, int h);
  void deleteTargets();
  void releaseDead();
  GpuMesh* meshFor(const Mesh& mesh);
  GLuint textureFor(const TextureData* texture);
  void drawViews(const DrawList& list);
  void drawUi(const DrawList& list, std::uint32_t first, std::uint32_t count, const Mat4& matrix,
              bool world);
  void postProcess(const DrawList& list);
  void present();
};

// Needs the GL context to be still current. GL ignores the name 0 when deleting, so this also
// works on a State whose setup stopped halfway, for example when a shader did not compile.
GlBackend::State::~State() {
  deleteTargets();
  for (auto& [id, m] : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
  const GLuint vaos[] = {emptyVao, stripVao, particleVao, uiVao};
  glDeleteVertexArrays(4, vaos);
  const GLuint buffers[] = {stripVbo, cornerVbo, instanceVbo, uiVbo, uiIbo};
  glDeleteBuffers(5, buffers);
  glDeleteTextures(1, &white);
  for (Program* p : {&mesh, &strip, &particle, &ui, &bright, &blur, &post})
    if (p->id) glDeleteProgram(p->id);
}

// The chain stops at the first program that fails, so `error` describes that one and later ones
// stay 0. Programs already linked are left in place for the destructor.
bool GlBackend::State::createPrograms(bool es, std::string& error) {
  const char* header = es ? kEsHeader : kDesktopHeader;
  return (mesh.id = link(header, kMeshVs, kMeshFs, "mesh", error)) &&
         (strip.id = link(header, kStripVs, kStripFs, "line", error)) &&
         (particle.id = link(header, kParticleVs, kParticleFs, "particle", error)) &&
         (ui.id = link(header, kUiVs, kUiFs, "widget", error)) &&
         (bright.id = link(header, kQuadVs, kBrightFs, "bloom threshold", error)) &&
         (blur.id = link(header, kQuadVs, kBlurFs, "bloom blur", error)) &&
         (post.id = link(header, kQuadVs, kPostFs, "post-processing", error));
}

// Sets up the vertex layouts once. A vertex array remembers, per attribute, the format and the
// buffer that was bound when the pointer was set, so later frames can refill a buffer without
// describing it again. The attribute numbers have to match the layout(location) numbers in the
// shaders, and the types the vertex structs.
void GlBackend::State::createBuffers() {
  glGenVertexArrays(1, &emptyVao);

  glGenVertexArrays(1, &stripVao);
  glGenBuffers(1, &stripVbo);
  glBindVertexArray(stripVao);
  glBindBuffer(GL_ARRAY_BUFFER, stripVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StripVertex),
                        reinterpret_cast<void*>(offsetof(StripVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(StripVertex),
                        reinterpret_cast<void*>(offsetof(StripVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(StripVertex),
                        reinterpret_cast<void*>(offsetof(StripVertex, along)));

  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &cornerVbo);
  glGenBuffers(1, &instanceVbo);
  glBindVertexArray(particleVao);
  // In triangle-strip order: bottom left, bottom right, top left, top right. One unit square is
  // shared by all particles.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Attribute pointers capture the buffer bound at that moment, so this switch is what makes
  // attributes 1 to 4 read from the instances while 0 stays on the corners.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ParticleInstance, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ParticleInstance, size)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ParticleInstance, rotation)));
  // Attributes 1 to 4 step once per particle instead of once per corner; attribute 0 keeps the
  // default and steps through the four corners.
  for (GLuint a = 1; a <= 4; ++a) glVertexAttribDivisor(a, 1);

  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glGenBuffers(1, &uiIbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  // The index buffer binding is part of the vertex array, unlike that of GL_ARRAY_BUFFER, so it
  // has to be made while uiVao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  // Unbound so that a later index buffer binding cannot end up in uiVao.
  glBindVertexArray(0);

  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  const std::uint8_t pixel[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // The default minifying filter expects mipmaps. With one level only, the texture would count as
  // incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Frees the GL side of resources whose ids were reported as released. It runs at the start of
// draw, before anything of the new frame is looked up. An id may belong to a mesh, a texture or
// something that was never drawn, so both maps are tried and a miss is fine.
void GlBackend::State::releaseDead() {
  GpuResource::takeReleased(released);
  for (std::uint64_t id : released) {
    if (auto it = meshes.find(id); it != meshes.end()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      meshes.erase(it);
    }
    if (auto it = textures.find(id); it != textures.end()) {
      glDeleteTextures(1, &it->second.id);
      textures.erase(it);
    }
  }
}

// Finds or makes the driver's copy and brings it up to date, so a mesh costs an upload on first
// use and after a change, not per frame. It may change the bound vertex array; the caller binds
// the one it needs afterwards.
GlBackend::State::GpuMesh* GlBackend::State::meshFor(const Mesh& m) {
  GpuMesh& g = meshes[m.gpuId()];
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  }
  if (g.version != m.version()) {
    // Binding the vertex array also brings back its index buffer. Without this line the index
    // upload below would go into whichever vertex array was bound last and overwrite another
    // mesh's indices.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices().size() * sizeof(MeshVertex)),
                 m.vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices().size() * sizeof(std::uint32_t)),
                 m.indices().data(), GL_STATIC_DRAW);
    // Can be 0 for an empty mesh, which drawViews then skips.
    g.count = static_cast<GLsizei>(m.indices().size());
    g.version = m.version();
  }
  return &g;
}

// Returns a texture that can be sampled in every case: a null or empty one becomes the white
// texel. The result is bound to the active texture unit on the normal path only, so callers bind
// the returned name themselves.
GLuint GlBackend::State::textureFor(const TextureData* t) {
  if (!t || t->width() <= 0 || t->height() <= 0) return white;
  GpuTexture& g = textures[t->gpuId()];
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  if (g.version != t->version()) {
    // Rows are packed without padding. At the default alignment of 4, a one-byte texture 5 texels
    // wide would be read as 8 bytes per row and come out slanted, with reads past the end of the
    // data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool rgba = t->format() == TextureData::Format::Rgba8;
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, t->width(), t->height(), 0,
                 rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, t->pixels().data());
    // The filter is set together with the pixels, so a change of `smooth` takes effect at the next
    // version change.
    const GLint filter = t->smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = t->version();
  }
  return g.id;
}

// [SECTION] targets --------------------------------------------------------------------------

namespace {
// Storage only: the contents are undefined until a pass has drawn into it. Clamping matters for
// the post effects, whose blur and lens samples can fall outside the picture and would otherwise
// bring in the opposite edge.
GLuint colorTexture(int w, int h) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// Leaves the new framebuffer bound, and ensureTargets relies on this to attach the scene's depth
// buffer.
GLuint framebufferFor(GLuint texture) {
  GLuint f = 0;
  glGenFramebuffers(1, &f);
  glBindFramebuffer(GL_FRAMEBUFFER, f);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  return f;
}
}  // namespace

// Sets everything back to 0 after deleting, so it can be called again without harm, and a size of
// 0 × 0 makes the next ensureTargets build anew.
void GlBackend::State::deleteTargets() {
  const GLuint fbos[] = {msFbo, sceneFbo, bloomFbo[0], bloomFbo[1], finalFbo};
  glDeleteFramebuffers(5, fbos);
  const GLuint rbs[] = {msColor, msDepth, sceneDepth};
  glDeleteRenderbuffers(3, rbs);
  const GLuint texs[] = {sceneTex, bloomTex[0], bloomTex[1], finalTex};
  glDeleteTextures(4, texs);
  msFbo = sceneFbo = finalFbo = msColor = msDepth = sceneDepth = sceneTex = finalTex = 0;
  bloomFbo[0] = bloomFbo[1] = bloomTex[0] = bloomTex[1] = 0;
  width = height = 0;
}

// Cheap when the size is unchanged, so draw can call it each frame. Both sizes have to be at least
// 1; draw sees to that.
void GlBackend::State::ensureTargets(int w, int h) {
  if (w == width && h == height) return;
  deleteTargets();
  width = w;
  height = h;

  sceneTex = colorTexture(w, h);
  sceneFbo = framebufferFor(sceneTex);
  glGenRenderbuffers(1, &sceneDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  // Goes to sceneFbo, still bound from framebufferFor. This depth buffer is in use when the world
  // is drawn without multisampling.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);

  // Edges of boxes and blades read much better smoothed; without multisampling the world is
  // drawn straight into the scene target.
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = std::min(4, static_cast<int>(maxSamples));
  if (samples > 1) {
    glGenFramebuffers(1, &msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
    glGenRenderbuffers(1, &msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
    glGenRenderbuffers(1, &msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
    // A driver may report enough samples and still refuse this combination of formats. Then the
    // multisampled set is dropped and msFbo goes back to 0, which sends the world straight to the
    // scene target.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glDeleteFramebuffers(1, &msFbo);
      const GLuint rbs[] = {msColor, msDepth};
      glDeleteRenderbuffers(2, rbs);
      msFbo = msColor = msDepth = 0;
      samples = 1;
    }
  } else {
    samples = 1;
  }

  // Bloom works at a quarter of the size, which is cheaper and spreads the glow four times as
  // wide: 1920 × 1080 becomes 480 × 270. The lower limit matters for tiny views, as a width of 3
  // would divide to 0.
  bloomW = std::max(1, w / 4);
  bloomH = std::max(1, h / 4);
  for (int i = 0; i < 2; ++i) {
    bloomTex[i] = colorTexture(bloomW, bloomH);
    bloomFbo[i] = framebufferFor(bloomTex[i]);
  }
  finalTex = colorTexture(w, h);
  finalFbo = framebufferFor(finalTex);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// [SECTION] world ----------------------------------------------------------------------------

void GlBackend::State::drawViews(const DrawList& list) {
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo ? msFbo : sceneFbo);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor test and the depth mask, so state left over from the previous frame
  // is reset before the first clear.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  // The first view's background clears the whole target, whatever its clearColor says; with no
  // views the list's own background is used.
  const Color& bg = list.views.empty() ? list.background : list.views.front().background;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (const ViewDraw& v : list.views) {
    if (&v != &list.views.front()) {
      if (v.clearColor) {
        glClearColor(v.background.r, v.background.g, v.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      } else {
        glClear(GL_DEPTH_BUFFER_BIT);
      }
    }
    // Meshes: opaque with depth writes, then blended ones without.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(mesh.id);
    const GLint mvp = mesh.loc("uMvp"), nrm = mesh.loc("uNormal"), col = mesh.loc("uColor"),
                shd = mesh.loc("uShader");
    for (std::uint32_t i = 0; i < v.meshCount; ++i) {
      const MeshDraw& d = list.meshes[v.firstMesh + i];
      // Relies on each view's meshes being sorted with the opaque ones first. With 5 meshes of
      // which 3 are opaque, blending starts at i = 3. This test comes before the one for i == 0 so
      // that a view with no opaque meshes starts out blended.
      if (i == v.opaqueMeshCount) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended meshes are still hidden by opaque ones in front, but do not write depth, so one
        // does not cut a hole in another drawn after it.
        glDepthMask(GL_FALSE);
      } else if (i == 0) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      GpuMesh* g = meshFor(*d.mesh);
      // Comes after the state changes above on purpose: an empty mesh at the border between opaque
      // and blended must not swallow the switch.
      if (!g->count) continue;
      const Mat4 m = v.viewProjection * d.model;
      float n[9];
      // Taken from the model matrix alone, because the shader's light direction is fixed in world
      // space and must not turn with the camera.
      normalMatrix(d.model, n);
      glUniformMatrix4fv(mvp, 1, GL_FALSE, m.m.data());
      glUniformMatrix3fv(nrm, 1, GL_FALSE, n);
      setColor(col, d.color);
      glUniform1i(shd, shaderCode(d.shader));
      glBindVertexArray(g->vao);
      glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    }

    // Lines, trails, particles and world widgets blend over the meshes.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    if (v.stripCount) {
      glUseProgram(strip.id);
      glUniformMatrix4fv(strip.loc("uViewProjection"), 1, GL_FALSE, v.viewProjection.m.data());
      const GLint tint = strip.loc("uTint"), shader = strip.loc("uShader"),
                  fade = strip.loc("uFade");
      glBindVertexArray(stripVao);
      glBindBuffer(GL_ARRAY_BUFFER, stripVbo);
      // The whole list goes up, not just this view's part, since firstVertex counts from the start
      // of the list.
      glBufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(list.stripVertices.size() * sizeof(StripVertex)),
                   list.stripVertices.data(), GL_STREAM_DRAW);
      for (std::uint32_t i = 0; i < v.stripCount; ++i) {
        const StripDraw& s = list.strips[v.firstStrip + i];
        setColor(tint, s.tint);
        glUniform1i(shader, shaderCode(s.shader));
        glUniform2f(fade, s.fadeStart, s.fadeLength);
        // One draw per strip, as a single call would join the end of one strip to the start of the
        // next.
        glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(s.firstVertex),
                     static_cast<GLsizei>(s.vertexCount));
      }
    }
    if (v.particleBatchCount) {
      glUseProgram(particle.id);
      glUniformMatrix4fv(particle.loc("uViewProjection"), 1, GL_FALSE, v.viewProjection.m.data());
      glUniform3f(particle.loc("uRight"), v.right.x, v.right.y, v.right.z);
      glUniform3f(particle.loc("uUp"), v.up.x, v.up.y, v.up.z);
      const GLint shader = particle.loc("uShader");
      glBindVertexArray(particleVao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      glBufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(list.particles.size() * sizeof(ParticleInstance)),
                   list.particles.data(), GL_STREAM_DRAW);
      const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
      for (std::uint32_t i = 0; i < v.particleBatchCount; ++i) {
        const ParticleBatch& b = list.particleBatches[v.firstParticleBatch + i];
        if (!b.count) continue;
        // Point the instance attributes at this batch (no base-instance draw in GL 3.3).
        const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(ParticleInstance);
        // The pointers take the buffer bound now, so instanceVbo has to stay bound through this
        // loop. The offsets stay in particleVao after the draw, which is why all four are set
        // again for each batch.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(ParticleInstance, position)));
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(ParticleInstance, size)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(ParticleInstance, color)));
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(ParticleInstance, rotation)));
        glUniform1i(shader, shaderCode(b.shader));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
      }
    }
    // The depth test is still on, so world widgets are hidden by meshes in front of them.
    if (v.uiBatchCount) drawUi(list, v.firstUiBatch, v.uiBatchCount, v.viewProjection, true);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);

  // Resolves the samples into the texture that post-processing reads. OpenGL ES allows this only
  // with equal rectangles and matching colour formats, so msColor and sceneTex have to stay the
  // same format. Depth is not copied because nothing after this needs it.
  if (msFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
}

// Draws a run of batches in list order, so later ones cover earlier ones. Blending, depth state
// and target are the caller's business; this sets the program, buffers, texture and scissor, and
// leaves the scissor test off. It uploads all vertices and indices of the list on each call,
// because batches index into the whole list.
void GlBackend::State::drawUi(const DrawList& list, std::uint32_t first, std::uint32_t count,
                              const Mat4& matrix, bool world) {
  glUseProgram(ui.id);
  glUniformMatrix4fv(ui.loc("uMatrix"), 1, GL_FALSE, matrix.m.data());
  glUniform1i(ui.loc("uTexture"), 0);
  const GLint mode = ui.loc("uMode"), outline = ui.loc("uOutline"),
              outlineColor = ui.loc("uOutlineColor");
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.uiVertices.size() * sizeof(UiVertex)),
               list.uiVertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(list.uiIndices.size() * sizeof(std::uint32_t)),
               list.uiIndices.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (std::uint32_t i = 0; i < count; ++i) {
    const UiBatch& b = list.uiBatches[first + i];
    if (!b.indexCount) continue;
    // Clip rectangles are in target pixels, which fits the overlay's projection but not widgets
    // placed in the world, so those are drawn unclipped.
    if (b.clipped && !world) {
      glEnable(GL_SCISSOR_TEST);
      // Rounds outwards so that partly covered pixels stay: 10.4 to 20.2 becomes 10 to 21, a width
      // of 11. An inverted rectangle becomes empty, as glScissor rejects negative sizes.
      const int x0 = static_cast<int>(std::floor(b.clip[0])),
                y0 = static_cast<int>(std::floor(b.clip[1]));
      const int x1 = static_cast<int>(std::ceil(b.clip[2])),
                y1 = static_cast<int>(std::ceil(b.clip[3]));
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, textureFor(b.texture));
    glUniform1i(mode, b.mode == UiMode::Text ? 1 : 0);
    glUniform1f(outline, b.outlineWidth);
    setColor(outlineColor, b.outlineColor);
    // The offset is in bytes and an index has 4 of them: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * 4));
  }
  glDisable(GL_SCISSOR_TEST);
}

// [SECTION] post -----------------------------------------------------------------------------

void GlBackend::State::postProcess(const DrawList& list) {
  const PostEffects& p = list.post;
  // These passes replace what is in their targets, which still hold the last frame's picture.
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao);
  // Turning the effects off skips the bloom but not the final pass: that still runs with neutral
  // values and copies the scene into finalFbo, where the overlay, present and readPixels expect
  // it.
  const bool bloom = p.enabled && p.bloomIntensity > 0;
  if (bloom) {
    glViewport(0, 0, bloomW, bloomH);
    glBindFramebuffer(GL_FRAMEBUFFER, bloomFbo[0]);
    glUseProgram(bright.id);
    glUniform1i(bright.loc("uScene"), 0);
    glUniform1f(bright.loc("uThreshold"), std::clamp(p.bloomThreshold, 0.f, 0.999f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTex);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(blur.id);
    glUniform1i(blur.loc("uSource"), 0);
    // Pass 0 blurs sideways from texture 0 into 1, pass 1 up and down from 1 into 0, so the result
    // is back where the final pass looks for it.
    for (int pass = 0; pass < 2; ++pass) {
      const int from = pass == 0 ? 0 : 1;
      glBindFramebuffer(GL_FRAMEBUFFER, bloomFbo[1 - from]);
      glBindTexture(GL_TEXTURE_2D, bloomTex[from]);
      // Steps of 1.5 texels put the samples at 1.5, 3, 4.5 and 6 texels on either side, and the
      // linear filter fills the gaps. Six texels here are about 24 pixels of the full view.
      if (pass == 0)
        glUniform2f(blur.loc("uStep"), 1.5f / static_cast<float>(bloomW), 0);
      else
        glUniform2f(blur.loc("uStep"), 0, 1.5f / static_cast<float>(bloomH));
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
  }
  glViewport(0, 0, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
  glUseProgram(post.id);
  glUniform1i(post.loc("uScene"), 0);
  glUniform1i(post.loc("uBloom"), 1);
  const bool on = p.enabled;
  glUniform1f(post.loc("uLens"), on ? std::clamp(p.lensDistortion, -1.f, 1.f) : 0);
  glUniform1f(post.loc("uChromatic"), on ? std::clamp(p.chromaticAberration, 0.f, 1.f) : 0);
  glUniform1f(post.loc("uBloomIntensity"), bloom ? p.bloomIntensity : 0);
  glUniform1f(post.loc("uVignette"), on ? p.vignetteIntensity : 0);
  glUniform1f(post.loc("uVignetteSmoothness"), std::clamp(p.vignetteSmoothness, 0.f, 1.f));
  glUniform3f(post.loc("uVignetteColor"), p.vignetteColor.r, p.vignetteColor.g, p.vignetteColor.b);
  glUniform1f(post.loc("uSaturation"), on ? std::clamp(p.saturation, -100.f, 100.f) : 0);
  glUniform1f(post.loc("uHue"), on ? std::clamp(p.hueShift, -180.f, 180.f) : 0);
  glUniform1f(post.loc("uExposure"), on ? std::clamp(p.postExposure, -10.f, 10.f) : 0);
  glUniform1f(post.loc("uContrast"), on ? std::clamp(p.contrast, -100.f, 100.f) : 0);
  glActiveTexture(GL_TEXTURE1);
  // The shader samples uBloom in any case, so a complete texture is bound even without bloom; its
  // intensity is 0 then and the white adds nothing.
  glBindTexture(GL_TEXTURE_2D, bloom ? bloomTex[0] : white);
  // Unit 0 is made active last, as code such as textureFor binds to whichever unit is active.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTex);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// [SECTION] overlay and present --------------------------------------------------------------

void GlBackend::State::present() {
  // The view may be smaller than the window. The whole window is cleared to black first, which
  // gives the bars around the view, and then the finished picture is stretched into the view's
  // rectangle.
  const PixelRect r = window->viewRect();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, window->drawableWidth(), window->drawableHeight());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, finalFbo);
  glBlitFramebuffer(0, 0, width, height, r.x, r.y, r.x + r.width, r.y + r.height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  window->swap();
}

GlBackend::GlBackend(SdlWindow& window) : s_(std::make_unique<State>()) {
  s_->window = &window;
}

// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
GlBackend::~GlBackend() = default;

// Needs a current GL context. Returns null with the reason in `error` when the context is too old
// or a shader fails; a half-built backend then cleans up after itself through State's destructor.
std::unique_ptr<GlBackend> GlBackend::create(SdlWindow& window, std::string& error) {
  const bool es = !epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  // epoxy gives the version as ten times the major number plus the minor one, so 33 is 3.3, and
  // the message below splits it the same way.
  if (version < (es ? 30 : 33)) {
    error = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed, the context offers " +
            std::to_string(version / 10) + "." + std::to_string(version % 10);
    return nullptr;
  }
  std::unique_ptr<GlBackend> backend(new GlBackend(window));
  if (!backend->s_->createPrograms(es, error)) return nullptr;
  backend->s_->createBuffers();
  return backend;
}

// The size of the view's rectangle inside the window, without any bars around it.
bool GlBackend::viewSize(int& width, int& height) const {
  const PixelRect view = s_->window->viewRect();
  width = view.width;
  height = view.height;
  return true;
}

// On failure the renderer's backend is left as it was and the reason goes to the log; on success
// the renderer takes ownership of the new backend.
bool useWindow(RenderSystem& renderer, SdlWindow& window) {
  std::string error;
  auto gl = GlBackend::create(window, error);
  if (!gl) {
    Log::error("renderer: " + error + "; nothing will be drawn");
    return false;
  }
  // glGetString can return null, and a std::string must not be built from that.
  if (const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION)))
    Log::debug(std::string("renderer: ") + version);
  renderer.setBackend(std::move(gl));
  return true;
}

// What the targets really use after the driver's limit and the fallback, so it reads 1 until the
// first frame has built them.
int GlBackend::samples() const {
  return s_->samples;
}

// One frame from start to end: free dead resources, fit the targets, draw the world, post-process,
// draw the overlay, show it. Each step leaves its result in the target that the next one reads, so
// the order is fixed.
void GlBackend::draw(const DrawList& list) {
  State& s = *s_;
  s.releaseDead();
  s.ensureTargets(std::max(list.width, 1), std::max(list.height, 1));
  s.drawViews(list);
  s.postProcess(list);
  // Widgets on screen go over the post-processed world, untouched by it.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The overlay is the tail of the batch list. firstOverlayBatch must not be larger than the list,
  // as the subtraction is unsigned.
  const auto overlayCount =
      static_cast<std::uint32_t>(list.uiBatches.size()) - list.firstOverlayBatch;
  if (overlayCount) {
    const Mat4 pixels =
        Mat4::ortho(0, static_cast<float>(s.width), 0, static_cast<float>(s.height), -1, 1);
    // Draws into finalFbo, which postProcess left bound, so the overlay is part of what readPixels
    // returns.
    s.drawUi(list, list.firstOverlayBatch, overlayCount, pixels, false);
  }
  glDisable(GL_BLEND);
  s.frameDrawn = true;
  s.present();
  // Logged once per backend, or an error that repeats would fill the log frame after frame. The
  // code is written as four hex digits, for example 0x0502.
  if (const GLenum e = glGetError(); e != GL_NO_ERROR && !s.errorReported) {
    s.errorReported = true;
    Log::error("OpenGL reported error 0x" + [e] {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%04x", e);
      return std::string(buf);
    }() + " while drawing a frame");
  }
}

// Reads the backend's own final target, not the window, so it works after the swap and gives the
// view's size without bars. Before the first frame it returns false and leaves the arguments
// alone.
bool GlBackend::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  State& s = *s_;
  if (!s.frameDrawn) return false;
  width = s.width;
  height = s.height;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.finalFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows start at the bottom; images start at the top.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in and stops at half: with 5 rows, 0 and 4 then 1 and 3 change
  // places and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::copy(a, a + row, swap.data());
    std::copy(b, b + row, a);
    std::copy(swap.data(), swap.data() + row, b);
  }
  // Every fourth byte is alpha; the image is made opaque whatever the blending left there.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace engine::platform
