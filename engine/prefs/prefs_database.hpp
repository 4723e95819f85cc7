/// The preference database: one SQLite file, prefs.sqlite, holding the table of each store (and
/// the game's report table beside them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Owns the SQLite connection behind both preference stores. Every write is one transaction
/// committed with synchronous=FULL in WAL mode, so it is on disk when the call returns. All SQL
/// goes through prepared statements with bound parameters.
///
/// Opening never fails for the caller: a file that is empty, not SQLite or corrupt is moved aside
/// (its name gains ".corrupt-" and a timestamp) and a fresh one is started, with one error line; a
/// folder that cannot hold the file leaves the database in memory for the run (`persistent()`
/// false), with one error line. Main thread only.
class PrefsDatabase {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite";
  /// Keys longer than this many bytes are refused.
  static constexpr std::size_t kMaxKeyBytes = 1024;

  enum class Table { Plain, Obscured };

  /// One stored entry as read at open. `isInteger` says which of `integer` and `bytes` holds
  /// the value; anything else SQLite held under the key arrives as neither (`isValid` false).
  struct Row {
    std::string key;
    bool isValid = false;
    bool isInteger = false;
    std::int64_t integer = 0;
    std::vector<unsigned char> bytes;
  };

  /// Opens (or creates) `dataDir`/prefs.sqlite, creating the folder if needed. An empty
  /// `dataDir` keeps everything in memory (nothing is saved).
  explicit PrefsDatabase(std::string dataDir);
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  /// The file's path ("<dataDir>/prefs.sqlite"), or ":memory:".
  const std::string& file() const { return file_; }
  /// False when the database lives in memory only.
  bool persistent() const { return persistent_; }

  /// The entries of `table` as they were at open, once (the stores keep their own copies).
  std::vector<Row> takeRows(Table table);

  /// Writes one entry durably; false (after an error line naming the file and the key) when
  /// SQLite refuses.
  bool putInteger(std::string_view key, std::int64_t value);
  bool putBytes(std::string_view key, const std::vector<unsigned char>& bytes);
  /// Deletes one entry; true also when there was none.
  bool erase(Table table, std::string_view key);
  /// Deletes every entry of `table`.
  bool clear(Table table);
  /// Folds the write-ahead log into the file itself and empties it, so that the file alone holds
  /// every entry and report (the reports are written without waiting for the disk). False (after
  /// an error line naming the file) when SQLite refuses; true in memory.
  bool checkpoint();

  /// True when `key` may be stored: at most `kMaxKeyBytes` bytes and no NUL byte. Otherwise logs
  /// one error line ("<file>: key ...: why; refused") and returns false.
  bool checkKey(std::string_view key) const;

  /// One row of the report table `analytics_reports`, where the game's analytics keep what
  /// happened in the levels for a designer's queries.
  struct Report {
    std::string_view time;  ///< UTC, ISO 8601
    std::string_view event, levelName, levelNumber;
    double secondsSinceStart = 0;
    std::optional<double> value, total;
  };
  /// Makes the report table when the file has none. False with SQLite's message in `error`.
  bool openReports(std::string& error);
  /// Appends one report (after `openReports`). It never waits for a lock another program holds,
  /// nor for the disk: a report is not worth a stall, and one lost to a power cut costs nothing.
  /// False with SQLite's message in `error`.
  bool appendReport(const Report& report, std::string& error);

 private:
  bool openFile(const std::string& path);
  // Pragmas, schema, integrity check and the first read; the SQLite result code of a failure.
  int initialise(std::string& message);
  void openInMemory(const std::string& why);
  void moveAside(const std::string& why);
  void closeConnection();
  bool run(sqlite3_stmt* statement, const std::string& what);
  std::vector<Row> readRows(const char* sql, int& rc);

  std::string dataDir_;
  std::string file_;
  bool persistent_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* putPlain_ = nullptr;
  sqlite3_stmt* putObscured_ = nullptr;
  sqlite3_stmt* erasePlain_ = nullptr;
  sqlite3_stmt* eraseObscured_ = nullptr;
  sqlite3_stmt* clearPlain_ = nullptr;
  sqlite3_stmt* clearObscured_ = nullptr;
  sqlite3_stmt* insertReport_ = nullptr;
  std::vector<Row> plainRows_;
  std::vector<Row> obscuredRows_;
};

}  // namespace engine
