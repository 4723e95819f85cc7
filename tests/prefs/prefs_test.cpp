// The preference stores: values by key across restarts, durability against a killed process,
// sealed entries that detect tampering, damaged files moved aside, and refused keys.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/obscured_preference_store.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/prefs/prefs_database.hpp"
#include "engine/prefs/prefs_key.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::ObscuredPreferenceStore;
using engine::PreferenceStore;
using engine::PrefsDatabase;
using engine::PrefsKey;

// Drives the plain and the obscured preference store through simulated runs of the game over one
// SQLite file. A GameRun opens the stores and closes them at the end of its scope, so a second one
// on the same folder stands for a restart. Between runs the tests edit the database through
// RawFile, damage or replace the key file, or change the key's environment setting. The Prefs
// fixture gives each test a folder, starts it without a key setting and captures the log, whose
// error lines many tests count.
constexpr const char* kHexKeyA = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
// Differs from kHexKeyA in its first byte only, so even a nearly equal key must count as another
// one.
constexpr const char* kHexKeyB = "ff0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// Both stores over one folder, opened as a run of the game opens them.
struct GameRun {
  // A database that could not be opened on disk gives the obscured store an empty folder name
  // instead of `dir`.
  explicit GameRun(const std::string& dir)
      : db(dir), plain(db), obscured(db, db.persistent() ? dir : std::string()) {}
  // Must stay ahead of the stores: members are built in this order and destroyed in reverse, so
  // the database exists before the stores that use it and outlives them.
  PrefsDatabase db;
  PreferenceStore plain;
  ObscuredPreferenceStore obscured;
};

// Runs SQL on the file behind the game's back (a player editing it, a test looking at it).
struct RawFile {
  explicit RawFile(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~RawFile() { sqlite3_close(db); }
  void exec(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
  }
  // Gives -1 when the query yields no row, as when it fails to prepare, so a failure cannot pass
  // for a count of 0.
  std::int64_t count(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    std::int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
  }
  std::string text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    std::string out;
    // The column is NULL when group_concat has no rows to join; the result then stays empty, as a
    // null pointer must not go into a string.
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
  }
  // Every obscured entry as it sits in the file.
  std::string sealedEntries() {
    // Hex makes the binary values printable, and sorting by key lets two snapshots be compared as
    // plain strings.
    return text(
        "SELECT group_concat(hex(key) || '=' || hex(value), ',') FROM "
        "(SELECT key, value FROM obscured_prefs ORDER BY key)");
  }
  // Flips one bit of an obscured entry, the way a hex editor would.
  void flipBit(const std::string& key, int offset) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM obscured_prefs WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // On a failed ASSERT this function returns but its caller goes on, with the failure recorded.
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(s, 0));
    // The blob belongs to the statement and is gone once that is finalized, so it is copied first.
    std::vector<unsigned char> blob(data, data + sqlite3_column_bytes(s, 0));
    sqlite3_finalize(s);
    ASSERT_LT(offset, static_cast<int>(blob.size()));
    // Only the lowest bit changes and the length stays the same, so the damage shows in the
    // content alone.
    blob[offset] ^= 1;
    sqlite3_prepare_v2(db, "UPDATE obscured_prefs SET value = ?2 WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes when they are bound.
    sqlite3_bind_blob(s, 2, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
  }
  sqlite3* db = nullptr;
};

// Prepares each test: a folder of its own, a captured and silent log, and no key in the
// environment, so that the key file is used unless a test sets a key. TearDown also runs after a
// failed ASSERT, so the caller's key setting comes back either way.
class Prefs : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    // The value is copied before unsetenv, since the pointer from getenv need not stay valid after
    // it.
    if (const char* key = std::getenv(PrefsKey::kEnvironmentSetting)) savedKey_ = key;
    unsetenv(PrefsKey::kEnvironmentSetting);
  }
  void TearDown() override {
    if (savedKey_)
      setenv(PrefsKey::kEnvironmentSetting, savedKey_->c_str(), 1);
    else
      unsetenv(PrefsKey::kEnvironmentSetting);
    engine::Log::setEcho(true);
  }
  std::string file() const { return dir + "/prefs.sqlite"; }
  // Finds the files moved aside for `stem` by their prefix. A write-ahead log moved along with its
  // database matches too and counts as a second file.
  std::vector<fs::path> asideFiles(const std::string& stem) const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with(stem + ".corrupt-")) out.push_back(e.path());
    return out;
  }

  // Must be declared before `dir`, which is initialised from it.
  const testsupport::TempDir folder_{"prefs"};
  const std::string dir = folder_.string();
  engine::LogCapture log;

 private:
  // Empty when the variable was not set at all, which differs from being set to an empty text:
  // TearDown unsets it in the first case and restores it in the second.
  std::optional<std::string> savedKey_;
};

// --- Values by key, across a restart ------------------------------------------------------------

TEST_F(Prefs, PlainIntegersSurviveARestart) {
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"PREFS_SOUND", 1},
      {"PREFS_MUSIC", -1},
      {"zero", 0},
      {"max", std::numeric_limits<std::int32_t>::max()},
      {"min", std::numeric_limits<std::int32_t>::min()},
      {"", 7},  // the empty key is a key like any other
      {"ключ \u2603", 42},
  };
  {
    GameRun run(dir);
    for (const auto& [key, value] : cases) {
      EXPECT_FALSE(run.plain.hasKey(key));
      // 99 is not among the stored values, so getting it back can only mean that the default was
      // used.
      EXPECT_EQ(run.plain.getInt(key, 99), 99);
      EXPECT_TRUE(run.plain.setInt(key, value));
      EXPECT_EQ(run.plain.getInt(key, 99), value);
    }
    // The table still says 1 for this key; the check after the restart expects 5 instead.
    EXPECT_TRUE(run.plain.setInt("PREFS_SOUND", 5));  // overwrite
  }
  GameRun again(dir);
  for (const auto& [key, value] : cases) {
    EXPECT_TRUE(again.plain.hasKey(key)) << key;
    EXPECT_EQ(again.plain.getInt(key), key == "PREFS_SOUND" ? 5 : value) << key;
  }
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(Prefs, ObscuredValuesOfEveryKindSurviveARestart) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  {
    GameRun run(dir);
    EXPECT_TRUE(run.obscured.setInt("coins", -1234567));
    EXPECT_TRUE(run.obscured.setFloat("volume", 0.25f));
    EXPECT_TRUE(run.obscured.setFloat("nan", nan));
    EXPECT_TRUE(run.obscured.setFloat("negzero", -0.0f));
    EXPECT_TRUE(run.obscured.setBool("unlocked", true));
    EXPECT_TRUE(run.obscured.setBool("seen", false));
    // The length is given because a plain literal would end at the NUL: a, NUL, b, space and the
    // two UTF-8 bytes of the accented letter make 6.
    EXPECT_TRUE(run.obscured.setString("name", std::string("a\0b \u00e9", 6)));
    EXPECT_TRUE(run.obscured.setString("empty", ""));
  }
  GameRun again(dir);
  EXPECT_EQ(again.obscured.getInt("coins"), -1234567);
  EXPECT_EQ(again.obscured.getFloat("volume"), 0.25f);
  // NaN is unequal even to itself, so it cannot be compared with what was stored.
  EXPECT_TRUE(std::isnan(again.obscured.getFloat("nan")));
  // -0.0 equals 0.0, so only the sign bit shows that it survived. The default of 1 is positive,
  // which makes a missing entry fail here.
  EXPECT_TRUE(std::signbit(again.obscured.getFloat("negzero", 1)));
  EXPECT_TRUE(again.obscured.getBool("unlocked"));
  // The default is the opposite of the stored value, so a lost entry would show.
  EXPECT_FALSE(again.obscured.getBool("seen", true));
  EXPECT_EQ(again.obscured.getString("name"), std::string("a\0b \u00e9", 6));
  EXPECT_TRUE(again.obscured.hasKey("empty"));
  // A stored empty string is a value, not an absence, so the default must not appear.
  EXPECT_EQ(again.obscured.getString("empty", "default"), "");
  // An entry keeps its kind: read as another kind it gives the default, but it is there.
  EXPECT_EQ(again.obscured.getInt("volume", 3), 3);
  EXPECT_EQ(again.obscured.getString("coins", "x"), "x");
  EXPECT_TRUE(again.obscured.hasKey("volume"));
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(Prefs, DeletingOneOrAllTouchesOnlyThatStore) {
  {
    GameRun run(dir);
    run.plain.setInt("shared", 1);
    run.plain.setInt("plain_only", 2);
    run.obscured.setInt("shared", 3);
    run.obscured.setInt("obscured_only", 4);
    EXPECT_TRUE(run.plain.deleteKey("plain_only"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(run.plain.deleteKey("never_there"));
    EXPECT_FALSE(run.plain.hasKey("plain_only"));
    EXPECT_EQ(run.obscured.getInt("shared"), 3);  // same name, other store
    EXPECT_TRUE(run.obscured.deleteAll());
    EXPECT_FALSE(run.obscured.hasKey("obscured_only"));
    EXPECT_EQ(run.plain.getInt("shared"), 1);
  }
  GameRun again(dir);
  EXPECT_FALSE(again.plain.hasKey("plain_only"));
  EXPECT_EQ(again.plain.getInt("shared"), 1);
  EXPECT_FALSE(again.obscured.hasKey("shared"));
  EXPECT_TRUE(again.plain.deleteAll());
  EXPECT_FALSE(again.plain.hasKey("shared"));
}

// --- Durability --------------------------------------------------------------------------------

TEST_F(Prefs, AWriteSurvivesAProcessKilledRightAfterIt) {
  // The parent has opened no database yet: an SQLite connection must not be carried across a fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    GameRun run(dir);
    const bool ok = run.plain.setInt("level", 12) && run.obscured.setInt("coins", 345) &&
                    run.obscured.setString("skin", "ninja") && run.plain.deleteKey("gone");
    // _exit skips destructors and exit handlers, so the child never runs the test framework's own
    // ending. Code 1 tells the parent that a write was refused.
    if (!ok) _exit(1);
    // No destructor, no close, no checkpoint: the process dies with the connection open.
    kill(getpid(), SIGKILL);
    // Reached only if the signal did not end the process; the parent then sees an ordinary exit
    // and fails.
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Death by signal shows that the writes all reported success first, since a failed one makes the
  // child exit normally.
  ASSERT_TRUE(WIFSIGNALED(status))
      << "the child failed a write (exit " << WEXITSTATUS(status) << ")";
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  GameRun again(dir);
  EXPECT_EQ(again.plain.getInt("level"), 12);
  EXPECT_EQ(again.obscured.getInt("coins"), 345);
  EXPECT_EQ(again.obscured.getString("skin"), "ninja");
  EXPECT_TRUE(log.errors().empty());
}

// --- Sealed entries ----------------------------------------------------------------------------

TEST_F(Prefs, AnEditedObscuredValueReadsAbsentIsReportedOnceAndIsKept) {
  {
    GameRun run(dir);
    run.obscured.setInt("coins", 10);
    run.obscured.setInt("gems", 5);
  }
  {
    RawFile raw(file());
    raw.flipBit("coins", 30);  // inside the ciphertext
  }
  {
    GameRun run(dir);
    EXPECT_FALSE(run.obscured.hasKey("coins"));
    EXPECT_EQ(run.obscured.getInt("coins", -1), -1);
    // Read again on purpose: together with hasKey this is the third look at the damaged entry, and
    // still one error line is expected.
    EXPECT_EQ(run.obscured.getInt("coins", -1), -1);
    EXPECT_EQ(run.obscured.getInt("gems"), 5);
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("prefs.sqlite"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"coins\""), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("gems"), std::string::npos) << errors[0];
  }
  RawFile raw(file());
  // Reading absent must not mean deleted: the row is still in the file.
  EXPECT_EQ(raw.count("SELECT count(*) FROM obscured_prefs WHERE key = 'coins'"), 1);
}

TEST_F(Prefs, AValueCopiedUnderAnotherKeyFailsItsCheck) {
  {
    GameRun run(dir);
    run.obscured.setInt("coins", 5);
    run.obscured.setInt("best_coins", 999999);
  }
  {
    RawFile raw(file());
    // The copied value is undamaged, so only a seal that also covers the key's name can reject it.
    raw.exec(
        "UPDATE obscured_prefs SET value = (SELECT value FROM obscured_prefs WHERE key = "
        "'best_coins') WHERE key = 'coins'");
  }
  GameRun run(dir);
  EXPECT_FALSE(run.obscured.hasKey("coins"));
  // The source of the copy still sits under its own key and stays valid.
  EXPECT_EQ(run.obscured.getInt("best_coins"), 999999);
  // A write replaces the rejected entry.
  EXPECT_TRUE(run.obscured.setInt("coins", 6));
  EXPECT_EQ(run.obscured.getInt("coins"), 6);
}

TEST_F(Prefs, EntriesSealedWithAnotherKeyReadAbsentUntilThatKeyIsBack) {
  setenv(PrefsKey::kEnvironmentSetting, kHexKeyA, 1);
  {
    GameRun run(dir);
    run.obscured.setInt("coins", 77);
    run.obscured.setBool("unlocked", true);
  }
  // A different but well-formed key: the entries are intact and merely cannot be opened with it.
  setenv(PrefsKey::kEnvironmentSetting, kHexKeyB, 1);
  {
    GameRun run(dir);
    EXPECT_FALSE(run.obscured.hasKey("coins"));
    EXPECT_FALSE(run.obscured.getBool("unlocked"));
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);  // one line for every entry that failed
    EXPECT_NE(errors[0].find("2 obscured entries"), std::string::npos) << errors[0];
  }
  setenv(PrefsKey::kEnvironmentSetting, kHexKeyA, 1);
  // Reading 77 again also shows that the run with the other key did not overwrite or drop the
  // entry.
  GameRun run(dir);
  EXPECT_EQ(run.obscured.getInt("coins"), 77);
  EXPECT_FALSE(fs::exists(dir + "/prefs.key"));  // the setting needs no key file
}

TEST_F(Prefs, TheKeyFileIsOwnerOnlyAndKeptAcrossRuns) {
  {
    GameRun run(dir);
    run.obscured.setInt("coins", 3);
  }
  struct stat st {};
  ASSERT_EQ(stat((dir + "/prefs.key").c_str(), &st), 0);
  // The mask removes the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  GameRun again(dir);
  EXPECT_EQ(again.obscured.getInt("coins"), 3);
  // No temporary file is left beside it.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(Prefs, AMalformedKeySettingIsReportedWithoutItsValueAndTheKeyFileIsUsed) {
  {
    // Makes a key file and seals an entry with it, so that reading 8 below proves which key was
    // used.
    GameRun run(dir);
    run.obscured.setInt("coins", 8);
  }
  // The three are too short, the right length but not hex at the start, and one byte too long.
  for (const char* bad :
       {"0102", "zz0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
        "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f00"}) {
    // The capture spans the whole test, so it is cleared for each value to count only that run's
    // errors.
    log.clear();
    setenv(PrefsKey::kEnvironmentSetting, bad, 1);
    GameRun run(dir);
    EXPECT_EQ(run.obscured.getInt("coins"), 8) << bad;
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u) << bad;
    EXPECT_NE(errors[0].find("SLASH_PREFS_KEY"), std::string::npos);
    // The error may name the variable but must not contain its value, which would leak a key into
    // the log.
    EXPECT_EQ(errors[0].find(bad), std::string::npos) << "the secret was logged: " << errors[0];
  }
}

TEST_F(Prefs, ADamagedKeyFileWithNothingSealedIsMovedAsideAndReplaced) {
  {
    GameRun run(dir);
    run.obscured.setInt("coins", 8);
    run.obscured.deleteAll();  // nothing sealed is left to lose
  }
  // The stream is a temporary, so the five bytes are written and the file is closed before the
  // next run opens it.
  std::ofstream(dir + "/prefs.key", std::ios::trunc) << "short";
  {
    GameRun run(dir);
    // The "cut short" case of the read-only test damages the key in a similar way, but there
    // entries are still sealed with it and the store must refuse to write. With nothing sealed, a
    // new key costs nothing.
    EXPECT_FALSE(run.obscured.isReadOnly());
    EXPECT_EQ(asideFiles("prefs.key").size(), 1u);
    EXPECT_EQ(fs::file_size(dir + "/prefs.key"), 32u);
    EXPECT_TRUE(log.contains("prefs.key"));
    run.obscured.setInt("coins", 9);
  }
  GameRun again(dir);
  EXPECT_EQ(again.obscured.getInt("coins"), 9);
}

// What a key file is, for telling whether a run changed it.
std::string describe(const fs::path& path) {
  // symlink_status looks at the link itself. Following it would fail on the loop that one of the
  // cases makes.
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  const auto perms = std::to_string(static_cast<int>(st.permissions() & fs::perms::mask));
  switch (st.type()) {
    case fs::file_type::not_found:
      return "missing";
    case fs::file_type::symlink:
      return "link to " + fs::read_symlink(path, ec).string();
    case fs::file_type::directory:
      return "folder " + perms;
    case fs::file_type::regular: {
      std::ifstream in(path, std::ios::binary);
      // For a file that may not be read the content part stays empty, and the permissions alone
      // describe it.
      return "file " + perms + " " + std::string(std::istreambuf_iterator<char>(in), {});
    }
    default:
      return "other";
  }
}

void writeKeyFile(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  // Clears whatever a case left there first: a stream would follow a link, and could not open a
  // folder or a file without permissions.
  fs::remove_all(path, ec);
  std::ofstream(path, std::ios::binary) << bytes;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Prefs, WithoutItsKeyTheObscuredStoreLeavesTheSealedEntriesAlone) {
  // One way to lose the key. `damage` gets the path of the key file, although the last case
  // ignores it and sets the environment instead.
  struct Case {
    const char* name;
    std::function<void(const fs::path& key)> damage;
    const char* reason;  // in the error line and in readOnlyReason()
  };
  // The link names itself, so resolving it never ends. The 32 letters have the right size for a
  // key, so nothing about the file is wrong and only the entries it cannot open give it away.
  const std::vector<Case> cases = {
      {"a symlink loop",
       [](const fs::path& key) {
         fs::remove(key);
         fs::create_symlink(key.filename(), key);
       },
       "cannot read the key file"},
      {"a folder in its place",
       [](const fs::path& key) {
         fs::remove(key);
         fs::create_directory(key);
       },
       "not a regular file"},
      {"no permission", [](const fs::path& key) { fs::permissions(key, fs::perms::none); },
       "Permission denied"},
      {"missing", [](const fs::path& key) { fs::remove(key); }, "the key file is missing"},
      {"cut short", [](const fs::path& key) { writeKeyFile(key, "0123456789"); }, "damaged"},
      {"another key", [](const fs::path& key) { writeKeyFile(key, std::string(32, 'k')); },
       "with this key"},
      {"another key from the setting",
       [](const fs::path&) { setenv(PrefsKey::kEnvironmentSetting, kHexKeyB, 1); },
       "with this key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Root reads any file whatever its permissions.
    if (std::string(c.name) == "no permission" && geteuid() == 0) continue;
    // The cases share the fixture's folder, so each one starts from an empty one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path key = dir + "/prefs.key";
    {
      GameRun run(dir);
      run.obscured.setInt("coins", 77);
      run.obscured.setString("skin", "ninja");
    }
    // The good key is read before the damage, to be put back at the end of the case.
    std::ifstream in(key, std::ios::binary);
    const std::string keyBytes(std::istreambuf_iterator<char>(in), {});
    in.close();
    ASSERT_EQ(keyBytes.size(), 32u);
    // The RawFile is a temporary, so its connection is closed again before the next run opens the
    // database.
    auto sealed = [&] { return RawFile(file()).sealedEntries(); };
    const std::string before = sealed();
    // Without this, an empty snapshot before and after would match and prove nothing.
    ASSERT_FALSE(before.empty());

    c.damage(key);
    // Taken after the damage: the run must leave the broken key file exactly as it found it.
    const std::string damaged = describe(key);
    log.clear();
    {
      GameRun run(dir);
      EXPECT_TRUE(run.obscured.isReadOnly());
      EXPECT_NE(run.obscured.readOnlyReason().find(c.reason), std::string::npos)
          << run.obscured.readOnlyReason();
      const auto errors = log.errors();
      // One line for the whole store, not one for each of the two entries.
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find("left untouched"), std::string::npos) << errors[0];

      // The run plays on in memory: what it writes it reads back.
      EXPECT_FALSE(run.obscured.hasKey("coins"));
      // Accepted although the store is read-only: the write stays in memory, and the snapshot
      // taken after the run shows that the file did not change.
      EXPECT_TRUE(run.obscured.setInt("coins", 5));
      EXPECT_EQ(run.obscured.getInt("coins"), 5);
      EXPECT_TRUE(run.obscured.setString("skin", "pirate"));
      EXPECT_TRUE(run.obscured.deleteKey("skin"));
      EXPECT_FALSE(run.obscured.hasKey("skin"));
      EXPECT_TRUE(run.obscured.deleteAll());
      EXPECT_FALSE(run.obscured.hasKey("coins"));
      EXPECT_TRUE(run.obscured.setBool("unlocked", true));
      EXPECT_TRUE(run.obscured.getBool("unlocked"));
      EXPECT_TRUE(run.plain.setInt("level", 3));  // the plain store is not concerned
      // Still the single line from opening: writes and deletes in memory add no further errors.
      EXPECT_EQ(log.errors().size(), 1u);
    }
    EXPECT_EQ(sealed(), before);
    EXPECT_EQ(describe(key), damaged);
    // A key that still has sealed entries must not be moved or replaced, as that would make them
    // unreadable for good.
    EXPECT_TRUE(asideFiles("prefs.key").empty());

    // Once the key is back, so is everything it sealed.
    unsetenv(PrefsKey::kEnvironmentSetting);
    writeKeyFile(key, keyBytes);
    log.clear();
    GameRun again(dir);
    EXPECT_FALSE(again.obscured.isReadOnly());
    EXPECT_EQ(again.obscured.getInt("coins"), 77);
    EXPECT_EQ(again.obscured.getString("skin"), "ninja");
    // This value was written while the store was read-only, so it must have ended with that run.
    EXPECT_FALSE(again.obscured.hasKey("unlocked"));
    EXPECT_EQ(again.plain.getInt("level"), 3);
    EXPECT_TRUE(log.errors().empty());
  }
}

TEST_F(Prefs, EveryEntryEditedStillLeavesTheRightKeyWritable) {
  {
    // The only entry, so that editing it leaves none that passes its check.
    GameRun run(dir);
    run.obscured.setInt("coins", 10);
  }
  {
    RawFile raw(file());
    raw.flipBit("coins", 30);
  }
  {
    GameRun run(dir);
    // All the entries fail here, as they do with a wrong key, yet the key is right. The store must
    // tell the two apart, or one edit would lock it for good.
    EXPECT_FALSE(run.obscured.isReadOnly());
    EXPECT_FALSE(run.obscured.hasKey("coins"));
    EXPECT_TRUE(log.contains("fails its check"));
    EXPECT_TRUE(run.obscured.setInt("coins", 11));
  }
  GameRun again(dir);
  EXPECT_EQ(again.obscured.getInt("coins"), 11);
}

// --- Damaged databases -------------------------------------------------------------------------

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Prefs, AnUnreadableFileIsMovedAsideKeptAndAFreshOneStarted) {
  // `contents` replaces the whole database file before the run starts.
  struct Case {
    const char* name;
    std::string contents;
    std::string wal;  // a write-ahead log beside it, when not empty
  };
  // SQLite itself takes an empty file for a new database, but here it has to be reported and moved
  // like the others. The last text is given with its length because it contains NULs: 15
  // characters, NUL, 0x10, NUL and the literal's own ending NUL make 19 bytes, far short of the
  // 100-byte SQLite header.
  const std::vector<Case> cases = {
      {"not SQLite", "this is not a database, just a player's notes\n", ""},
      {"empty", "", ""},
      {"empty, with a log beside it", "", "frames of the last writes"},
      {"cut inside the header", std::string("SQLite format 3\0\x10\0", 19), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      GameRun run(dir);  // the key of an earlier run, which sealed nothing that is left
    }
    fs::remove(file());
    std::ofstream(file(), std::ios::binary) << c.contents;
    if (!c.wal.empty()) std::ofstream(file() + "-wal", std::ios::binary) << c.wal;
    log.clear();
    {
      GameRun run(dir);
      const auto errors = log.errors();
      ASSERT_EQ(errors.size(), 1u);
      // The error must give the full path, so that the player can find the file.
      EXPECT_NE(errors[0].find(file()), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find("moved it to"), std::string::npos) << errors[0];
      EXPECT_TRUE(run.db.persistent());
      // The key file is left from the earlier run, but no sealed entry depends on it, so the store
      // stays writable.
      EXPECT_FALSE(run.obscured.isReadOnly());
      EXPECT_TRUE(run.plain.setInt("level", 2));
      EXPECT_TRUE(run.obscured.setInt("coins", 3));
    }
    // Kept as it was, under a name that says why and when.
    std::vector<fs::path> aside = asideFiles("prefs.sqlite");
    // The log's name is the database's name plus "-wal", and a prefix sorts first, so aside[0] is
    // the database.
    std::sort(aside.begin(), aside.end());
    ASSERT_EQ(aside.size(), c.wal.empty() ? 1u : 2u);
    EXPECT_EQ(readAll(aside[0]), c.contents);
    if (!c.wal.empty()) {
      // Both carry the same name up to the suffix, so SQLite can still pair them if someone
      // recovers the file.
      EXPECT_EQ(aside[1].string(), aside[0].string() + "-wal");
      EXPECT_EQ(readAll(aside[1]), c.wal);
    }

    log.clear();
    // The values must come from the fresh database; a second move or report would show in the log.
    GameRun again(dir);
    EXPECT_EQ(again.plain.getInt("level"), 2);
    EXPECT_EQ(again.obscured.getInt("coins"), 3);
    EXPECT_TRUE(log.errors().empty());
  }
}

TEST_F(Prefs, ASqliteFileWithDamagedPagesIsMovedAside) {
  {
    GameRun run(dir);
    // 400 rows make the file large enough to have the three pages that the check below asks for.
    for (int i = 0; i < 400; ++i) run.plain.setInt("key_" + std::to_string(i), i);
  }
  {
    // Scribble over the whole second page (the first is the schema), header and all.
    ASSERT_GE(fs::file_size(file()), 3 * 4096u);
    // Opened for reading and writing so that it is not truncated: the other pages stay as they
    // were.
    std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
    // Pages are 4096 bytes here, so the second one begins at this offset.
    f.seekp(4096);
    for (int i = 0; i < 4096; ++i) f.put(static_cast<char>(0xA5));
  }
  GameRun run(dir);
  EXPECT_EQ(asideFiles("prefs.sqlite").size(), 1u);
  // The move is for the whole file, so entries on undamaged pages are gone from the new one too.
  EXPECT_FALSE(run.plain.hasKey("key_1"));
  EXPECT_TRUE(run.plain.setInt("key_1", 1));
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(Prefs, AFolderThatCannotHoldTheFileKeepsTheGameGoingInMemory) {
  const std::string blocked = dir + "/not_a_folder";
  // A regular file where a folder is needed fails for every user, root included, unlike a folder
  // without permissions.
  std::ofstream(blocked) << "x";
  GameRun run(blocked);
  EXPECT_FALSE(run.db.persistent());
  EXPECT_TRUE(run.plain.setInt("level", 4));
  EXPECT_EQ(run.plain.getInt("level"), 4);
  EXPECT_TRUE(run.obscured.setInt("coins", 4));
  EXPECT_EQ(run.obscured.getInt("coins"), 4);
  EXPECT_GE(log.errors().size(), 1u);
  EXPECT_TRUE(log.contains("not_a_folder"));
}

TEST_F(Prefs, AHandEditedPlainEntryThatIsNoIntegerReadsAbsent) {
  {
    GameRun run(dir);
    run.plain.setInt("good", 1);
  }
  {
    RawFile raw(file());
    // 'lots' is text, and 9999999999 is above the largest 32-bit integer, 2147483647. Both are
    // valid for SQLite, so the store has to check them as it reads.
    raw.exec("INSERT INTO prefs (key, value) VALUES ('text', 'lots'), ('huge', 9999999999)");
  }
  GameRun run(dir);
  EXPECT_EQ(run.plain.getInt("good"), 1);
  EXPECT_FALSE(run.plain.hasKey("text"));
  EXPECT_EQ(run.plain.getInt("huge", -5), -5);
  // One line for each of the two bad entries; the good one adds none.
  EXPECT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(run.plain.deleteKey("text"));  // a rejected entry can still be deleted
  RawFile raw(file());
  EXPECT_EQ(raw.count("SELECT count(*) FROM prefs WHERE key = 'text'"), 0);
}

// --- Keys --------------------------------------------------------------------------------------

TEST_F(Prefs, KeysTooLongOrHoldingNulAreRefusedWithAnErrorLine) {
  GameRun run(dir);
  // Exactly at the limit, which is still allowed; the first refused key is one byte longer.
  const std::string longest(PrefsDatabase::kMaxKeyBytes, 'k');
  EXPECT_TRUE(run.plain.setInt(longest, 1));
  EXPECT_TRUE(run.obscured.setInt(longest, 1));
  EXPECT_TRUE(log.errors().empty());

  // The explicit lengths keep the NULs inside: "PREFS_" is 6 bytes, and the NUL and X make 8.
  const std::vector<std::string> refused = {std::string(PrefsDatabase::kMaxKeyBytes + 1, 'k'),
                                            std::string("PREFS_\0X", 8), std::string(1, '\0')};
  for (const std::string& key : refused) {
    SCOPED_TRACE(key.size());
    log.clear();
    EXPECT_FALSE(run.plain.setInt(key, 1));
    EXPECT_FALSE(run.plain.hasKey(key));
    EXPECT_EQ(run.plain.getInt(key, 6), 6);
    EXPECT_FALSE(run.plain.deleteKey(key));
    EXPECT_FALSE(run.obscured.setString(key, "v"));
    EXPECT_EQ(run.obscured.getString(key, "d"), "d");
    const auto errors = log.errors();
    // One line for each of the six calls above, reads included: a refused key is not silently
    // treated as absent.
    ASSERT_EQ(errors.size(), 6u);
    for (const auto& e : errors) {
      EXPECT_NE(e.find("refused"), std::string::npos) << e;
      EXPECT_LT(e.size(), 300u) << "a refused key must not flood the log";
    }
  }
  // "PREFS_\0X" was not stored as "PREFS_".
  EXPECT_FALSE(run.plain.hasKey("PREFS_"));
  RawFile raw(file());
  // The one row is the longest allowed key; none of the refused ones left anything behind.
  EXPECT_EQ(raw.count("SELECT count(*) FROM prefs"), 1);
}

TEST_F(Prefs, KeysWithQuotesAreDataNotSql) {
  // Pasted into a statement, this would close the value and drop the table. Bound as a parameter
  // it is just a name.
  const std::string sneaky = "x'); DROP TABLE prefs; --";
  {
    GameRun run(dir);
    EXPECT_TRUE(run.plain.setInt(sneaky, 1));
    EXPECT_TRUE(run.obscured.setInt(sneaky, 2));
  }
  GameRun run(dir);
  EXPECT_EQ(run.plain.getInt(sneaky), 1);
  EXPECT_EQ(run.obscured.getInt(sneaky), 2);
}

// --- The application's subsystem ---------------------------------------------------------------

TEST_F(Prefs, TheApplicationsStoresLiveInItsDataFolder) {
  engine::ApplicationConfig config;
  // The folder does not exist yet, so the application has to create it for the file check below to
  // hold.
  config.dataDir = dir + "/save";
  {
    engine::Application app(config);
    auto& prefs = app.subsystem<engine::Preferences>();
    EXPECT_EQ(prefs.dataDir(), config.dataDir);
    prefs.store().setInt("PREFS_MUSIC", -1);
    prefs.obscuredStore().setInt("PREFS_level_index", 3);
  }
  EXPECT_TRUE(fs::exists(config.dataDir + "/prefs.sqlite"));
  engine::Application app(config);
  auto& prefs = app.subsystem<engine::Preferences>();
  EXPECT_EQ(prefs.store().getInt("PREFS_MUSIC"), -1);
  EXPECT_EQ(prefs.obscuredStore().getInt("PREFS_level_index"), 3);
}

TEST_F(Prefs, WithoutADataDirTheStoresUseThePlatformsFolderOrKeepToMemory) {
  // `userDataFolder` returns the folder, or an empty string with the cause in its reference
  // argument. The function itself may be missing, which is not an error: memory is then used
  // without a log line.
  struct Case {
    const char* what;
    std::function<std::string(std::string&)> userDataFolder;
    bool persistent;
    const char* error;  // a part of the one error line, or none
  };
  // Ends with a slash, as the path check after the loop relies on.
  const std::string folder = dir + "/user/";
  const Case cases[] = {
      {"the platform's folder", [&](std::string&) { return folder; }, true, nullptr},
      {"a platform that has none",
       [](std::string& error) {
         error = "no home";
         return std::string();
       },
       false, "cannot find the user's data folder (no home)"},
      {"a program that gives none (a test)", nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    engine::ApplicationConfig config;
    config.userDataFolder = c.userDataFolder;
    engine::Application app(config);
    auto& prefs = app.subsystem<engine::Preferences>();
    EXPECT_EQ(prefs.database().persistent(), c.persistent);
    // Here read-only means that nothing reaches the disk; the write on the next line must succeed
    // all the same.
    EXPECT_EQ(prefs.isReadOnly(), !c.persistent);
    EXPECT_TRUE(prefs.store().setInt("PREFS_MUSIC", 1));
    EXPECT_EQ(log.errors().size(), c.error ? 1u : 0u);
    if (c.error) {
      EXPECT_TRUE(log.contains(c.error));
    }
  }
  // The first case alone had a folder to write to, and this shows that its file went there.
  EXPECT_TRUE(fs::exists(folder + "prefs.sqlite"));

  // A data folder given outright wins over the platform's.
  engine::ApplicationConfig config;
  config.dataDir = dir + "/given";
  // Would give a usable folder if it were asked, so the check shows precedence and not a fallback.
  config.userDataFolder = [&](std::string&) { return folder; };
  engine::Application app(config);
  EXPECT_EQ(app.subsystem<engine::Preferences>().dataDir(), config.dataDir);
}

}  // namespace
