/*
 * Builds, parses and writes a timeline of pointer and key events. The shorthands each fill one Key
 * and hand it to add, which keeps keys_ sorted by time; read appends to keys_ directly and gets
 * the same order by refusing a key that goes back in time. Parsing reports through ReadContext and
 * mostly carries on past a bad field, so one pass can list several errors, and the error count
 * decides at the end whether a script comes out. load puts a file in front of read, and save lays
 * out by hand what toJson produces.
 */
#include "engine/input/input_script.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/assets/field_codec.hpp"
#include "engine/assets/json_file.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/core/log.hpp"
#include "engine/input/detail/key_names.hpp"

namespace engine {

InputScript& InputScript::add(Key key) {
  // upper_bound finds the first key strictly later than the new one, so ties keep the order they
  // were added in: with keys at 0, 5, 5 and 9, a new key at 5 goes in just before the 9.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.at,
                             [](double t, const Key& k) { return t < k.at; });
  keys_.insert(at, std::move(key));
  return *this;
}

// Position and press share one key, so no other key can come between the move and the press.
InputScript& InputScript::press(double at, Vec2 position, bool world) {
  Key k;
  k.at = at;
  k.position = position;
  k.world = world;
  k.press = true;
  return add(k);
}

// press stays empty, which is not the same as false: an empty one says nothing about the button,
// false is a release.
InputScript& InputScript::moveTo(double at, Vec2 position, bool world) {
  Key k;
  k.at = at;
  k.position = position;
  k.world = world;
  return add(k);
}

InputScript& InputScript::dragTo(double at, Vec2 position, bool world) {
  Key k;
  k.at = at;
  k.position = position;
  k.world = world;
  k.glide = true;
  return add(k);
}

// Carries no position, so the place set by the last position key still holds.
InputScript& InputScript::release(double at) {
  Key k;
  k.at = at;
  k.press = false;
  return add(k);
}

InputScript& InputScript::cancel(double at) {
  Key k;
  k.at = at;
  k.press = false;
  // Set together with press = false because read refuses a cancelling key without it; a saved
  // script could not be loaded again otherwise.
  k.cancel = true;
  return add(k);
}

InputScript& InputScript::keyDown(double at, std::int32_t key) {
  Key k;
  k.at = at;
  k.keyDown = key;
  return add(k);
}

InputScript& InputScript::keyUp(double at, std::int32_t key) {
  Key k;
  k.at = at;
  k.keyUp = key;
  return add(k);
}

std::optional<std::int32_t> InputScript::keyFromName(std::string_view name) {
  return detail::keyFromName(name);
}

std::string InputScript::keyName(std::int32_t key) {
  return detail::keyName(key);
}

// --- Reading ---------------------------------------------------------------------------------

namespace {
// Leaves `out` untouched on failure. The type is tested first because get<std::string>() throws on
// a value that is not a string.
bool readKeyCode(const nlohmann::json& j, std::int32_t& out, ReadContext& ctx) {
  if (!j.is_string()) {
    ctx.expected("a key name such as \"Space\"", j);
    return false;
  }
  auto code = InputScript::keyFromName(j.get<std::string>());
  if (!code) {
    ctx.error("unknown key \"" + j.get<std::string>() + "\"");
    return false;
  }
  out = *code;
  return true;
}
}  // namespace

std::optional<InputScript> InputScript::read(const nlohmann::json& doc, ReadContext& ctx) {
  // The context may already hold errors from its caller; only those added from here on count
  // against this script.
  const std::size_t errorsBefore = ctx.errorCount();
  InputScript script;
  if (!doc.is_object() || !doc.contains("keys")) {
    ctx.expected("{\"clock\": \"frames\", \"keys\": [...]}", doc);
    return std::nullopt;
  }
  // Settled by a full pass over the top-level fields before any key is read. The JSON library
  // walks an object in name order, so "units" comes after "keys" and could not set the default in
  // a single pass.
  bool worldByDefault = false;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    auto scope = ctx.at(it.key());
    const auto& v = it.value();
    if (it.key() == "clock") {
      if (v == "frames")
        script.clock = Clock::Frames;
      else if (v == "seconds")
        script.clock = Clock::Seconds;
      else
        ctx.expected("\"frames\" or \"seconds\"", v);
    } else if (it.key() == "units") {
      if (v == "pixels")
        worldByDefault = false;
      else if (v == "world")
        worldByDefault = true;
      else
        ctx.expected("\"pixels\" or \"world\"", v);
    } else if (it.key() == "screen") {
      // Signed or unsigned: text reads 720 as unsigned, toJson writes the int as signed.
      auto pixels = [](const nlohmann::json& n) {
        if (n.is_number_unsigned())
          return n.get<std::uint64_t>() >= 1 && n.get<std::uint64_t>() <= 100000;
        return n.is_number_integer() && n.get<std::int64_t>() >= 1 &&
               n.get<std::int64_t>() <= 100000;
      };
      if (!v.is_array() || v.size() != 2 || !pixels(v[0]) || !pixels(v[1])) {
        ctx.expected("[width, height] in pixels", v);
      } else {
        // The check above bounds both numbers to 1..100000, so the conversion to int loses
        // nothing; 0 and 720.5 are both refused.
        script.screenWidth = v[0].get<int>();
        script.screenHeight = v[1].get<int>();
      }
    } else if (it.key() != "keys") {
      // "keys" is passed over here and read after the loop; any other name is an error, so a
      // misspelt field cannot go unnoticed.
      ctx.error("unknown key of an input script");
    }
  }
  auto keysScope = ctx.at("keys");
  // On a const document operator[] requires the field to exist, which the contains check at the
  // top has established.
  const auto& keys = doc["keys"];
  if (!keys.is_array()) {
    ctx.expected("a list of keys", keys);
    return std::nullopt;
  }
  double last = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto item = ctx.at(i);
    const auto& k = keys[i];
    if (!k.is_object() || !k.contains("at")) {
      ctx.expected("a key {\"at\": when, ...}", k);
      // The item is dropped but the later ones are still checked; the error just reported makes
      // the whole read fail in the end.
      continue;
    }
    Key key;
    key.world = worldByDefault;
    for (auto it = k.begin(); it != k.end(); ++it) {
      auto field = ctx.at(it.key());
      const auto& v = it.value();
      if (it.key() == "at") {
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0) {
          ctx.expected("a frame or a time of 0 or more", v);
        } else if (v.get<double>() < last) {
          // `last` does not move on a refused key: for times 10, 4, 7 both the 4 and the 7 are
          // reported against the 10. Equal times pass.
          ctx.error("keys must come in order of \"at\" (this one is before the one above)");
        } else {
          key.at = last = v.get<double>();
        }
      } else if (it.key() == "position") {
        Vec2 p;
        // Whether the codec accepted the value is told by the error count, so a bad position
        // leaves key.position empty instead of holding a half-read point.
        const std::size_t before = ctx.errorCount();
        FieldCodec<Vec2>::read(p, v, ctx);
        if (ctx.errorCount() == before) key.position = p;
      } else if (it.key() == "world" || it.key() == "glide" || it.key() == "cancel") {
        bool b = false;
        FieldCodec<bool>::read(b, v, ctx);
        (it.key() == "world" ? key.world : it.key() == "glide" ? key.glide : key.cancel) = b;
      } else if (it.key() == "press") {
        bool b = false;
        const std::size_t before = ctx.errorCount();
        FieldCodec<bool>::read(b, v, ctx);
        if (ctx.errorCount() == before) key.press = b;
      } else if (it.key() == "keyDown" || it.key() == "keyUp") {
        std::int32_t code = 0;
        if (readKeyCode(v, code, ctx)) (it.key() == "keyDown" ? key.keyDown : key.keyUp) = code;
      } else {
        ctx.error("unknown field of an input key");
      }
    }
    // Checks that span two fields wait until the whole key is read, since its fields are visited
    // in name order, not in order of dependence.
    if (key.glide && !key.position) ctx.error("a gliding key needs a \"position\"");
    // press is an optional, and an empty one also compares unequal to false, so "cancel" with no
    // "press" at all is refused as well.
    if (key.cancel && key.press != false) ctx.error("\"cancel\" goes with \"press\": false");
    script.keys_.push_back(key);
  }
  if (ctx.errorCount() != errorsBefore) return std::nullopt;
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& file) {
  nlohmann::json doc;
  if (!readJsonFile(file, file, doc)) return std::nullopt;
  ReadContext ctx(file, nullptr);
  auto script = read(doc, ctx);
  // The details were already reported through the context; this line adds what follows from them.
  if (!script) Log::error(file + ": the input script is not played");
  return script;
}

// Optional parts are written only when set. "units" is not written: each key carries its own
// "world" flag, so a script read with world units keeps its meaning when saved and read again.
nlohmann::json InputScript::toJson() const {
  nlohmann::json doc;
  doc["clock"] = clock == Clock::Frames ? "frames" : "seconds";
  // Left out unless both sizes are above 0, because read refuses a size below 1.
  if (screenWidth > 0 && screenHeight > 0) doc["screen"] = {screenWidth, screenHeight};
  nlohmann::json keys = nlohmann::json::array();
  for (const Key& k : keys_) {
    nlohmann::json j;
    // A whole frame as an integer; one past the range of uint64 (not representable, and
    // undefined to convert) stays a double.
    if (clock == Clock::Frames && std::floor(k.at) == k.at && k.at >= 0 &&
        k.at < 18446744073709551616.0)
      j["at"] = static_cast<std::uint64_t>(k.at);
    else
      j["at"] = k.at;
    if (k.position) j["position"] = {k.position->x, k.position->y};
    if (k.world) j["world"] = true;
    if (k.glide) j["glide"] = true;
    if (k.press) j["press"] = *k.press;
    if (k.cancel) j["cancel"] = true;
    if (k.keyDown) j["keyDown"] = keyName(*k.keyDown);
    if (k.keyUp) j["keyUp"] = keyName(*k.keyUp);
    keys.push_back(std::move(j));
  }
  doc["keys"] = std::move(keys);
  return doc;
}

bool InputScript::save(const std::string& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // One key per line keeps replays readable and their errors easy to place.
  out << "{\n";
  const nlohmann::json doc = toJson();
  bool first = true;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // Held back so that the list can be written last, one key per line, whatever its place in the
    // document's name order.
    if (it.key() == "keys") continue;
    out << (first ? "" : ",\n") << "  \"" << it.key() << "\": " << it.value().dump();
    first = false;
  }
  out << (first ? "" : ",\n") << "  \"keys\": [";
  const auto& keys = doc["keys"];
  for (std::size_t i = 0; i < keys.size(); ++i) out << (i ? ",\n    " : "\n    ") << keys[i].dump();
  out << (keys.empty() ? "]\n}\n" : "\n  ]\n}\n");
  out.close();
  // Checked once, after close: a failed open or write leaves the stream in a failed state that
  // later writes do not clear, and buffered data may only fail when it is flushed.
  if (!out) {
    Log::error("cannot write the input script " + file);
    return false;
  }
  return true;
}

}  // namespace engine
