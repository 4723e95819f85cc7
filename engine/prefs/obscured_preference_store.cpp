/*
 * Keeps obscured preferences as typed values in memory and as sealed entries in the database. The
 * constructor opens the stored rows once, and the getters then read from memory alone. A set goes
 * through encode, seal and the database before the memory copy changes, so a failed write leaves
 * both as they were. When the key is unusable or opens nothing, readOnly_ holds the reason, and
 * sets and deletes then touch memory only, which spares entries that the right key could still
 * open.
 */
#include "engine/prefs/obscured_preference_store.hpp"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/detail/key_text.hpp"
#include "engine/prefs/detail/sodium_ready.hpp"

namespace engine {
namespace {

// A sealed entry: version | nonce | ciphertext of (kind | payload) | tag. The version and the key
// name are authenticated as associated data.
constexpr unsigned char kVersion = 1;
// With a 24-byte nonce and a 16-byte tag, a sealed entry is 41 bytes longer than its plain bytes.
constexpr std::size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Named in log lines at open; the rest are counted.
constexpr std::size_t kListedRejects = 8;
// Sealed beside the entries so that a right key is known as right even when every entry was
// edited. The NUL byte keeps the name out of reach of every key a caller may use.
constexpr std::string_view kKeyCheck{"\0key check", 10};

// These numbers are stored as the first plain byte of an entry, so changing one would make
// existing entries decode as another type or not at all.
enum Kind : unsigned char { kInt = 1, kFloat = 2, kBool = 3, kString = 4 };

// Ties an entry to its name: sealed bytes copied to another key fail the tag check, although the
// encryption key is the same.
std::vector<unsigned char> associatedData(std::string_view key) {
  std::vector<unsigned char> ad;
  ad.reserve(key.size() + 1);
  ad.push_back(kVersion);
  ad.insert(ad.end(), key.begin(), key.end());
  return ad;
}

// Lowest byte first whatever the machine's own order, so 258 is written as 02 01 00 00. getU32
// reads the same order.
void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::uint32_t getU32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

// Writes the kind byte and then the payload: the int 1 becomes 01 01 00 00 00, true becomes 03 01,
// and an empty string is the single byte 04. decode must mirror any change made here.
template <class V>
std::vector<unsigned char> encode(const V& value) {
  std::vector<unsigned char> out;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t>) {
          out.push_back(kInt);
          putU32(out, static_cast<std::uint32_t>(v));
        } else if constexpr (std::is_same_v<T, float>) {
          out.push_back(kFloat);
          std::uint32_t bits;
          std::memcpy(&bits, &v, sizeof bits);
          putU32(out, bits);
        } else if constexpr (std::is_same_v<T, bool>) {
          out.push_back(kBool);
          out.push_back(v ? 1 : 0);
        } else {
          out.push_back(kString);
          out.insert(out.end(), v.begin(), v.end());
        }
      },
      value);
  return out;
}

// Undoes encode and is strict about length: a number needs exactly four payload bytes and a bool
// one byte that is 0 or 1. A string takes whatever is left, even nothing. When it returns false,
// `out` has not been changed.
template <class V>
bool decode(const std::vector<unsigned char>& plain, V& out) {
  if (plain.empty()) return false;
  const unsigned char* body = plain.data() + 1;
  const std::size_t size = plain.size() - 1;
  switch (plain[0]) {
    case kInt:
      if (size != 4) return false;
      out = static_cast<std::int32_t>(getU32(body));
      return true;
    case kFloat: {
      if (size != 4) return false;
      const std::uint32_t bits = getU32(body);
      float f;
      std::memcpy(&f, &bits, sizeof f);
      out = f;
      return true;
    }
    case kBool:
      if (size != 1 || body[0] > 1) return false;
      out = body[0] == 1;
      return true;
    case kString:
      out = std::string(reinterpret_cast<const char*>(body), size);
      return true;
    default:
      return false;
  }
}

bool open(const PrefsKey& key, std::string_view name, const std::vector<unsigned char>& sealed,
          std::vector<unsigned char>& plain) {
  // The length test has to come first: it keeps the subtractions below from wrapping around. An
  // entry of exactly 41 bytes passes and gives empty plain bytes, which decode then refuses.
  if (sealed.size() < 1 + kNonce + kTag || sealed[0] != kVersion) return false;
  const auto ad = associatedData(name);
  plain.resize(sealed.size() - 1 - kNonce - kTag);
  unsigned long long length = 0;
  const int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
      plain.data(), &length, nullptr, sealed.data() + 1 + kNonce, sealed.size() - 1 - kNonce,
      ad.data(), ad.size(), sealed.data() + 1, key.data());
  if (rc != 0) return false;
  plain.resize(static_cast<std::size_t>(length));
  return true;
}

// Lays out the bytes as open expects them. The nonce is stored in the clear because decryption
// needs it, and a new one is drawn for each call, so sealing the same value twice gives different
// bytes.
std::vector<unsigned char> seal(const PrefsKey& key, std::string_view name,
                                const std::vector<unsigned char>& plain) {
  const auto ad = associatedData(name);
  std::vector<unsigned char> sealed(1 + kNonce + plain.size() + kTag);
  sealed[0] = kVersion;
  // Random 192-bit nonces never repeat in practice, whatever the number of writes.
  randombytes_buf(sealed.data() + 1, kNonce);
  unsigned long long length = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + 1 + kNonce, &length, plain.data(),
                                             plain.size(), ad.data(), ad.size(), nullptr,
                                             sealed.data() + 1, key.data());
  sealed.resize(1 + kNonce + static_cast<std::size_t>(length));
  return sealed;
}

template <class V>
bool sameValue(const V& a, const V& b) {
  if (a.index() != b.index()) return false;
  // Floats by their bits, so that a NaN or a -0 written again is recognised as unchanged.
  if (auto* fa = std::get_if<float>(&a)) return std::memcmp(fa, std::get_if<float>(&b), 4) == 0;
  return a == b;
}

// Ten names give the first eight, quoted, followed by " and 2 more".
std::string listNames(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < kListedRejects; ++i)
    list += (i ? ", " : "") + detail::quoteKey(names[i]);
  if (names.size() > kListedRejects)
    list += " and " + std::to_string(names.size() - kListedRejects) + " more";
  return list;
}

std::string entries(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " obscured entry" : " obscured entries");
}

}  // namespace

ObscuredPreferenceStore::ObscuredPreferenceStore(PrefsDatabase& database,
                                                 const std::string& keyFolder)
    : db_(database) {
  auto rows = db_.takeRows(PrefsDatabase::Table::Obscured);
  // The rows are taken first because the key loader is told whether sealed entries already exist.
  LoadedPrefsKey loaded = PrefsKey::load(keyFolder, !rows.empty());
  key_ = loaded.key;
  if (!detail::sodiumReady()) {
    Log::error(db_.file() + ": libsodium cannot start; obscured preferences read as absent");
    return;
  }
  const std::string untouched =
      "; obscured preferences are kept in memory this run and the stored ones are left untouched";
  if (!loaded.unusable.empty()) {
    // A non-empty readOnly_ doubles as the flag and the reason shown in the log. Returning here
    // leaves values_ empty, so stored preferences read as absent.
    readOnly_ = std::move(loaded.unusable);
    Log::error(readOnly_ + untouched +
               (rows.empty() ? std::string() : " (" + entries(rows.size()) + ")"));
    return;
  }
  std::vector<std::string> rejected;
  std::vector<unsigned char> plain;
  for (PrefsDatabase::Row& row : rows) {
    Value value;
    // Integer rows and rows marked invalid are never decrypted. `plain` is meaningful only when
    // `opens` is true, which is why it is tested before decode.
    const bool opens = row.isValid && !row.isInteger && open(key_, row.key, row.bytes, plain);
    if (row.key == kKeyCheck)
      keyCheckStored_ = opens;
    else if (opens && decode(plain, value))
      values_.emplace(std::move(row.key), std::move(value));
    else
      rejected.push_back(std::move(row.key));
    // Wipes the decrypted bytes before the buffer serves the next row.
    sodium_memzero(plain.data(), plain.size());
  }
  // One readable entry or the key check is enough to show that the key is right. If three entries
  // were edited but the key check opens, the store stays writable and the three are merely
  // reported below.
  if (!rows.empty() && values_.empty() && !keyCheckStored_) {
    // Nothing opens: the entries were sealed with another key, which may come back.
    readOnly_ = db_.file() + ": no stored obscured entry opens with this key";
    // (The key check alone is left when a write failed right after it.)
    const std::string what =
        rejected.empty() ? std::string("the key check") : entries(rejected.size());
    Log::error(db_.file() + ": " + what + (rejected.size() > 1 ? " do" : " does") +
               " not open with this key (sealed with another key, or edited)" + untouched +
               (rejected.empty() ? std::string() : ": " + listNames(rejected)));
    return;
  }
  if (rejected.empty()) return;
  const bool one = rejected.size() == 1;
  Log::error(db_.file() + ": " + entries(rejected.size()) +
             (one ? " fails its check" : " fail their check") +
             " (edited, or sealed with another key) and " + (one ? "reads" : "read") +
             " as absent: " + listNames(rejected));
}

// Called by set before it writes an entry, so the check is in the file before the first entry
// sealed with this key. It is sealed under its own name, as the constructor opens it that way.
bool ObscuredPreferenceStore::storeKeyCheck() {
  if (keyCheckStored_) return true;
  // Only whether it opens matters, not what it holds.
  const std::vector<unsigned char> nothing{kBool, 0};
  keyCheckStored_ = db_.putBytes(kKeyCheck, seal(key_, kKeyCheck, nothing));
  return keyCheckStored_;
}

// The pointer leads into values_, so it must not be kept across a set or a delete.
const ObscuredPreferenceStore::Value* ObscuredPreferenceStore::find(std::string_view key) const {
  if (!db_.checkKey(key)) return nullptr;
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool ObscuredPreferenceStore::hasKey(std::string_view key) const {
  return find(key) != nullptr;
}

// The getters do not convert: a key that holds the float 1.0 gives getInt its default, just as an
// absent key does.
std::int32_t ObscuredPreferenceStore::getInt(std::string_view key,
                                             std::int32_t defaultValue) const {
  const Value* v = find(key);
  const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
  return i ? *i : defaultValue;
}

float ObscuredPreferenceStore::getFloat(std::string_view key, float defaultValue) const {
  const Value* v = find(key);
  const auto* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : defaultValue;
}

bool ObscuredPreferenceStore::getBool(std::string_view key, bool defaultValue) const {
  const Value* v = find(key);
  const auto* b = v ? std::get_if<bool>(v) : nullptr;
  return b ? *b : defaultValue;
}

std::string ObscuredPreferenceStore::getString(std::string_view key,
                                               std::string_view defaultValue) const {
  const Value* v = find(key);
  const auto* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(defaultValue);
}

bool ObscuredPreferenceStore::setInt(std::string_view key, std::int32_t value) {
  return set(key, value);
}
bool ObscuredPreferenceStore::setFloat(std::string_view key, float value) {
  return set(key, value);
}
bool ObscuredPreferenceStore::setBool(std::string_view key, bool value) {
  return set(key, value);
}
bool ObscuredPreferenceStore::setString(std::string_view key, std::string_view value) {
  return set(key, std::string(value));
}

bool ObscuredPreferenceStore::set(std::string_view key, Value value) {
  if (!db_.checkKey(key)) return false;
  if (!detail::sodiumReady()) {
    Log::error(db_.file() + ": cannot store obscured key " + detail::quoteKey(key) +
               ": libsodium cannot start");
    return false;
  }
  auto it = values_.find(key);
  // An unchanged value succeeds without a write, which saves sealing and storing it again.
  if (it != values_.end() && sameValue(it->second, value)) return true;
  if (!isReadOnly()) {
    if (!storeKeyCheck()) return false;
    std::vector<unsigned char> plain = encode(value);
    const bool stored = db_.putBytes(key, seal(key_, key, plain));
    // Wiped before the result is tested, so that the failure path does it too.
    sodium_memzero(plain.data(), plain.size());
    if (!stored) return false;
  }
  // `it` is still valid, since values_ has not been touched since the search.
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
  return true;
}

bool ObscuredPreferenceStore::deleteKey(std::string_view key) {
  if (!db_.checkKey(key)) return false;
  // Also when the copy has no entry: a rejected one may still sit in the file.
  if (!isReadOnly() && !db_.erase(PrefsDatabase::Table::Obscured, key)) return false;
  // Reached only once the file no longer has the entry, or in a read-only run, where the stored
  // one stays and is read again at the next start if it opens then.
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return true;
}

bool ObscuredPreferenceStore::deleteAll() {
  if (!isReadOnly()) {
    if (!db_.clear(PrefsDatabase::Table::Obscured)) return false;
    // The key check lived in the table just cleared, so the next set has to write it again.
    keyCheckStored_ = false;
  }
  values_.clear();
  return true;
}

}  // namespace engine
