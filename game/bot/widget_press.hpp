/// Where a widget is on the view, and whether a press there reaches it: how the bots press
/// buttons through the real pointer.
#pragma once

#include <optional>

#include "engine/core/vector.hpp"

namespace engine::widgets {
class Button;
class Graphic;
class Widget;
class WidgetSystem;
}  // namespace engine::widgets

namespace project::bot {

/// The view pixel at the middle of a widget, through its canvas, as the widget system lays it out.
std::optional<engine::Vec2> centrePixel(const engine::widgets::Widget& widget);
/// The widget a press on `graphic` goes to, or null.
engine::widgets::Widget* handlerOf(engine::widgets::Graphic& graphic);
/// Whether a press at `pixel` lands on `button` (nothing nearer takes it).
bool pressReaches(engine::widgets::WidgetSystem& widgets, const engine::widgets::Button& button,
                  engine::Vec2 pixel);

}  // namespace project::bot
