// Sections:
//   Frames and geometry: WidgetSystem::Frame, insideQuad(), insideClip(), kindOf()
//   Canvases: addCanvas(), removeCanvas(), sortCanvases()
//   The walk: record(), walkCanvas(), walk(), layout(), drawWorld(), drawOverlay()
//   Hit testing: visitedOf(), localPoint(), hitTest(), handlerFor(), isInside()
//   Pointer events: onPointerEvents(), routePointer()
//   Text focus: focusedField(), setFocus(), typeText(), pressKey()

#include "engine/widgets/widget_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_context.hpp"
#include "engine/render/render_system.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/graphic.hpp"
#include "engine/widgets/int_input_field.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/selectable.hpp"
#include "engine/widgets/widget.hpp"
#include "engine/widgets/widget_painter.hpp"

namespace engine::widgets {

// --- Frames and geometry ---------------------------------------------------------------------

/// What a child inherits from the walk above it. The matrix is composed when first asked for:
/// a subtree that paints nothing (the hidden badges over every enemy) never needs it.
struct WidgetSystem::Frame {
  // Points at a frame on the call stack of walk(), which is still running for the parent while the
  // child's frame exists. A frame must not be kept after the walk; record() copies what it needs.
  const Frame* parent = nullptr;     // composes onto its matrix; null at the canvas
  const Transform* local = nullptr;  // this object's transform (below the canvas)
  const Canvas* canvas = nullptr;    // at the canvas: where the matrix comes from
  mutable render::Mat4 toTarget;
  mutable bool composed = false;
  Rect rect;
  float alpha = 1;
  bool interactable = true;
  bool blocks = true;
  bool clipped = false;
  float clip[4] = {0, 0, 0, 0};

  // Asks the parent first, so the first call fills the matrices of the whole chain up to the
  // canvas, and siblings that paint later find the parent's matrix ready. At the canvas `parent`
  // is null and the canvas supplies the matrix.
  const render::Mat4& matrix() const {
    if (!composed) {
      toTarget =
          parent ? parent->matrix() * render::Mat4::trs(local->localPosition(),
                                                        local->localRotation(), local->localScale())
                 : canvas->toTarget();
      composed = true;
    }
    return toTarget;
  }
};

namespace {
// Positive when `b` lies counter-clockwise of `a`, and zero when they are parallel.
float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// The point is inside when it lies on the same side of the four edges, whichever way the corners
// wind; a point on an edge gives 0 and counts as inside. For corners (0,0) (2,0) (2,2) (0,2), the
// point (1,1) gives 2 for each edge, while (3,1) gives -2 on the second edge and is outside. The
// corners must go around a convex shape. If they all coincide, each cross product is 0, so without
// the area test such a quad would accept every point.
bool insideQuad(const Vec2 (&q)[4], Vec2 p) {
  float area = 0;
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = q[i], b = q[(i + 1) % 4];
    const float c = cross(b - a, p - a);
    anyPositive |= c > 0;
    anyNegative |= c < 0;
    area += cross(a, b);
  }
  // A widget scaled to nothing has no area to hit.
  return std::abs(area) > 1e-6f && !(anyPositive && anyNegative);
}

// The array holds min x, min y, max x, max y, borders included. A box whose minimum exceeds its
// maximum contains no point.
bool insideClip(const float (&clip)[4], Vec2 p) {
  return p.x >= clip[0] && p.y >= clip[1] && p.x <= clip[2] && p.y <= clip[3];
}

// Without a camera the matrix already gives view pixels; with one it gives a world point that the
// camera still has to project.
Vec2 toPixels(const render::Mat4& m, Vec2 local, const Camera* camera) {
  const Vec3 p = m.transformPoint({local.x, local.y, 0});
  if (!camera) return p.xy();
  return camera->worldToScreenPoint(p).xy();
}

// What a component is to the walk.
enum : std::uint8_t {
  kRect = 1,
  kGroup = 2,
  kWidget = 4,
  kSelectable = 8,
  kScrollView = 16,
  kGraphic = 32,
};

/// The walk asks this of every component of every object under a canvas, several times a
/// frame; a failed dynamic_cast walks the class tree, so the answer is kept per dynamic type.
std::uint8_t kindOf(const Component& c) {
  // Filling stops at 48 of 64 slots, so empty slots remain and the probe loop ends even for a type
  // that is not in the table. Types met after that are classified anew on each call.
  constexpr std::size_t kSlots = 64, kMaxFill = 48;  // open addressing on the type's address
  static const std::type_info* types[kSlots];
  static std::uint8_t kinds[kSlots];
  static std::size_t filled = 0;
  const std::type_info& type = typeid(c);
  const auto key = reinterpret_cast<std::uintptr_t>(&type);
  std::size_t i = (key >> 4) % kSlots;
  while (types[i] && types[i] != &type) i = (i + 1) % kSlots;
  if (types[i]) return kinds[i];
  std::uint8_t k = 0;
  if (dynamic_cast<const RectTransform*>(&c)) k |= kRect;
  if (dynamic_cast<const CanvasGroup*>(&c)) k |= kGroup;
  if (dynamic_cast<const Widget*>(&c)) k |= kWidget;
  if (dynamic_cast<const Selectable*>(&c)) k |= kSelectable;
  if (dynamic_cast<const ScrollView*>(&c)) k |= kScrollView;
  if (dynamic_cast<const Graphic*>(&c)) k |= kGraphic;
  if (filled < kMaxFill) {
    types[i] = &type;
    kinds[i] = k;
    ++filled;
  }
  return k;
}

// The camera layout() uses to bring corners to pixels. Null is the result for an overlay canvas,
// whose matrix needs no projection.
const Camera* cameraOf(const Canvas& canvas) {
  if (canvas.renderMode == CanvasRenderMode::ScreenSpaceCamera) return canvas.worldCamera();
  if (canvas.renderMode == CanvasRenderMode::WorldSpace)
    return canvas.worldCamera() ? canvas.worldCamera() : Camera::main();
  return nullptr;
}
}  // namespace

// --- Canvases --------------------------------------------------------------------------------

WidgetSystem::WidgetSystem(Application& app) : Subsystem(app) {
  app.subsystem<render::RenderSystem>().addSource(this);
}

WidgetSystem::~WidgetSystem() = default;  // DrawSource leaves the renderer

void WidgetSystem::addCanvas(Canvas& canvas) {
  for (const auto& c : canvases_)
    if (c.get() == &canvas) return;
  canvases_.emplace_back(&canvas);
  // Forces sortCanvases() to rebuild the roots even if the scene's structure version has not
  // moved.
  rootsValid_ = false;
}

void WidgetSystem::removeCanvas(Canvas& canvas) {
  // Also drops references whose canvas no longer exists.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
  rootsValid_ = false;
}

void WidgetSystem::sortCanvases() {
  // Which canvases are roots changes only with the hierarchy.
  if (!rootsValid_ || rootsVersion_ != Scene::structureVersion()) {
    roots_.clear();
    for (const auto& ref : canvases_)
      if (Canvas* c = ref.get(); c && c->isRootCanvas()) roots_.emplace_back(c);
    rootsVersion_ = Scene::structureVersion();
    rootsValid_ = true;
  }
  // Rebuilt on each call, because a canvas can be switched on or off, or get another sortingOrder,
  // without a change to the cached roots. Canvases with equal orders stay in the order they were
  // added, so the later one is drawn on top. The raw pointers serve just the caller that asked for
  // the sort.
  sorted_.clear();
  for (const auto& ref : roots_)
    if (Canvas* c = ref.get(); c && c->isActiveAndEnabled()) sorted_.push_back(c);
  // Insertion sort: stable, and it allocates nothing.
  for (std::size_t i = 1; i < sorted_.size(); ++i)
    for (std::size_t j = i; j > 0 && sorted_[j - 1]->sortingOrder > sorted_[j]->sortingOrder; --j)
      std::swap(sorted_[j - 1], sorted_[j]);
}

// --- The walk --------------------------------------------------------------------------------

void WidgetSystem::record(Widget& widget, const Frame& frame, bool pointerTarget,
                          const Camera* camera) {
  Visited& v = visited_.emplace_back();
  v.widget = &widget;
  // Recording needs the matrix for the corners, so in a layout pass it is composed for objects
  // with an active widget, unlike in drawing, where hidden graphics skip it.
  const render::Mat4& m = frame.matrix();
  v.toTarget = m;
  v.rect = frame.rect;
  const Rect& r = frame.rect;
  // The corners go around the rectangle, as insideQuad() requires; swapping two of them would make
  // the quad cross itself.
  v.corners[0] = toPixels(m, {r.x, r.y}, camera);
  v.corners[1] = toPixels(m, {r.x + r.width, r.y}, camera);
  v.corners[2] = toPixels(m, {r.x + r.width, r.y + r.height}, camera);
  v.corners[3] = toPixels(m, {r.x, r.y + r.height}, camera);
  v.pointerTarget = pointerTarget;
  v.clipped = frame.clipped;
  std::copy(frame.clip, frame.clip + 4, v.clip);
  v.camera = camera;
}

void WidgetSystem::walkCanvas(Canvas& canvas, render::DrawList* list, const Camera* camera) {
  // Scroll views are added during the walk and not taken out on the way up, so the list has to
  // start empty for each canvas.
  clippers_.clear();
  Frame root;
  root.canvas = &canvas;
  walk(canvas.sceneObject(), root, true, canvas, list, camera);
}

// Handles one object in a fixed order: collect its components, derive its frame, lay out its
// widgets, set the clip, then paint or record them, and last descend. Parents therefore come
// before their children, who appear on top. With a `list` the walk paints; without one it fills
// `visited_` for hit tests.
void WidgetSystem::walk(SceneObject& object, const Frame& parent, bool isRoot, Canvas& canvas,
                        render::DrawList* list, const Camera* camera) {
  // An inactive object ends the walk for its whole subtree.
  if (!object.activeInHierarchy()) return;
  // One look at each component: its rectangle, its group and its widgets.
  const auto& components = object.components();
  // This object's widgets take the range from `first` to `last` in the shared vector, which saves
  // an allocation per object.
  const std::size_t first = widgets_.size();
  RectTransform* rt = nullptr;
  const CanvasGroup* group = nullptr;
  const Component* transform = &object.transform();
  for (const auto& c : components) {
    Component* component = c.get();
    if (component == transform) continue;
    // A widget is filed as a widget whatever else it is. Of several rectangles or groups on one
    // object the first counts.
    const std::uint8_t kind = kindOf(*component);
    if (kind & kWidget)
      widgets_.push_back({static_cast<Widget*>(component), kind});
    else if ((kind & kRect) && !rt)
      rt = static_cast<RectTransform*>(component);
    else if ((kind & kGroup) && !group)
      group = static_cast<const CanvasGroup*>(component);
  }
  const std::size_t last = widgets_.size();

  // The copy hands down the rectangle, alpha, flags and clip. An object without a RectTransform
  // thus keeps its parent's rectangle, though its own transform still enters the matrix.
  Frame f = parent;
  if (isRoot) {
    f.rect = canvas.rootRect(rt);
  } else {
    if (rt) {
      // Comes before anything asks for f.matrix(), which reads this transform's local position and
      // then keeps the result.
      rt->syncPosition(parent.rect);
      f.rect = rt->rectIn(parent.rect);
    }
    f.parent = &parent;
    f.local = &object.transform();
    // The copy brought the parent's flag along; left at true, this object would use its parent's
    // matrix as its own.
    f.composed = false;
  }
  // Groups multiply: alpha 0.5 under a parent at 0.5 gives 0.25, and a flag turned off above stays
  // off. With ignoreParentGroups the group starts afresh, so the same case gives 0.5. A disabled
  // group changes nothing.
  if (const CanvasGroup* g = group; g && g->isActiveAndEnabled()) {
    if (g->ignoreParentGroups) {
      f.alpha = g->alpha;
      f.interactable = g->interactable;
      f.blocks = g->blocksRaycasts;
    } else {
      f.alpha *= g->alpha;
      f.interactable = f.interactable && g->interactable;
      f.blocks = f.blocks && g->blocksRaycasts;
    }
  }

  for (std::size_t i = first; i < last; ++i) {
    const auto [w, kind] = widgets_[i];
    if (!w->isActiveAndEnabled()) continue;
    // Told again on each walk, so a selectable follows changes in the groups above it.
    if (kind & kSelectable) static_cast<Selectable*>(w)->setGroupsAllow(f.interactable);
    w->updateLayout(f.rect);
    // Registered before the clip loop below, because a scroll view's viewport may be its own
    // object.
    if (kind & kScrollView) clippers_.push_back(static_cast<const ScrollView*>(w));
  }

  // The viewport of a scroll view clips its subtree (to the bounds it covers on screen).
  for (const ScrollView* sv : clippers_) {
    const RectTransform* vp = sv->viewportOrSelf();
    // The clip box is in view pixels. With a camera the matrix gives world units instead, so no
    // box is made.
    if (!vp || &vp->sceneObject() != &object || camera) continue;
    const Rect& r = f.rect;
    const render::Mat4& m = f.matrix();
    const Vec2 c[4] = {toPixels(m, {r.x, r.y}, nullptr), toPixels(m, {r.x + r.width, r.y}, nullptr),
                       toPixels(m, {r.x + r.width, r.y + r.height}, nullptr),
                       toPixels(m, {r.x, r.y + r.height}, nullptr)};
    // Starts at one corner and grows over the four. A rotated viewport clips to its upright
    // bounds: a 100 by 100 square turned by 45 degrees gives a box about 141 wide.
    float box[4] = {c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
      box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
      box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
    }
    // A nested viewport keeps the part common to both boxes: 0 to 100 outside and 50 to 200 inside
    // leave 50 to 100. Boxes that do not meet leave a minimum above the maximum, which
    // insideClip() refuses for every point.
    if (f.clipped) {
      box[0] = std::max(box[0], f.clip[0]), box[1] = std::max(box[1], f.clip[1]);
      box[2] = std::min(box[2], f.clip[2]), box[3] = std::min(box[3], f.clip[3]);
    }
    f.clipped = true;
    std::copy(box, box + 4, f.clip);
  }

  // Filled after the clip loop, so the viewport's own graphics are clipped as well as its
  // children's.
  render::UiBatch state;
  state.clipped = f.clipped;
  std::copy(f.clip, f.clip + 4, state.clip);
  for (std::size_t i = first; i < last; ++i) {
    const auto [w, kind] = widgets_[i];
    if (!w->isActiveAndEnabled()) continue;
    auto* g = kind & kGraphic ? static_cast<Graphic*>(w) : nullptr;
    if (list) {
      // Every colour a graphic paints carries its own alpha times the groups': at 0 (a hidden
      // badge, a faded panel) nothing would show. Hit tests do not come through here.
      if (g && g->drawColor().a * f.alpha > 0) {
        const render::Mat4& m = f.matrix();
        // The length of one canvas unit along x after the transform: 2 on a canvas scaled by 2.
        // With a camera the matrix leads to world units, so 1 is used.
        const float pixelsPerUnit = camera ? 1 : m.transformDirection({1, 0, 0}).length();
        // The painter refers to the list, the matrix and `state` without copying them, so it must
        // not outlive paint().
        WidgetPainter painter(*list, m, f.rect, f.alpha, state, pixelsPerUnit);
        g->paint(painter);
      }
    } else {
      // Widgets that are not graphics are recorded too, so that visitedOf() can find a handler's
      // rectangle. Alpha plays no part: a fully transparent graphic can still take the pointer.
      record(*w, f, g && g->raycastTarget && f.blocks, camera);
    }
  }

  // Released before the descent, so the children reuse the same storage.
  widgets_.resize(first);

  const auto& children = object.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i)
    walk(children[i]->sceneObject(), f, false, canvas, list, camera);
}

void WidgetSystem::layout() {
  sortCanvases();
  // Pointers obtained from visitedOf() become invalid here.
  visited_.clear();
  // World canvases lie under the screen ones; the scan for the pointer runs backwards.
  for (Canvas* c : sorted_)
    if (c->drawsInWorld()) walkCanvas(*c, nullptr, cameraOf(*c));
  for (Canvas* c : sorted_)
    if (!c->drawsInWorld()) walkCanvas(*c, nullptr, nullptr);
}

void WidgetSystem::drawWorld(render::DrawContext& ctx, const Camera& camera) {
  sortCanvases();
  for (Canvas* c : sorted_) {
    if (!c->drawsInWorld()) continue;
    // A canvas bound to a camera shows in that camera alone. A world canvas shows in each camera
    // whose mask has the bit of its layer: layer 5 tests the value 32.
    const bool seen =
        c->renderMode == CanvasRenderMode::ScreenSpaceCamera
            ? c->worldCamera() == &camera
            : (camera.cullingMask & (1u << static_cast<unsigned>(c->sceneObject().layer()))) != 0;
    if (seen) walkCanvas(*c, &ctx.list(), &camera);
  }
}

// Walks the canvases again instead of using `visited_`, so changes made since the pointer was
// routed appear in this frame.
void WidgetSystem::drawOverlay(render::DrawList& list) {
  sortCanvases();
  for (Canvas* c : sorted_)
    if (!c->drawsInWorld()) walkCanvas(*c, &list, nullptr);
}

// --- Hit testing -----------------------------------------------------------------------------

const WidgetSystem::Visited* WidgetSystem::visitedOf(const Widget* widget) const {
  // Null means that the widget was not active in the last layout; routePointer() relies on this to
  // notice a pressed widget that went away.
  for (const Visited& v : visited_)
    if (v.widget.get() == widget) return &v;
  return nullptr;
}

bool WidgetSystem::localPoint(const Visited& v, Vec2 pixel, Vec2& local) const {
  const render::Mat4 inverse = v.toTarget.inverse();
  if (!v.camera) {
    local = inverse.transformPoint({pixel.x, pixel.y, 0}).xy();
    return true;
  }
  // Onto the widget's plane in the world, then into its space.
  const Ray ray = v.camera->screenPointToRay({pixel.x, pixel.y, 0});
  const Vec3 origin = v.toTarget.transformPoint({0, 0, 0});
  const Vec3 normal = v.toTarget.transformDirection({0, 0, 1}).normalized();
  const auto enter = Plane(normal, origin).raycast(ray);
  // The ray misses the plane; `local` stays as the caller set it.
  if (!enter) return false;
  local = inverse.transformPoint(ray.getPoint(*enter)).xy();
  return true;
}

Graphic* WidgetSystem::hitTest(Vec2 position) {
  // Lays out first, so the test sees current positions. The reverse scan then meets what was drawn
  // last, and so lies on top, first.
  layout();
  for (auto it = visited_.rbegin(); it != visited_.rend(); ++it) {
    if (!it->pointerTarget || !insideQuad(it->corners, position)) continue;
    if (it->clipped && !insideClip(it->clip, position)) continue;
    if (auto* g = componentCast<Graphic>(it->widget.get())) return g;
  }
  return nullptr;
}

Widget* WidgetSystem::handlerFor(Graphic& graphic) const {
  // Starts at the graphic's own object, so a button that carries its own image is found at once.
  // The root canvas's components are still asked before the search stops there; a nested canvas
  // does not stop it.
  for (Transform* t = &graphic.transform(); t; t = t->parent()) {
    SceneObject& o = t->sceneObject();
    for (const auto& c : o.components()) {
      auto* w = componentCast<Widget>(c.get());
      if (w && w->isActiveAndEnabled() && w->handlesPointer()) return w;
    }
    if (const Canvas* canvas = o.getComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
  }
  return nullptr;
}

bool WidgetSystem::isInside(const Widget& handler, Vec2 position) {
  // The topmost graphic must belong to the handler's object or its subtree. A button's label
  // counts, but another widget's graphic lying over the button does not.
  Graphic* hit = hitTest(position);
  if (!hit) return false;
  return &hit->transform() == &handler.transform() ||
         hit->transform().isChildOf(handler.transform());
}

// --- Pointer events --------------------------------------------------------------------------

void WidgetSystem::onPointerEvents() {
  const Input* input = app().findSubsystem<Input>();
  if (!input) return;
  const PointerState pointer{input->pointerPosition(), input->pointerDown(), input->pointerHeld(),
                             input->pointerUp(), input->pointerCancelled()};
  // Nothing to route while the pointer is up and nothing is pressed.
  if (!pointer.down && !pointer.held && !pointer.up && !pressed_) return;
  routePointer(pointer);
}

void WidgetSystem::routePointer(const PointerState& pointer) {
  const Vec2 p = pointer.position;
  // Builds the event from the state at the time of the call. `delta` is the way since the last
  // routing, which is why lastPosition_ is updated at the very end. A widget missing from the last
  // layout keeps the default rect and local point.
  auto event = [&](Widget& w) {
    PointerEvent e;
    e.position = p;
    e.pressPosition = pressPosition_;
    e.delta = p - lastPosition_;
    if (const Visited* v = visitedOf(&w)) {
      e.rect = v->rect;
      localPoint(*v, p, e.local);
    }
    return e;
  };

  Graphic* hit = hitTest(p);
  overWidget_ = hit != nullptr;

  if (pointer.down) {
    // A press that is still open when a new one starts is cancelled, so its widget does not wait
    // for a release.
    if (Widget* old = pressed_.get()) old->onPressCancelled();
    pressed_ = nullptr;
    dragging_ = false;
    pressPosition_ = lastPosition_ = p;
    Widget* handler = hit ? handlerFor(*hit) : nullptr;
    // Pressing anywhere but on the focused field ends its edit, and does so before the new
    // handler's onPress() runs.
    if (IntInputField* field = focused_.get(); field && field != handler) field->deactivate();
    if (handler) {
      pressed_ = handler;
      handler->onPress(event(*handler));
    }
    // If the pointer went down and up within one frame, control goes on to the release below, so a
    // quick tap still clicks.
    if (!pointer.held && !pointer.up) return;
  }

  Widget* pressed = pressed_.get();
  if (pressed && (pointer.held || pointer.up) && !pointer.down) {
    if (!visitedOf(pressed)) {  // it went away under the finger
      pressed->onPressCancelled();
      pressed_ = nullptr;
      return;
    }
    // Exactly 10 pixels is still a press: a move by (6,8) does not start a drag, (6,9) does. The
    // flag stays set until the press ends, so the search for a scroll view runs once.
    if (!dragging_ && (p - pressPosition_).length() > kDragThreshold) {
      dragging_ = true;
      if (!pressed->takesDrags()) {
        // A scroll view around the pressed widget takes the gesture over.
        for (Transform* t = pressed->transform().parent(); t; t = t->parent()) {
          Widget* taker = nullptr;
          for (const auto& c : t->sceneObject().components()) {
            auto* w = componentCast<Widget>(c.get());
            if (w && w->isActiveAndEnabled() && w->takesDrags()) taker = w;
          }
          if (taker) {
            pressed->onPressCancelled();
            pressed_ = pressed = taker;
            // The taker's press is placed at the previous pointer position, so the onDrag() below
            // brings it this frame's movement as well.
            PointerEvent start = event(*taker);
            if (const Visited* v = visitedOf(taker)) localPoint(*v, lastPosition_, start.local);
            taker->onPress(start);
            break;
          }
        }
      }
    }
    // The threshold matters just for the takeover: a widget that takes drags itself gets moves of
    // a single pixel too.
    if (p != lastPosition_ && pressed->takesDrags()) pressed->onDrag(event(*pressed));
  }
  if (pressed && pointer.up && pointer.cancelled) {
    pressed_ = nullptr;
    dragging_ = false;
    pressed->onPressCancelled();
  } else if (pressed && pointer.up) {
    // Built before isInside(), which lays out again and refills `visited_`. The press is cleared
    // before onRelease(), so the click handler runs with no press open.
    const PointerEvent e = event(*pressed);
    const bool inside = isInside(*pressed, p);
    pressed_ = nullptr;
    dragging_ = false;
    pressed->onRelease(e, inside);
  }
  lastPosition_ = p;
}

// --- Text focus ------------------------------------------------------------------------------

IntInputField* WidgetSystem::focusedField() const {
  return focused_.get();
}

void WidgetSystem::setFocus(IntInputField* field) {
  IntInputField* old = focused_.get();
  // Stored first, so code run by deactivate() already sees the new field. Setting the same field
  // again does not end its edit.
  focused_ = field;
  if (old && old != field) old->deactivate();
  if (field && !field->isFocused()) field->activate();
}

void WidgetSystem::typeText(std::string_view utf8) {
  if (IntInputField* f = focused_.get()) f->typeText(utf8);
}

void WidgetSystem::pressKey(EditKey key) {
  IntInputField* f = focused_.get();
  // Without a focused field the key has no effect.
  if (!f) return;
  switch (key) {
    case EditKey::Backspace:
      f->backspace();
      break;
    case EditKey::Enter:
      f->deactivate();
      break;
    case EditKey::Escape:
      f->cancel();
      break;
  }
}

}  // namespace engine::widgets
