/*
 * Opens the SQLite database behind both stores and settles on one of three outcomes: the existing
 * or new file, a fresh file after a damaged one was moved aside, or a database in memory. The
 * constructor chooses between them, and `initialise` readies whichever connection was opened and
 * buffers the rows that `takeRows` hands over. Later writes and deletes run statements prepared
 * once, through `run`. Reports have their own table and statement, and `openReports` must succeed
 * before `appendReport` can insert.
 */
#include "engine/prefs/prefs_database.hpp"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/prefs/detail/aside_stamp.hpp"
#include "engine/prefs/detail/key_text.hpp"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kMemory = ":memory:";
// Another instance of the game may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

// SQLite's extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff gives 11, SQLITE_CORRUPT.
bool isCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

const char* tableSelect(PrefsDatabase::Table table) {
  return table == PrefsDatabase::Table::Plain ? "SELECT key, value FROM prefs"
                                              : "SELECT key, value FROM obscured_prefs";
}

}  // namespace

PrefsDatabase::PrefsDatabase(std::string dataDir) : dataDir_(std::move(dataDir)) {
  if (dataDir_.empty()) {
    openInMemory("");
    return;
  }
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  const std::string path = (fs::path(dataDir_) / kFileName).string();
  // Set before the first failure exit, so that later error lines name the real path even when the
  // data ends up in memory.
  file_ = path;
  if (ec) {
    openInMemory(path + ": cannot create the folder (" + ec.message() + ")");
    return;
  }
  // SQLite takes an empty file for a new database, and drops the write-ahead log beside it: a
  // save that lost its contents would start over without a word.
  std::error_code sizeError;
  // A missing file fails the first test and is created by `openFile` below. If the size cannot be
  // read, `file_size` returns the largest value, not 0, so the file is not mistaken for an empty
  // one.
  if (fs::is_regular_file(path, sizeError) && fs::file_size(path, sizeError) == 0) {
    moveAside("it is empty, 0 bytes");
    return;
  }
  std::string message;
  if (!openFile(path)) {
    // SQLite hands out a connection even when opening fails, except when it has no memory for one.
    // The message is built from it before `openInMemory` closes it.
    openInMemory(path + ": cannot open the preference database (" +
                 std::string(db_ ? sqlite3_errmsg(db_) : "out of memory") + ")");
    return;
  }
  int rc = initialise(message);
  if (rc == SQLITE_OK) {
    persistent_ = true;
    return;
  }
  if (!isCorruption(rc)) {
    // A healthy file we cannot use right now (locked, read-only, disk full) stays untouched.
    openInMemory(path + ": cannot use the preference database (" + message + ")");
    return;
  }
  moveAside(message);
}

PrefsDatabase::~PrefsDatabase() {
  closeConnection();
}

// NOMUTEX leaves out the connection's own locking, so two threads must not use it at once. After a
// failure `db_` may still be set, and `closeConnection` releases it.
bool PrefsDatabase::openFile(const std::string& path) {
  const int rc =
      sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  return rc == SQLITE_OK;
}

int PrefsDatabase::initialise(std::string& message) {
  // Copies the error text before another call on the connection can replace it, and never returns
  // SQLITE_OK, which the callers take for success.
  auto fail = [&](int rc) {
    message = sqlite3_errmsg(db_);
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
  };
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // WAL with synchronous=FULL: each commit is synced to disk before it returns.
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"})
    if (int rc = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr); rc != SQLITE_OK)
      return fail(rc);

  // `quick_check` answers with a single row "ok" or with rows describing problems, so the first
  // row is enough to decide.
  sqlite3_stmt* check = nullptr;
  if (int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr); rc != SQLITE_OK)
    return fail(rc);
  int rc = sqlite3_step(check);
  std::string verdict;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(check, 0);
    // The text belongs to the statement and is gone after the finalize below, hence the copy.
    verdict = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
  if (verdict != "ok") {
    // SQLite raised no error of its own here. Returning SQLITE_CORRUPT makes the constructor move
    // the file aside rather than leave it in place and fall back to memory.
    message = "integrity check: " + verdict;
    return SQLITE_CORRUPT;
  }

  // Must run before the statements are prepared, because SQLite looks up the table names while
  // preparing.
  const char* schema =
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
      "WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS obscured_prefs (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT "
      "NULL) WITHOUT ROWID;";
  if (int r = sqlite3_exec(db_, schema, nullptr, nullptr, nullptr); r != SQLITE_OK) return fail(r);

  struct Prepared {
    sqlite3_stmt** statement;
    const char* sql;
  };
  const Prepared statements[] = {
      {&putPlain_,
       "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
       "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&putObscured_,
       "INSERT INTO obscured_prefs (key, value) VALUES (?1, ?2) "
       "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&erasePlain_, "DELETE FROM prefs WHERE key = ?1"},
      {&eraseObscured_, "DELETE FROM obscured_prefs WHERE key = ?1"},
      {&clearPlain_, "DELETE FROM prefs"},
      {&clearObscured_, "DELETE FROM obscured_prefs"},
  };
  for (const Prepared& p : statements)
    if (int r = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.statement, nullptr);
        r != SQLITE_OK)
      return fail(r);

  // Anything but SQLITE_DONE means the table was not read to its end. That fails the whole open,
  // so a store does not start from part of its entries.
  plainRows_ = readRows(tableSelect(Table::Plain), rc);
  if (rc != SQLITE_DONE) return fail(rc);
  obscuredRows_ = readRows(tableSelect(Table::Obscured), rc);
  if (rc != SQLITE_DONE) return fail(rc);
  return SQLITE_OK;
}

// Returns the rows read so far even when a step fails. Only `rc` tells a complete list
// (SQLITE_DONE) from a broken one, so callers check it first.
std::vector<PrefsDatabase::Row> PrefsDatabase::readRows(const char* sql, int& rc) {
  std::vector<Row> rows;
  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(db_, sql, -1, &select, nullptr);
  if (rc != SQLITE_OK) return rows;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    Row row;
    // Taking pointer and length keeps a key with a NUL byte whole. SQLite gives a null pointer for
    // zero length, hence the fallback.
    const auto* key = static_cast<const char*>(sqlite3_column_blob(select, 0));
    row.key.assign(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER:
        row.isValid = row.isInteger = true;
        row.integer = sqlite3_column_int64(select, 1);
        break;
      case SQLITE_BLOB: {
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(select, 1));
        row.isValid = true;
        row.bytes.assign(data, data + sqlite3_column_bytes(select, 1));
        break;
      }
      // Text, real and null values set no flag, yet the row is still returned so that the plain
      // store can name its key in an error line.
      default:
        break;
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(select);
  return rows;
}

// Drops whatever connection was open and runs the same `initialise` on an empty database, so the
// stores work unchanged. An empty `why` means that memory was asked for, and nothing is logged. If
// this fails too, the statements stay null and `run` refuses each write.
void PrefsDatabase::openInMemory(const std::string& why) {
  closeConnection();
  persistent_ = false;
  if (!why.empty())
    Log::error(why + "; preferences are kept in memory and will not be saved this run");
  if (file_.empty()) file_ = kMemory;
  std::string message;
  if (sqlite3_open_v2(kMemory, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
          SQLITE_OK ||
      initialise(message) != SQLITE_OK) {
    Log::error(std::string(kMemory) + ": cannot start the preference database (" + message + ")");
    closeConnection();
  }
}

void PrefsDatabase::moveAside(const std::string& why) {
  // The file must be closed before it is renamed: Windows can refuse to rename an open file, and
  // elsewhere the connection would go on using the moved one.
  closeConnection();
  const std::string base = file_ + detail::asideStamp();
  std::string aside = base;
  std::error_code ec;
  // If the stamped name is taken, tries it with "-2", then "-3" and so on, so an earlier file set
  // aside is not overwritten. An error from `exists` counts as a free name and ends the loop.
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(file_, aside, ec);
  if (ec) {
    openInMemory(file_ + ": not a readable preference database (" + why +
                 ") and it cannot be moved aside (" + ec.message() + ")");
    return;
  }
  // A stale write-ahead log must not be replayed into the fresh file.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    // The log takes the moved file's new name plus its suffix, the pairing SQLite expects if that
    // file is ever opened again.
    if (fs::exists(file_ + suffix, ignored)) fs::rename(file_ + suffix, aside + suffix, ignored);
  }
  Log::error(file_ + ": not a readable preference database (" + why + "); moved it to " + aside +
             " and started a fresh one");
  std::string message;
  // A second failure goes to memory and not back into this method, so recovery cannot loop.
  if (!openFile(file_) || initialise(message) != SQLITE_OK) {
    openInMemory(file_ + ": cannot start a fresh preference database (" +
                 std::string(db_ ? sqlite3_errmsg(db_) : message) + ")");
    return;
  }
  persistent_ = true;
}

// Can be called repeatedly and on a half-opened database: finalizing a null statement does
// nothing. The null pointers left behind are what the write methods test to see that the database
// is closed.
void PrefsDatabase::closeConnection() {
  for (sqlite3_stmt** s : {&putPlain_, &putObscured_, &erasePlain_, &eraseObscured_, &clearPlain_,
                           &clearObscured_, &insertReport_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Moves the buffer out, so the rows can be taken once; a second call for the same table gets an
// empty list.
std::vector<PrefsDatabase::Row> PrefsDatabase::takeRows(Table table) {
  return std::move(table == Table::Plain ? plainRows_ : obscuredRows_);
}

// The write methods below do not check keys themselves, so a store calls this first. The limit
// counts bytes, not characters, and a key of exactly the maximum length passes.
bool PrefsDatabase::checkKey(std::string_view key) const {
  const char* why = nullptr;
  if (key.size() > kMaxKeyBytes)
    why = "is longer than 1024 bytes";
  else if (key.find('\0') != std::string_view::npos)
    why = "contains a NUL byte";
  if (!why) return true;
  Log::error(file_ + ": key " + detail::quoteKey(key) + " " + why + "; refused");
  return false;
}

bool PrefsDatabase::run(sqlite3_stmt* statement, const std::string& what) {
  if (!statement) {
    Log::error(file_ + ": cannot " + what + ": the preference database is not open");
    return false;
  }
  // The statement is reset and its bindings cleared whatever the result. It can then be used
  // again, and it keeps no pointer to the caller's key or bytes, which were bound without a copy.
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) return true;
  Log::error(file_ + ": cannot " + what + " (" + sqlite3_errmsg(db_) + ")");
  return false;
}

bool PrefsDatabase::putInteger(std::string_view key, std::int64_t value) {
  // With the database closed there is nothing to bind to; `run` then logs the failure and returns
  // false. SQLITE_STATIC avoids a copy, which works because `run` finishes with the key before
  // this call returns.
  if (putPlain_) {
    sqlite3_bind_text(putPlain_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(putPlain_, 2, value);
  }
  return run(putPlain_, "store key " + detail::quoteKey(key));
}

bool PrefsDatabase::putBytes(std::string_view key, const std::vector<unsigned char>& bytes) {
  if (putObscured_) {
    sqlite3_bind_text(putObscured_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_blob(putObscured_, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
  }
  return run(putObscured_, "store obscured key " + detail::quoteKey(key));
}

// Deleting a key that is not in the table also ends in SQLITE_DONE, so it counts as success.
bool PrefsDatabase::erase(Table table, std::string_view key) {
  sqlite3_stmt* statement = table == Table::Plain ? erasePlain_ : eraseObscured_;
  if (statement)
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return run(statement, "delete key " + detail::quoteKey(key));
}

// TRUNCATE asks SQLite to copy the write-ahead log into the main file and cut the log to zero
// bytes. In memory there is no file to bring up to date, so that case succeeds at once.
bool PrefsDatabase::checkpoint() {
  if (!persistent_ || !db_) return true;
  if (sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK)
    return true;
  Log::error(file_ + ": cannot write the saves into the file (" + sqlite3_errmsg(db_) + ")");
  return false;
}

bool PrefsDatabase::clear(Table table) {
  return table == Table::Plain ? run(clearPlain_, "delete every key")
                               : run(clearObscured_, "delete every obscured key");
}

// Does its work once; after a failure the statement is still null, so a later call tries again.
// Errors go to the caller through `error` and are not logged here.
bool PrefsDatabase::openReports(std::string& error) {
  if (insertReport_) return true;
  if (!db_) {
    error = "the preference database is not open";
    return false;
  }
  // The table as the game has always made it: old files keep their rows.
  const char* schema =
      "CREATE TABLE IF NOT EXISTS analytics_reports ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, event TEXT NOT NULL,"
      " level_name TEXT NOT NULL, level_number TEXT NOT NULL,"
      " seconds_since_start REAL NOT NULL, value REAL, total REAL)";
  const char* insert =
      "INSERT INTO analytics_reports (time, event, level_name, level_number,"
      " seconds_since_start, value, total) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
  if (sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, insert, -1, SQLITE_PREPARE_PERSISTENT, &insertReport_, nullptr) !=
          SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

bool PrefsDatabase::appendReport(const Report& report, std::string& error) {
  if (!insertReport_) {
    error = "the report table is not open";
    return false;
  }
  const auto text = [&](int index, std::string_view value) {
    sqlite3_bind_text(insertReport_, index, value.data(), static_cast<int>(value.size()),
                      SQLITE_STATIC);
  };
  text(1, report.time);
  text(2, report.event);
  text(3, report.levelName);
  text(4, report.levelNumber);
  sqlite3_bind_double(insertReport_, 5, report.secondsSinceStart);
  // An absent value stays unbound, which SQLite stores as NULL. This relies on the clearing after
  // each insert: without it, a report with no value that follows one with 3.5 would store 3.5
  // again.
  if (report.value) sqlite3_bind_double(insertReport_, 6, *report.value);
  if (report.total) sqlite3_bind_double(insertReport_, 7, *report.total);
  // The stores' writes wait and sync; a report does neither (the file is in WAL mode).
  sqlite3_busy_timeout(db_, 0);
  // In WAL mode NORMAL skips the sync at each commit: a power cut may lose the latest reports but
  // does not damage the file. With the timeout at 0, a lock held elsewhere fails the insert at
  // once instead of stalling the game.
  sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  const int rc = sqlite3_step(insertReport_);
  // The message is read before the calls below can replace it. Those calls run on failure too,
  // because the stores' next write depends on the full sync and the waiting timeout being back.
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
  sqlite3_reset(insertReport_);
  sqlite3_clear_bindings(insertReport_);
  sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  return rc == SQLITE_DONE;
}

}  // namespace engine
