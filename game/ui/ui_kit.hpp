/// Small builders for the screens whose widgets follow data (the level map, settings, home):
/// one look for every panel, label and button.
#pragma once

#include <functional>
#include <string>

#include "engine/core/color.hpp"
#include "engine/core/vector.hpp"
#include "engine/widgets/text_label.hpp"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
namespace engine::widgets {
class Button;
class Image;
}  // namespace engine::widgets

namespace project::ui::kit {

/// The palette of the game's screens.
inline constexpr engine::Color kBackdrop = engine::Color::fromHex(0x141a24);
inline constexpr engine::Color kPanel = engine::Color::fromHex(0x1d2430);
inline constexpr engine::Color kGold = engine::Color::fromHex(0xffd166);
inline constexpr engine::Color kAction = engine::Color::fromHex(0xd98b1f);
inline constexpr engine::Color kQuiet = engine::Color::fromHex(0x2b3445);
inline constexpr engine::Color kOutline = engine::Color::fromHex(0x0b0f16);
inline constexpr engine::Color kMuted = engine::Color::fromHex(0x7d8796);
inline constexpr engine::Color kWon = engine::Color::fromHex(0x3f8f5a);

/// Where a rectangle sits in its parent, in canvas units (1080 × 1920 for a 9:16 view).
struct Place {
  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 position{};
  engine::Vec2 size{100, 100};

  /// A fixed-size box centred at `position` from the parent's centre.
  static Place centred(engine::Vec2 position, engine::Vec2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
  }
  /// A box hanging from the parent's top edge, `top` units down, full width minus `inset`.
  static Place row(float top, float height, float inset = 120) {
    return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-inset, height}};
  }
  /// The whole parent.
  static Place fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}; }
};

engine::SceneObject& rect(engine::Transform& parent, const std::string& name, const Place& place);
engine::widgets::Image& panel(engine::Transform& parent, const std::string& name,
                              const Place& place, engine::Color color, bool blocksPointer = false);
engine::widgets::TextLabel& label(
    engine::Transform& parent, const std::string& name, const std::string& text, float fontSize,
    const Place& place, engine::Color color = engine::Color::white(),
    engine::widgets::TextAlignment alignment = engine::widgets::TextAlignment::Center);
/// A filled button with a centred caption; `onClick` runs on each click.
engine::widgets::Button& button(engine::Transform& parent, const std::string& name,
                                const std::string& caption, const Place& place, engine::Color fill,
                                std::function<void()> onClick, float fontSize = 64);
/// The caption label of a button made by `button`.
engine::widgets::TextLabel* captionOf(engine::widgets::Button& button);

}  // namespace project::ui::kit
