/*
 * Finds the key for the obscured store: the environment setting first, then a throwaway random key
 * when there is no folder, then the key file. `PrefsKey::load` drives this, turning what
 * `readKeyFile` reports into a loaded key, a new one from `createKeyFile`, or an unusable result
 * with a reason. The caller must know whether sealed entries exist before calling, because that
 * answer decides whether a missing or damaged file may be replaced.
 */
#include "engine/prefs/prefs_key.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/prefs/detail/aside_stamp.hpp"
#include "engine/prefs/detail/sodium_ready.hpp"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Missing and WrongSize can lead to a new key; Failed never does, since a good key may still sit
// behind the error.
enum class Read { Ok, Missing, WrongSize, Failed };

std::string errnoText() {
  return std::strerror(errno);
}

Read readKeyFile(const std::string& path, PrefsKey& out, std::string& why) {
  // With O_NOFOLLOW a symbolic link in the key file's place makes the open fail, so it ends as
  // Failed and not as Missing.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return Read::Missing;
    why = errnoText();
    return Read::Failed;
  }
  struct stat st {};
  Read result = Read::Ok;
  if (::fstat(fd, &st) != 0) {
    why = errnoText();
    result = Read::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    // A folder or a device where the key should be is not ours to move.
    why = "not a regular file";
    result = Read::Failed;
  } else if (st.st_size != static_cast<off_t>(PrefsKey::kSize)) {
    result = Read::WrongSize;
  } else {
    std::size_t got = 0;
    // One read may deliver fewer bytes than asked, so each pass continues after the bytes already
    // held; a call interrupted by a signal is simply repeated.
    while (got < PrefsKey::kSize) {
      const ssize_t n = ::read(fd, out.data() + got, PrefsKey::kSize - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got != PrefsKey::kSize) result = Read::WrongSize;
    // Someone widened the permissions: the key is only the owner's business.
    if (result == Read::Ok && (st.st_mode & 077) != 0 && ::fchmod(fd, 0600) == 0)
      Log::info(path + ": was readable by others; made it owner-only");
  }
  ::close(fd);
  return result;
}

// Leaves errno as the failing write set it, for the caller to turn into text.
bool writeAll(int fd, const unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Syncing the folder makes the new file name itself durable, which syncing the file does not
// promise. It is best effort: failures are not reported.
void syncFolder(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Written to a private temporary file, synced, then linked into place: the key file appears
// whole or not at all, and a concurrent first run that won the race keeps its key (EEXIST).
enum class Create { Created, Exists, Failed };
Create createKeyFile(const std::string& dir, const std::string& path, const PrefsKey& key,
                     std::string& why) {
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  ::unlink(temp.c_str());
  // The unlink above clears a leftover of the same name, which O_EXCL would otherwise refuse. The
  // mode applies from creation, so the key is at no moment readable by others.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    why = errnoText();
    return Create::Failed;
  }
  // Synced before the link, so that the final name cannot survive a power cut while its contents
  // do not.
  const bool written = writeAll(fd, key.data(), PrefsKey::kSize) && ::fsync(fd) == 0;
  // Taken before close and unlink, either of which may overwrite errno.
  if (!written) why = errnoText();
  ::close(fd);
  Create result = Create::Failed;
  if (written) {
    // Unlike rename, link refuses to replace an existing file, which is what lets the first of two
    // runs win.
    if (::link(temp.c_str(), path.c_str()) == 0) {
      result = Create::Created;
    } else if (errno == EEXIST) {
      result = Create::Exists;
    } else {
      why = errnoText();
    }
  }
  ::unlink(temp.c_str());
  if (result == Create::Created) syncFolder(dir);
  return result;
}

}  // namespace

// sodium_memzero is used because a compiler may drop a plain memset on memory about to die. Each
// copy of a key wipes its own bytes.
PrefsKey::~PrefsKey() {
  sodium_memzero(bytes_.data(), bytes_.size());
}

PrefsKey PrefsKey::random() {
  PrefsKey key;
  if (detail::sodiumReady()) randombytes_buf(key.bytes_.data(), key.bytes_.size());
  return key;
}

bool PrefsKey::fromHex(const std::string& hex, PrefsKey& out) {
  if (hex.size() != kSize * 2 || !detail::sodiumReady()) return false;
  PrefsKey key;
  std::size_t length = 0;
  const char* end = nullptr;
  // Decoding stops at the first character that is not a hex digit, so the end pointer must also
  // have reached the end of the text.
  if (sodium_hex2bin(key.bytes_.data(), kSize, hex.data(), hex.size(), nullptr, &length, &end) !=
          0 ||
      length != kSize || end != hex.data() + hex.size())
    return false;
  // Assigned only on success; a refused text leaves the caller's key as it was.
  out = key;
  return true;
}

LoadedPrefsKey PrefsKey::load(const std::string& dataDir, bool sealedEntriesExist) {
  if (const char* setting = std::getenv(kEnvironmentSetting)) {
    PrefsKey key;
    if (fromHex(setting, key)) return {key, {}};
    // The value itself is a secret, even when mistyped: only its length is told.
    Log::error(std::string(kEnvironmentSetting) + " is not 64 hex digits (it has " +
               std::to_string(std::strlen(setting)) + " characters); using the key file instead");
  }
  if (dataDir.empty()) return {random(), {}};

  std::error_code ec;
  // The error code is not examined here: without the folder, reading or creating the key file
  // fails below and gives the reason.
  fs::create_directories(dataDir, ec);
  const std::string path = (fs::path(dataDir) / kFileName).string();
  // A key that cannot be had must not be replaced while entries sealed with it remain: they open
  // again once the file is readable or back.
  auto unusable = [&](const std::string& why) {
    return LoadedPrefsKey{random(), path + ": " + why};
  };
  // The second pass serves a lost race: when another run links its key first, this one goes back
  // and reads that key.
  for (int attempt = 0; attempt < 2; ++attempt) {
    PrefsKey key;
    std::string why;
    switch (readKeyFile(path, key, why)) {
      case Read::Ok:
        return {key, {}};
      case Read::Failed:
        return unusable("cannot read the key file (" + why + ")");
      case Read::WrongSize: {
        if (sealedEntriesExist)
          return unusable("the key file is damaged (not " + std::to_string(kSize) + " bytes)");
        const std::string aside = path + detail::asideStamp();
        if (::rename(path.c_str(), aside.c_str()) != 0)
          return unusable("the key file is damaged and cannot be moved aside (" + errnoText() +
                          ")");
        Log::error(path + ": the key file is damaged (not " + std::to_string(kSize) +
                   " bytes); moved it to " + aside + " and made a new key");
        // The damaged file is out of the way and no sealed entries exist, so the rest is the same
        // as for a missing file.
        [[fallthrough]];
      }
      case Read::Missing: {
        if (sealedEntriesExist) return unusable("the key file is missing");
        key = random();
        switch (createKeyFile(dataDir, path, key, why)) {
          case Create::Created:
            return {key, {}};
          case Create::Exists:
            continue;  // another run made it first: read that one
          case Create::Failed:
            return unusable("cannot create the key file (" + why + ")");
        }
      }
    }
  }
  // Reached when both passes found no usable file and yet lost the race to create one.
  return unusable("the key file keeps changing");
}

}  // namespace engine
