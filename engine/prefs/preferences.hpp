/// The application's two preference stores, over one database file in the data folder.
#pragma once

#include <memory>
#include <string>

#include "engine/core/subsystem.hpp"
#include "engine/prefs/obscured_preference_store.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/prefs/prefs_database.hpp"

namespace engine {

/// Created on first use through `app.subsystem<Preferences>()`. The data folder is
/// `ApplicationConfig::dataDir` (`--data-dir`) or, when that is empty, the user's data folder that
/// the platform gives (`ApplicationConfig::userDataFolder`); with neither, nothing is saved.
/// Tests give a temporary `dataDir`.
class Preferences final : public Subsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Preferences;
  explicit Preferences(Application& app);
  ~Preferences() override;

  /// The folder holding prefs.sqlite and prefs.key (empty when none could be had).
  const std::string& dataDir() const { return dataDir_; }
  PreferenceStore& store() { return *plain_; }
  ObscuredPreferenceStore& obscuredStore() { return *obscured_; }
  PrefsDatabase& database() { return *database_; }
  /// True when nothing this run changes will be kept: the database lives in memory, or the
  /// obscured store is read-only. The game says so to the player.
  bool isReadOnly() const { return !database_->persistent() || obscured_->isReadOnly(); }

  /// Sent away, the app may be killed without another word: everything goes into the file.
  void onBackground(bool away) override;

 private:
  std::string dataDir_;
  std::unique_ptr<PrefsDatabase> database_;
  std::unique_ptr<PreferenceStore> plain_;
  std::unique_ptr<ObscuredPreferenceStore> obscured_;
};

}  // namespace engine
