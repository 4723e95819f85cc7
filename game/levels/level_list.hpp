/// The game's levels in order, grouped in chapters, and the pool drawn from after the last one.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/reflect_fwd.hpp"

namespace project::level_management {

/// Levels are numbered from 1 across the chapters in order; a number past the last level is a
/// level of the random pool. Only the scenes named here are levels: the home screen, the map,
/// chats and the shop never count, so progress, captions and reports count levels only.
class LevelList final : public engine::Asset {
 public:
  struct Chapter {
    static void reflect(engine::TypeInfo<Chapter>& t);
    std::string name;
    std::vector<std::string> levels;  ///< scene names, in order
    std::vector<std::string> titles;  ///< shown on the map and in the HUD; may be shorter
    std::string chat;                 ///< the chat scene played after the chapter's last level
  };

  static void reflect(engine::TypeInfo<LevelList>& t);
  void onLoad() override;

  const std::vector<Chapter>& chapters() const { return chapters_; }
  const std::vector<std::string>& randomPool() const { return randomPool_; }
  /// Every ordered level, chapter after chapter.
  const std::vector<std::string>& orderedLevels() const { return ordered_; }
  int levelCount() const { return static_cast<int>(ordered_.size()); }

  /// The scene of ordered level `number`; empty past the list or below 1.
  std::string sceneOf(int number) const;
  /// The number of `scene` in the ordered list (its first place), or 0.
  int numberOf(const std::string& scene) const;
  /// Whether `scene` is an ordered level or in the random pool.
  bool isLevel(const std::string& scene) const;
  /// The chapter (from 0) of ordered level `number`, or -1 past the list.
  int chapterOf(int number) const;
  /// The first level number of chapter `chapter`.
  int firstOfChapter(int chapter) const;
  /// The chat after level `number` when it ends its chapter, else empty.
  std::string chatAfter(int number) const;
  /// The level's title ("Level 3" when none is authored).
  std::string titleOf(int number) const;

 private:
  std::vector<Chapter> chapters_;
  std::vector<std::string> randomPool_;
  std::vector<std::string> ordered_;
};

}  // namespace project::level_management
