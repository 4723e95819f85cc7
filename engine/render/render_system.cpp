/*
 * Gathers cameras, renderers and volumes from the loaded scenes, turns them into a draw list and
 * passes it to the backend in use. When that backend reaches pixels, onRender first runs
 * buildDrawList, which fits the screen size, collects, lets renderers and then sources draw for
 * each camera, applies one volume's profile and adds the overlays last. The scene walk is repeated
 * only when the structure version changes, while the cameras are sorted on every build. Sources
 * are borrowed pointers, so a source and its system unlink when either is destroyed.
 */
#include "engine/render/render_system.hpp"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_context.hpp"
#include "engine/render/draw_source.hpp"
#include "engine/render/gpu_resource.hpp"
#include "engine/render/post_process_volume.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/renderer.hpp"

namespace engine::render {

void NullBackend::draw(const DrawList&) {
  ++frames_;
  // Nothing mirrors data on a GPU here; drop the ids of what died so that the queue stays empty.
  GpuResource::takeReleased(released_);
}

RenderSystem::RenderSystem(Application& app)
    : Subsystem(app), backend_(std::make_unique<NullBackend>()) {}

RenderSystem::~RenderSystem() {
  releaseBackend();
  // A source may outlive the system; with its back pointer cleared, ~DrawSource does not call
  // removeSource on a destroyed object.
  for (DrawSource* source : sources_) source->renderer_ = nullptr;
}

DrawSource::~DrawSource() {
  if (renderer_) renderer_->removeSource(this);
}

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
  // The view's size is known from now on (input maps the first frame's pointer with it).
  fitScreen();
}

void RenderSystem::releaseBackend() {
  backend_ = std::make_unique<NullBackend>();
}

// A backend without a view, such as the null one, returns false and leaves Screen as it is. The
// size is set only when it differs.
void RenderSystem::fitScreen() {
  int width = 0, height = 0;
  if (backend_->viewSize(width, height) && (width != Screen::width() || height != Screen::height()))
    Screen::setSize(width, height);
}

bool RenderSystem::drawsPixels() const {
  return backend_->drawsPixels();
}

void RenderSystem::addSource(DrawSource* source) {
  // A source belongs to one system at a time, so it leaves the old one first. Adding it again to
  // the same system keeps its place in the drawing order.
  if (source->renderer_ && source->renderer_ != this) source->renderer_->removeSource(source);
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
  source->renderer_ = this;
}

void RenderSystem::removeSource(DrawSource* source) {
  if (std::erase(sources_, source) > 0) source->renderer_ = nullptr;
}

// Made on first request, then shared: a change to the returned mesh shows for each user of that
// shape. The reference survives growth of builtins_, as the vector holds pointers and the meshes
// themselves do not move.
Mesh& RenderSystem::builtinMesh(MeshShape shape) {
  for (const auto& m : builtins_)
    if (m->shape == shape) return *m;
  std::unique_ptr<Mesh> m;
  switch (shape) {
    case MeshShape::Box:
      m = Mesh::makeBox();
      break;
    case MeshShape::Quad:
      m = Mesh::makeQuad();
      break;
    case MeshShape::Disc:
      m = Mesh::makeDisc();
      break;
    case MeshShape::Cylinder:
      m = Mesh::makeCylinder();
      break;
    case MeshShape::Sphere:
      m = Mesh::makeSphere();
      break;
    case MeshShape::Capsule:
      m = Mesh::makeCapsule();
      break;
    case MeshShape::Extrusion:  // a unit square prism stands for the outline that was not given
      m = Mesh::makeExtrusion({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
      break;
  }
  builtins_.push_back(std::move(m));
  return *builtins_.back();
}

void RenderSystem::collect() {
  // The walk meets the same components until the scenes' structure changes.
  if (collectedVersion_ != Scene::structureVersion()) {
    collectedVersion_ = Scene::structureVersion();
    walk();
  }
  // Sorting a copy keeps walkedCameras_ in scene order, so ties come out alike every frame: depths
  // 1, 0, 1 for cameras A, B, C give B, A, C.
  cameras_ = walkedCameras_;
  // By depth, keeping the scene order on ties; insertion sort, as std::stable_sort allocates.
  for (std::size_t i = 1; i < cameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
      std::swap(cameras_[j - 1], cameras_[j]);
}

void RenderSystem::walk() {
  walkedCameras_.clear();
  renderers_.clear();
  volumes_.clear();
  for (const auto& scene : app().scenes().scenes()) {
    if (!scene->isLoaded()) continue;
    for (Transform* root : scene->rootTransforms()) {
      root->sceneObject().visit(false, [this](const SceneObject& o) {
        for (const auto& c : o.components()) {
          Component* component = c.get();
          if (!component->isActiveAndEnabled()) continue;
          if (auto* r = componentCast<Renderer>(component))
            renderers_.emplace_back(r, Layers::mask(o.layer()));
          else if (auto* cam = componentCast<Camera>(component))
            walkedCameras_.push_back(cam);
          else if (auto* v = componentCast<PostProcessVolume>(component))
            volumes_.push_back(v);
        }
        return true;
      });
    }
  }
}

const DrawList& RenderSystem::buildDrawList() {
  fitScreen();
  list_.clear();
  list_.width = Screen::width();
  list_.height = Screen::height();
  collect();

  DrawContext ctx(list_, blendedScratch_);
  for (Camera* camera : cameras_) {
    ViewDraw& v = list_.views.emplace_back();
    v.view = Mat4(camera->viewMatrix());
    v.projection = Mat4(camera->projectionMatrix());
    v.viewProjection = v.projection * v.view;
    const Transform& t = camera->transform();
    v.position = t.position();
    v.right = t.right();
    v.up = t.up();
    v.forward = t.forward();
    v.background = camera->backgroundColor;
    // True for the first camera in depth order only; the views after it are marked not to clear
    // the colour.
    v.clearColor = camera == cameras_.front();
    ctx.beginView();
    // A renderer is drawn when its layer's bit is in the mask: with cullingMask 5, bit 4 passes
    // and bit 2 does not.
    for (auto [renderer, bit] : renderers_)
      if (camera->cullingMask & bit) renderer->draw(ctx);
    for (DrawSource* source : sources_) source->drawWorld(ctx, *camera);
    ctx.endView();
  }
  if (!cameras_.empty()) list_.background = cameras_.front()->backgroundColor;

  // Volumes without a profile are passed over whatever their priority. The strict comparison keeps
  // the first found on a tie: priorities 1, 3, 3 pick the second volume.
  const PostProcessVolume* best = nullptr;
  for (const PostProcessVolume* v : volumes_)
    if (v->sharedProfile() && (!best || v->priority > best->priority)) best = v;
  if (best) best->sharedProfile()->apply(list_.post, best->weight);

  // Must be taken after the world drawing and before the overlays: if the views left 3 batches,
  // overlay batches start at index 3.
  list_.firstOverlayBatch = static_cast<std::uint32_t>(list_.uiBatches.size());
  for (DrawSource* source : sources_) source->drawOverlay(list_);
  return list_;
}

void RenderSystem::onRender() {
  // Headless frames draw nothing, so they build no list either (tests that check what would be
  // drawn build it themselves); the null backend still drops what died on the GPU side.
  if (backend_->drawsPixels()) buildDrawList();
  backend_->draw(list_);
}

bool RenderSystem::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  return backend_->readPixels(rgba, width, height);
}

bool RenderSystem::saveScreenshot(const std::string& file) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!readPixels(rgba, w, h)) {
    Log::error("screenshot " + file + ": no frame was drawn (the renderer has no GL context)");
    return false;
  }
  if (!stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4)) {
    Log::error("screenshot " + file + ": the file cannot be written");
    return false;
  }
  return true;
}

}  // namespace engine::render
