/*
 * Builds an animation clip's curves and events, either through direct add calls or from JSON, and
 * maps property names to enum values through one shared table. The JSON readers report each bad
 * entry through the read context and go on with the next, so one mistake does not lose the whole
 * list. Curves read from JSON then get tangents that suit their interpolation, while events are
 * sorted and checked against the clip's length in a deferred step. Adding content or finishing a
 * load recomputes the natural length and bumps a version counter shared by all clips.
 */
#include "engine/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/reflect.hpp"

ENGINE_ENUM_NAMES(engine::anim::Interpolation, {"Linear", engine::anim::Interpolation::Linear},
                  {"Smooth", engine::anim::Interpolation::Smooth},
                  {"Constant", engine::anim::Interpolation::Constant});

namespace engine::anim {
namespace {
// Name lookup in both directions and the list in error messages read this table, so a property
// without a row here can't be loaded from a file.
constexpr std::pair<std::string_view, ClipProperty> kProperties[] = {
    {"localPosition.x", ClipProperty::LocalPositionX},
    {"localPosition.y", ClipProperty::LocalPositionY},
    {"localPosition.z", ClipProperty::LocalPositionZ},
    {"localEulerAngles.x", ClipProperty::LocalEulerX},
    {"localEulerAngles.y", ClipProperty::LocalEulerY},
    {"localEulerAngles.z", ClipProperty::LocalEulerZ},
    {"localScale.x", ClipProperty::LocalScaleX},
    {"localScale.y", ClipProperty::LocalScaleY},
    {"localScale.z", ClipProperty::LocalScaleZ},
    {"active", ClipProperty::Active},
    {"materialColor.r", ClipProperty::ColorR},
    {"materialColor.g", ClipProperty::ColorG},
    {"materialColor.b", ClipProperty::ColorB},
    {"materialColor.a", ClipProperty::ColorA},
};

// One counter for all clips: a changed value says that some clip changed, not which one.
std::uint64_t g_contentVersion = 1;

// Rewrites tangents in place and expects keys in time order. Smooth keeps the tangents the keys
// came with.
void applyInterpolation(Curve& curve, Interpolation interpolation) {
  auto& keys = curve.keys;
  if (interpolation == Interpolation::Smooth) return;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (interpolation == Interpolation::Constant) {
      // An infinite out tangent marks a segment that holds its value until the next key.
      keys[i].outTangent = std::numeric_limits<float>::infinity();
      continue;
    }
    // Both ends of a segment take its slope, which makes the Hermite segment a straight line.
    const auto slope = [&](std::size_t a) {
      // Keys at 0 s and 2 s with values 0 and 4 give a slope of 2. Two keys at the same time give
      // 0 instead of a division by zero.
      const float span = keys[a + 1].time - keys[a].time;
      return span > 0 ? (keys[a + 1].value - keys[a].value) / span : 0.f;
    };
    // The first key has no segment before it and the last none after it; these checks also keep
    // slope() from reading past the ends.
    keys[i].inTangent = i > 0 ? slope(i - 1) : 0.f;
    keys[i].outTangent = i + 1 < keys.size() ? slope(i) : 0.f;
  }
}

std::string propertyList() {
  std::string all;
  for (const auto& [name, p] : kProperties) all += (all.empty() ? "" : ", ") + std::string(name);
  return all;
}
}  // namespace

std::uint64_t AnimationClip::contentVersion() {
  return g_contentVersion;
}
void AnimationClip::bumpContentVersion() {
  ++g_contentVersion;
}

std::string_view AnimationClip::propertyName(ClipProperty property) {
  for (const auto& [name, p] : kProperties)
    if (p == property) return name;
  return {};
}

// Matches the exact spelling; out is left untouched when the name is unknown.
bool AnimationClip::propertyFromName(std::string_view name, ClipProperty& out) {
  for (const auto& [n, p] : kProperties)
    if (n == name) {
      out = p;
      return true;
    }
  return false;
}

void AnimationClip::addCurve(std::string path, ClipProperty property, Curve curve) {
  // Sorting comes first because updateNaturalLength takes the last key as the latest one.
  curve.sortKeys();
  curves_.push_back({std::move(path), property, std::move(curve)});
  updateNaturalLength();
  bumpContentVersion();
}

void AnimationClip::addEvent(float time, std::string function, std::string stringParameter) {
  ClipEvent e{time, std::move(function), std::move(stringParameter)};
  // upper_bound places the new event after those with an equal time, so simultaneous events keep
  // the order they were added in.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const ClipEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
  updateNaturalLength();
  bumpContentVersion();
}

// The latest key or event time, or 0 for an empty clip: keys ending at 1.5 s and an event at 2 s
// give 2.
void AnimationClip::updateNaturalLength() {
  float end = 0;
  for (const ClipCurve& c : curves_)
    if (!c.curve.keys.empty()) end = std::max(end, c.curve.keys.back().time);
  for (const ClipEvent& e : events_) end = std::max(end, e.time);
  naturalLength_ = end;
}

// readCurves and readEvents update neither the length nor the version; this does both for a loaded
// clip.
void AnimationClip::onLoad() {
  updateNaturalLength();
  bumpContentVersion();
}

void AnimationClip::readCurves(const Json& json, ReadContext& ctx) {
  // Old curves go first, so a value that isn't a list leaves the clip with none.
  curves_.clear();
  if (!json.is_array()) {
    ctx.expected("a list of curves", json);
    return;
  }
  for (std::size_t i = 0; i < json.size(); ++i) {
    auto item = ctx.at(i);
    const Json& entry = json[i];
    if (!entry.is_object()) {
      ctx.expected("{\"path\", \"property\", \"keys\"}", entry);
      continue;
    }
    checkKeys(entry, {"path", "property", "keys", "interpolation"}, ctx, "a curve");
    ClipCurve curve;
    bool ok = true;
    if (entry.contains("path")) {
      auto s = ctx.at("path");
      // Comparing error counts before and after shows whether this read failed, whatever errors
      // were reported earlier.
      const std::size_t before = ctx.errorCount();
      FieldCodec<std::string>::read(curve.path, entry["path"], ctx);
      ok = ctx.errorCount() == before;
    }
    {
      auto s = ctx.at("property");
      if (!entry.contains("property") || !entry["property"].is_string()) {
        if (entry.contains("property"))
          ctx.expected("one of " + propertyList(), entry["property"]);
        else
          ctx.error("expected one of " + propertyList() + ", got nothing");
        ok = false;
      } else if (!propertyFromName(entry["property"].get<std::string>(), curve.property)) {
        ctx.error("unknown property \"" + entry["property"].get<std::string>() +
                  "\"; expected one of " + propertyList());
        ok = false;
      }
    }
    {
      auto s = ctx.at("keys");
      const std::size_t before = ctx.errorCount();
      if (!entry.contains("keys"))
        ctx.error("a curve needs its keys");
      else
        FieldCodec<Curve>::read(curve.curve, entry["keys"], ctx);
      if (ctx.errorCount() != before) ok = false;
    }
    Interpolation interpolation = Interpolation::Linear;
    if (entry.contains("interpolation")) {
      auto s = ctx.at("interpolation");
      FieldCodec<Interpolation>::read(interpolation, entry["interpolation"], ctx);
    }
    // Overrides the file's choice: an on/off state steps between keys and has no values in
    // between.
    if (curve.property == ClipProperty::Active) interpolation = Interpolation::Constant;
    if (!ok) continue;
    applyInterpolation(curve.curve, interpolation);
    curves_.push_back(std::move(curve));
  }
}

void AnimationClip::readEvents(const Json& json, ReadContext& ctx) {
  events_.clear();
  if (!json.is_array()) {
    ctx.expected("a list of events", json);
    return;
  }
  const std::string listPath = ctx.path();
  // Each event keeps its index in the file, so an error found after sorting can still name the
  // right entry.
  std::vector<std::pair<ClipEvent, std::size_t>> read;
  for (std::size_t i = 0; i < json.size(); ++i) {
    auto item = ctx.at(i);
    const Json& entry = json[i];
    if (!entry.is_object()) {
      ctx.expected("{\"time\", \"function\", \"stringParameter\"}", entry);
      continue;
    }
    checkKeys(entry, {"time", "function", "stringParameter"}, ctx, "an event");
    // Taken after checkKeys, so errors it reports don't drop the event; errors in the fields below
    // do.
    const std::size_t before = ctx.errorCount();
    ClipEvent e;
    {
      auto s = ctx.at("time");
      if (!entry.contains("time"))
        ctx.error("an event needs its time");
      else
        FieldCodec<float>::read(e.time, entry["time"], ctx);
      // Written as a negation so that NaN is refused too.
      if (ctx.errorCount() == before && !(e.time >= 0)) ctx.error("an event time is 0 or more");
    }
    {
      auto s = ctx.at("function");
      if (!entry.contains("function"))
        ctx.error("an event names the method it calls");
      else
        FieldCodec<std::string>::read(e.function, entry["function"], ctx);
      if (entry.contains("function") && e.function.empty()) ctx.error("an empty method name");
    }
    if (entry.contains("stringParameter")) {
      auto s = ctx.at("stringParameter");
      FieldCodec<std::string>::read(e.stringParameter, entry["stringParameter"], ctx);
    }
    if (ctx.errorCount() == before) read.emplace_back(std::move(e), i);
  }
  // A stable sort keeps events with the same time in file order.
  std::stable_sort(read.begin(), read.end(),
                   [](const auto& a, const auto& b) { return a.first.time < b.first.time; });
  // Copies rather than moves, because the deferred step below needs the list again.
  for (auto& [e, i] : read) events_.push_back(e);
  // The length may come later in the file: events past it are caught once everything is read.
  ctx.defer([this, &ctx, listPath, read] {
    // A negative length_ sets no limit, so all events stay. This runs later through captured
    // pointers, so the clip and the context must both still exist then.
    if (length_ < 0) return;
    std::vector<ClipEvent> kept;
    for (const auto& [e, i] : read) {
      // The small tolerance keeps an event placed on the clip's end despite float rounding; with a
      // length of 1 s, one at 1.5 s is dropped.
      if (e.time <= length_ + 1e-6f) {
        kept.push_back(e);
        continue;
      }
      ctx.errorAt(listPath + "[" + std::to_string(i) + "].time",
                  "the event at " + std::to_string(e.time) + " s lies past the clip's end (" +
                      std::to_string(length_) + " s); it is left out");
    }
    events_ = std::move(kept);
  });
}

}  // namespace engine::anim
