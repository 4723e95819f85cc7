/*
 * Registers the widget group component under the name "CanvasGroup".
 */
#include "engine/widgets/canvas_group.hpp"

ENGINE_REGISTER(engine::widgets::CanvasGroup, "CanvasGroup")
