/*
 * Builds widgets in layers: rect() makes the placed object, panel() and label() add an image or a
 * text to it, and button() combines a panel with a label as its child. The returned references
 * point to components of the new objects, so callers can adjust them further.
 */
#include "game/ui/ui_kit.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace project::ui::kit {

engine::SceneObject& rect(engine::Transform& parent, const std::string& name, const Place& place) {
  engine::SceneObject& o = parent.sceneObject().scene().createObject(name, &parent);
  auto& r = o.addComponent<engine::widgets::RectTransform>();
  r.anchorMin = place.anchorMin;
  r.anchorMax = place.anchorMax;
  r.pivot = place.pivot;
  // The size is added to the span between the anchors: a row with inset 120 in a parent 1080 wide
  // comes out 960 wide.
  r.sizeDelta = place.size;
  r.setAnchoredPosition(place.position);
  o.setLayer(parent.sceneObject().layer());
  return o;
}

engine::widgets::Image& panel(engine::Transform& parent, const std::string& name,
                              const Place& place, engine::Color color, bool blocksPointer) {
  auto& image = rect(parent, name, place).addComponent<engine::widgets::Image>();
  image.color = color;
  image.raycastTarget = blocksPointer;
  return image;
}

engine::widgets::TextLabel& label(engine::Transform& parent, const std::string& name,
                                  const std::string& text, float fontSize, const Place& place,
                                  engine::Color color, engine::widgets::TextAlignment alignment) {
  auto& l = rect(parent, name, place).addComponent<engine::widgets::TextLabel>();
  l.setText(text);
  l.fontSize = fontSize;
  l.alignment = alignment;
  l.wrapping = false;
  l.outlineWidth = 4;
  l.outlineColor = kOutline;
  // Captions do not take the pointer, so a press on the text reaches the button face beneath it.
  l.raycastTarget = false;
  l.color = color;
  return l;
}

engine::widgets::Button& button(engine::Transform& parent, const std::string& name,
                                const std::string& caption, const Place& place, engine::Color fill,
                                std::function<void()> onClick, float fontSize) {
  engine::widgets::Image& face = panel(parent, name, place, fill, true);
  auto& b = face.sceneObject().addComponent<engine::widgets::Button>();
  // An empty callback is not added, since calling an empty std::function throws.
  if (onClick) b.onClick.addListener(std::move(onClick));
  label(face.transform(), "Caption", caption, fontSize, Place::fill());
  return b;
}

// Looks at direct children only and returns the first with a label, or null if there is none. A
// label placed ahead of the caption would be returned instead.
engine::widgets::TextLabel* captionOf(engine::widgets::Button& button) {
  engine::Transform& t = button.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i)
    if (auto* l = t.child(i).sceneObject().getComponent<engine::widgets::TextLabel>()) return l;
  return nullptr;
}

}  // namespace project::ui::kit
