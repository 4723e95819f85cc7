/*
 * Builds the scrolling level map in one pass over the chapters: a heading, rows of level tiles
 * and, once played, a button for the chapter's chat. An endless button may follow at the end. Tile
 * states and captions are taken from the game flow at creation and are not refreshed afterwards,
 * while the click handlers look the flow up again. The pass also sums the content's height by hand
 * and fills `levels_`, which levelButton() reads.
 */
#include "game/ui/level_map_screen.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/levels/game_flow.hpp"
#include "game/levels/level_list.hpp"
#include "game/ui/ui_kit.hpp"
#include "game/ui/ui_manager.hpp"

namespace project::ui {

using level_management::GameFlow;

namespace {
constexpr int kPerRow = 3;
constexpr float kTileHeight = 250;
}  // namespace

LevelMapScreen::LevelState LevelMapScreen::stateOf(int number) const {
  const GameFlow* flow = GameFlow::current();
  // With 4 levels won, 1 to 4 are Won, 5 is Next and 6 onwards are Locked. Without a flow every
  // level is Locked.
  if (!flow || number > flow->levelsWon() + 1) return LevelState::Locked;
  return number <= flow->levelsWon() ? LevelState::Won : LevelState::Next;
}

engine::widgets::Button* LevelMapScreen::levelButton(int number) const {
  // Numbers start at 1 and slots at 0, so level 1 is in slot 0. Before the map is built, or with
  // no level list, every number gives null.
  if (number < 1 || number > static_cast<int>(levels_.size())) return nullptr;
  return levels_[static_cast<std::size_t>(number - 1)].get();
}

void LevelMapScreen::onCreate() {
  engine::Transform& root = transform();
  kit::panel(root, "Backdrop", kit::Place::fill(), kit::kBackdrop);
  kit::label(root, "Title", "Levels", 110, kit::Place::row(60, 140), engine::Color::white());
  back_ = &kit::button(root, "Back Button", "Back", {{0, 1}, {0, 1}, {0, 1}, {40, -50}, {240, 120}},
                       kit::kQuiet, [] {
                         if (GameFlow* f = GameFlow::current()) f->GoHome();
                       });

  // The scroll view fills the screen below the title.
  engine::SceneObject& viewObject =
      kit::rect(root, "Scroll View", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -110}, {-80, -260}});
  auto& view = viewObject.addComponent<engine::widgets::ScrollView>();
  kit::panel(viewObject.transform(), "Hit Area", kit::Place::fill(), engine::Color(0, 0, 0, 0),
             true);
  engine::SceneObject& content =
      kit::rect(viewObject.transform(), "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 100}});
  auto* contentRect = content.getComponent<engine::widgets::RectTransform>();
  view.content = contentRect;
  view.spacing = 24;
  view.paddingTop = 10;
  view.paddingBottom = 40;

  const GameFlow* flow = GameFlow::current();
  const auto* list = flow ? flow->levels() : nullptr;
  // A list exists only if there is a flow, so past this check `flow` can be used without a test of
  // its own.
  if (!list) {
    kit::label(content.transform(), "Empty", "No levels", 64, kit::Place::row(0, 120));
    return;
  }
  // Every child added below must add its own height plus one spacing here, or the content's height
  // no longer matches what it holds. A single chapter of 4 levels gives 50 for the padding, 134
  // for the heading and 2 * 274 for the rows, 732 in all.
  float total = view.paddingTop + view.paddingBottom;
  // Runs on across chapters, unlike `first` and `i`, which restart in each: after a chapter of 4
  // levels, the next one's first tile is number 5.
  int number = 1;
  for (std::size_t c = 0; c < list->chapters().size(); ++c) {
    const auto& chapter = list->chapters()[c];
    kit::label(content.transform(), "Chapter " + std::to_string(c + 1), chapter.name, 64,
               kit::Place::row(0, 110, 0), kit::kGold, engine::widgets::TextAlignment::Left);
    total += 110 + view.spacing;
    const int count = static_cast<int>(chapter.levels.size());
    for (int first = 0; first < count; first += kPerRow) {
      engine::SceneObject& row =
          kit::rect(content.transform(), "Row", kit::Place::row(0, kTileHeight, 0));
      total += kTileHeight + view.spacing;
      for (int i = first; i < std::min(count, first + kPerRow); ++i, ++number) {
        const LevelState state = stateOf(number);
        // The tile's left edge as a fraction of the row: 0, 1/3 or 2/3. A lone tile in the last
        // row therefore stays at the left, one column wide.
        const float x = static_cast<float>(i - first) / kPerRow;
        const engine::Color fill = state == LevelState::Won    ? kit::kWon
                                   : state == LevelState::Next ? kit::kAction
                                                               : kit::kPanel;
        // The click comes long after the loop has moved on, so the handler carries its own copy of
        // the number.
        const int n = number;
        auto& tile = kit::button(
            row.transform(), "Level " + std::to_string(n), std::to_string(n),
            {{x, 0}, {x + 1.f / kPerRow, 1}, {0.5f, 0.5f}, {}, {-24, 0}}, fill,
            [n] {
              if (GameFlow* f = GameFlow::current()) f->PlayLevel(n);
            },
            96);
        if (auto* caption = kit::captionOf(tile)) {
          // A won level shows its best stars (the ones still to earn dimmed).
          const std::string mark = state == LevelState::Won
                                       ? UIManager::starsText(flow->levelStars(n))
                                   : state == LevelState::Next ? "play"
                                                               : "locked";
          // The number keeps the full size, with the title and the mark on two lines below it at
          // 45%.
          caption->setText(std::to_string(n) + "<size=45%>\n" + list->titleOf(n) + "\n" + mark);
          if (state == LevelState::Locked) caption->color = kit::kMuted;
        }
        tile.setInteractable(state != LevelState::Locked);
        // Appended once per number and in rising order, locked tiles included, because
        // levelButton() finds a level by its position.
        levels_.emplace_back(&tile);
      }
    }
    // Needs both a chat in the chapter and a flow that reports it as played. The flow is asked
    // with the index from 0, while the button's name counts from 1.
    if (!chapter.chat.empty() && flow->chatPlayed(static_cast<int>(c))) {
      const int chapterIndex = static_cast<int>(c);
      kit::button(
          content.transform(), "Chat " + std::to_string(c + 1), "Replay the chat",
          kit::Place::row(0, 120, 0), kit::kQuiet,
          [chapterIndex] {
            if (GameFlow* f = GameFlow::current()) f->ReplayChat(chapterIndex);
          },
          56);
      total += 120 + view.spacing;
    }
  }
  // Appears once every listed level is won and there is a pool to draw from. With 20 levels, all
  // won, it offers level 21; the button is not put in `levels_`, so levelButton(21) gives null.
  if (flow->levelsWon() >= list->levelCount() && !list->randomPool().empty()) {
    const int n = flow->levelsWon() + 1;
    kit::button(
        content.transform(), "Endless", "Endless: level " + std::to_string(n),
        kit::Place::row(0, 140, 0), kit::kAction,
        [n] {
          if (GameFlow* f = GameFlow::current()) f->PlayLevel(n);
        },
        60);
    total += 140 + view.spacing;
  }
  // Set last, when all heights are summed; it replaces the provisional 100 the content was created
  // with.
  contentRect->sizeDelta.y = total;
}

}  // namespace project::ui
