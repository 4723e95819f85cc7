/*
 * Flattens the chapters into one list on load and answers questions about level numbers and scene
 * names from it. Numbers start at 1 while the vectors start at 0, so lookups shift by one. The
 * chapter methods count through the chapters instead, which gives the same order.
 */
#include "game/levels/level_list.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace project::level_management {

void LevelList::onLoad() {
  // Starting empty keeps a repeated load from appending the levels twice.
  ordered_.clear();
  for (const Chapter& c : chapters_) {
    if (c.levels.empty()) engine::Log::error(path() + ": chapter \"" + c.name + "\" has no levels");
    ordered_.insert(ordered_.end(), c.levels.begin(), c.levels.end());
  }
  if (randomPool_.empty() && !ordered_.empty())
    engine::Log::error(path() + ": randomPool is empty; after the last level the map ends");
}

std::string LevelList::sceneOf(int number) const {
  if (number < 1 || number > levelCount()) return {};
  return ordered_[static_cast<std::size_t>(number - 1)];
}

int LevelList::numberOf(const std::string& scene) const {
  auto it = std::find(ordered_.begin(), ordered_.end(), scene);
  return it == ordered_.end() ? 0 : static_cast<int>(it - ordered_.begin()) + 1;
}

bool LevelList::isLevel(const std::string& scene) const {
  return numberOf(scene) > 0 ||
         std::find(randomPool_.begin(), randomPool_.end(), scene) != randomPool_.end();
}

// With chapters of 3 and 2 levels, number 4 fails 4 < 1 + 3, first becomes 4, and 4 < 6 gives
// chapter 1. A chapter without levels can never match.
int LevelList::chapterOf(int number) const {
  if (number < 1) return -1;
  int first = 1;
  for (std::size_t i = 0; i < chapters_.size(); ++i) {
    const int count = static_cast<int>(chapters_[i].levels.size());
    if (number < first + count) return static_cast<int>(i);
    first += count;
  }
  return -1;
}

int LevelList::firstOfChapter(int chapter) const {
  int first = 1;
  for (int i = 0; i < chapter && i < static_cast<int>(chapters_.size()); ++i)
    first += static_cast<int>(chapters_[static_cast<std::size_t>(i)].levels.size());
  return first;
}

std::string LevelList::chatAfter(int number) const {
  const int c = chapterOf(number);
  if (c < 0) return {};
  const Chapter& chapter = chapters_[static_cast<std::size_t>(c)];
  // In that example chapter 1 starts at 4 and ends at 4 + 2 - 1 = 5, so only level 5 returns its
  // chat.
  const int last = firstOfChapter(c) + static_cast<int>(chapter.levels.size()) - 1;
  return number == last ? chapter.chat : std::string();
}

std::string LevelList::titleOf(int number) const {
  const int c = chapterOf(number);
  if (c >= 0) {
    const Chapter& chapter = chapters_[static_cast<std::size_t>(c)];
    const auto i = static_cast<std::size_t>(number - firstOfChapter(c));
    if (i < chapter.titles.size() && !chapter.titles[i].empty()) return chapter.titles[i];
  }
  return "Level " + std::to_string(number);
}

}  // namespace project::level_management
