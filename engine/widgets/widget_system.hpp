/// Runs the interface: lays out every canvas, draws it (as a `render::DrawSource`) and routes
/// the primary pointer and the keyboard to the widgets.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/render/draw_source.hpp"
#include "engine/render/matrix.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace engine {
class Camera;
}

namespace engine::widgets {

class Canvas;
class Graphic;
class IntInputField;
class ScrollView;
class Widget;

/// The primary pointer in one frame: view pixels (origin at the bottom left) and its edges.
struct PointerState {
  Vec2 position;
  bool down = false;       ///< went down this frame
  bool held = false;       ///< is down
  bool up = false;         ///< went up this frame
  bool cancelled = false;  ///< with `up`: the system took the pointer away; nothing is clicked
};

enum class EditKey : std::uint8_t { Backspace, Enter, Escape };

/// Created by the first enabled canvas. At frame step 6 it takes the pointer from `Input` and
/// routes it: a press goes to the nearest widget that handles presses, up from the topmost
/// graphic under the pointer (graphics under a canvas group that does not block raycasts are
/// passed through); a release over the pressed widget is a click; a press that moves more than
/// `kDragThreshold` pixels inside a scroll view becomes a scroll.
class WidgetSystem final : public Subsystem, public render::DrawSource {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Widgets;
  /// View pixels a press may move before a scroll view around it takes it over.
  static constexpr float kDragThreshold = 10;

  explicit WidgetSystem(Application& app);
  ~WidgetSystem() override;

  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

  /// Step 6: routes this frame's pointer from `Input`.
  void onPointerEvents() override;
  /// Routes `pointer` (what `onPointerEvents` does with the input's state; tests call it).
  void routePointer(const PointerState& pointer);
  /// The topmost graphic under a view pixel that takes the pointer, or null (lays out first).
  Graphic* hitTest(Vec2 position);
  /// True when the pointer was over a widget that takes it at the last routing.
  bool isPointerOverWidget() const { return overWidget_; }

  /// Keyboard editing for the focused input field.
  void typeText(std::string_view utf8);
  void pressKey(EditKey key);
  IntInputField* focusedField() const;
  /// Moves the keyboard to `field` (null: nowhere). The field that had it ends its edit.
  void setFocus(IntInputField* field);

  /// Lays out every canvas now (each frame does it before routing and before drawing).
  void layout();

  void drawWorld(render::DrawContext& ctx, const Camera& camera) override;
  void drawOverlay(render::DrawList& list) override;

 private:
  struct Frame;
  struct Visited {
    Ref<Widget> widget;
    render::Mat4 toTarget;
    Rect rect;
    Vec2 corners[4];  // view pixels
    bool pointerTarget = false;
    bool clipped = false;
    float clip[4] = {0, 0, 0, 0};
    const Camera* camera = nullptr;  // for widgets drawn into a camera's view
  };
  void sortCanvases();
  void walkCanvas(Canvas& canvas, render::DrawList* list, const Camera* camera);
  void walk(SceneObject& object, const Frame& parent, bool isRoot, Canvas& canvas,
            render::DrawList* list, const Camera* camera);
  void record(Widget& widget, const Frame& frame, bool pointerTarget, const Camera* camera);
  const Visited* visitedOf(const Widget* widget) const;
  bool localPoint(const Visited& v, Vec2 pixel, Vec2& local) const;
  Widget* handlerFor(Graphic& graphic) const;
  bool isInside(const Widget& handler, Vec2 position);

  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Canvas>> roots_;  // the canvases not inside another one
  std::uint64_t rootsVersion_ = 0;  // Scene::structureVersion() when `roots_` was made
  bool rootsValid_ = false;
  std::vector<Canvas*> sorted_;
  std::vector<Visited> visited_;  // this frame's widgets in drawing order
  std::vector<const ScrollView*> clippers_;
  struct ObjectWidget {
    Widget* widget;
    std::uint8_t kind;  // what it is besides a widget (see the walk)
  };
  std::vector<ObjectWidget> widgets_;  // the walk's stack of the widgets of the objects it is in
  Ref<Widget> pressed_;
  Vec2 pressPosition_, lastPosition_;
  bool dragging_ = false;
  bool overWidget_ = false;
  Ref<IntInputField> focused_;
};

}  // namespace engine::widgets
