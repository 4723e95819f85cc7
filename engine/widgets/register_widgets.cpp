// The widget types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/core/application.hpp"
#include "engine/core/plane.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/font.hpp"
#include "engine/widgets/graphic.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/int_input_field.hpp"
#include "engine/widgets/particle_image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/selectable.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text_label.hpp"
#include "engine/widgets/toggle.hpp"
#include "engine/widgets/widget_painter.hpp"
#include "engine/widgets/widget_system.hpp"

namespace engine::widgets {

// The strings here and below are the names that content files use, so a member can be renamed
// freely, but changing a string breaks the files that contain it. The base call brings in what
// Selectable describes, which is why those fields are not repeated.
void Button::reflect(TypeInfo<Button>& t) {
  t.base<Selectable>().field("onClick", &Button::onClick).method("click", &Button::click);
}

// There is no base call, so the names listed are all that a canvas takes from a file. worldCamera
// is bound to the data member itself, so no setter runs when it is read.
void Canvas::reflect(TypeInfo<Canvas>& t) {
  t.field("renderMode", &Canvas::renderMode)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("planeDistance", &Canvas::planeDistance)
      .field("worldCamera", &Canvas::worldCamera_);
}

// Fields only: with no method listed, an authored event has nothing to call on a group by way of
// this description.
void CanvasGroup::reflect(TypeInfo<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Image, ParticleImage and TextLabel build on this through their base calls, so a field added here
// becomes readable in all three, and its name must not clash with one of theirs.
void Graphic::reflect(TypeInfo<Graphic>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

void Image::reflect(TypeInfo<Image>& t) {
  t.base<Graphic>()
      .field("sprite", &Image::sprite)
      .field("type", &Image::type)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect)
      .custom("fillAmount",
              [](Image& image, const Json& j, ReadContext& ctx) {
                // Starts from the present amount, so that the image keeps it if the read leaves v
                // alone.
                float v = image.fillAmount_;
                FieldCodec<float>::read(v, j, ctx);
                // fillAmount goes through the setter rather than a plain field, so that a value
                // from a file is held to the same 0..1 range as one set from code: 1.5 ends up as
                // 1.
                image.setFillAmount(v);
              })
      .method("setFillAmount", &Image::setFillAmount);
}

void IntInputField::reflect(TypeInfo<IntInputField>& t) {
  t.base<Selectable>()
      .field("textComponent", &IntInputField::textComponent)
      .field("placeholder", &IntInputField::placeholder)
      .field("characterLimit", &IntInputField::characterLimit)
      .field("onValueChanged", &IntInputField::onValueChanged)
      .field("onEndEdit", &IntInputField::onEndEdit)
      .custom("text",
              [](IntInputField& f, const Json& j, ReadContext& ctx) {
                // Starts empty, so a read that leaves s alone clears the text, unlike fillAmount
                // above, which keeps its value.
                std::string s;
                FieldCodec<std::string>::read(s, j, ctx);
                // The text is filtered like typed text, so "12a" in a file becomes "12", but
                // loading raises no onValueChanged. The limit applied is the one that
                // characterLimit holds at this moment; setting a smaller one later does not
                // shorten the text until it is next set.
                f.setTextWithoutNotify(s);
              })
      .method<std::string_view>("setText", &IntInputField::setText)
      .method("activate", &IntInputField::activate)
      .method("deactivate", &IntInputField::deactivate);
}

// The system to paint is not a field, as it is looked up on the same object. raycastTarget can be
// read through Graphic, but setting it does not make the image take the pointer, since
// handlesPointer returns false regardless.
void ParticleImage::reflect(TypeInfo<ParticleImage>& t) {
  t.base<Graphic>().field("sprite", &ParticleImage::sprite);
}

// anchoredPosition fills the member directly and does not set anchoredChanged_. On a new object
// that flag starts out true, so the first syncPosition takes the file's value. On one already laid
// out, a transform moved since the last layout would win over it.
void RectTransform::reflect(TypeInfo<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .field("anchoredPosition", &RectTransform::anchoredPosition_);
}

// normalizedPosition is the file's name for position_, filled directly without a setter. There is
// no base call, so neither Graphic's nor Selectable's fields can be given for a scroll view here.
void ScrollView::reflect(TypeInfo<ScrollView>& t) {
  t.field("content", &ScrollView::content)
      .field("viewport", &ScrollView::viewport)
      .field("horizontal", &ScrollView::horizontal)
      .field("vertical", &ScrollView::vertical)
      .field("layoutChildren", &ScrollView::layoutChildren)
      .field("spacing", &ScrollView::spacing)
      .field("paddingLeft", &ScrollView::paddingLeft)
      .field("paddingRight", &ScrollView::paddingRight)
      .field("paddingTop", &ScrollView::paddingTop)
      .field("paddingBottom", &ScrollView::paddingBottom)
      .field("normalizedPosition", &ScrollView::position_);
}

// Describes a group of colours and not a widget: it has a field list but no name among those
// registered below.
void ColorBlock::reflect(TypeInfo<ColorBlock>& t) {
  t.field("normalColor", &ColorBlock::normalColor)
      .field("pressedColor", &ColorBlock::pressedColor)
      .field("disabledColor", &ColorBlock::disabledColor);
}

// Button, IntInputField, Slider and Toggle build on this, so a change to a name here reaches the
// files of all four.
void Selectable::reflect(TypeInfo<Selectable>& t) {
  t.field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("colors", &Selectable::colors)
      .method("setInteractable", &Selectable::setInteractable);
}

// value is stored straight into value_, so reading a file does not run setValue; an authored event
// that calls setValue does. Code that relies on what setValue does beyond storing cannot count on
// it after loading.
void Slider::reflect(TypeInfo<Slider>& t) {
  t.base<Selectable>()
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("value", &Slider::value_)
      .field("onValueChanged", &Slider::onValueChanged)
      .method("setValue", &Slider::setValue);
}

// As with the slider, the text from a file goes straight into text_, while events go through
// setText.
void TextLabel::reflect(TypeInfo<TextLabel>& t) {
  t.base<Graphic>()
      .field("text", &TextLabel::text_)
      .field("font", &TextLabel::font)
      .field("fontSize", &TextLabel::fontSize)
      .field("alignment", &TextLabel::alignment)
      .field("wrapping", &TextLabel::wrapping)
      .field("richText", &TextLabel::richText)
      .field("lineSpacing", &TextLabel::lineSpacing)
      .field("outlineWidth", &TextLabel::outlineWidth)
      .field("outlineColor", &TextLabel::outlineColor)
      .method("setText", &TextLabel::setText);
}

// isOn is stored without running setIsOn, so whatever depends on that call has not happened when a
// toggle has just been read.
void Toggle::reflect(TypeInfo<Toggle>& t) {
  t.base<Selectable>()
      .field("isOn", &Toggle::isOn_)
      .field("graphic", &Toggle::graphic)
      .field("onValueChanged", &Toggle::onValueChanged)
      .method("setIsOn", &Toggle::setIsOn);
}

}  // namespace engine::widgets

namespace engine {

// Has to run before content that names these types is read. A new widget needs an entry here as
// well as its reflect. Graphic, Selectable and ColorBlock have none, as they serve only as parts
// of the others' descriptions.
void registerWidgetTypes(TypeRegistry& registry) {
  registry.add<engine::widgets::Button>("Button");
  registry.add<engine::widgets::Canvas>("Canvas");
  registry.add<engine::widgets::CanvasGroup>("CanvasGroup");
  registry.add<engine::widgets::Image>("Image");
  registry.add<engine::widgets::IntInputField>("IntInputField");
  registry.add<engine::widgets::ParticleImage>("ParticleImage");
  registry.add<engine::widgets::RectTransform>("RectTransform");
  registry.add<engine::widgets::ScrollView>("ScrollView");
  registry.add<engine::widgets::Slider>("Slider");
  registry.add<engine::widgets::TextLabel>("TextLabel");
  registry.add<engine::widgets::Toggle>("Toggle");
  // Font is not added under a name like the widgets; it does its own registration and is not
  // handed this registry.
  widgets::Font::registerContentInstaller();
}

}  // namespace engine
