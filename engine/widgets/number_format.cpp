#include "engine/widgets/number_format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine::widgets {
namespace {
constexpr int kMaxDecimals = 15;

// Strings here are built by appending only: GCC 12 at -O3 reports a false -Wrestrict overlap for
// `"-" + std::string` and for inserting into the middle of a string.

/// "-" and `digits` when `negative`, else `digits`.
std::string withSign(bool negative, const std::string& digits) {
  std::string out;
  out.reserve(digits.size() + 1);
  if (negative) out += '-';
  out += digits;
  return out;
}

/// The digits of |value| rounded half away from zero at `decimals`, as "integer[.fraction]".
std::string fixed(double magnitude, int decimals) {
  // printf rounds halves to even on the binary value; nudge exact halves away from zero first.
  const double scale = std::pow(10.0, decimals);
  double scaled = magnitude * scale;
  if (!std::isfinite(scaled)) {
    // Too big for its decimals to matter: the whole digits, then zeros.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    std::string out = whole;
    if (decimals > 0) {
      out += '.';
      out.append(static_cast<std::size_t>(decimals), '0');
    }
    return out;
  }
  const double floor = std::floor(scaled);
  // A few units in the last place: 1.005 is 1.00499999999999989... and still counts as a half.
  if (scaled - floor >= 0.5 - 1e-15 * std::max(1.0, scaled))
    scaled = floor + 1;
  else
    scaled = floor;
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", scaled);
  const std::string digits = buf;
  if (decimals == 0) return digits;
  const auto fraction = static_cast<std::size_t>(decimals);
  std::string padded;
  if (digits.size() <= fraction) padded.append(fraction + 1 - digits.size(), '0');
  padded += digits;
  const std::size_t point = padded.size() - fraction;
  std::string out;
  out.reserve(padded.size() + 1);
  out.append(padded, 0, point);
  out += '.';
  out.append(padded, point);
  return out;
}

std::string group(const std::string& plain) {
  const std::size_t dot = plain.find('.');
  const std::string whole = plain.substr(0, dot);
  std::string out;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  if (dot != std::string::npos) out += plain.substr(dot);
  return out;
}

bool isZero(const std::string& digits) {
  for (char c : digits)
    if (c >= '1' && c <= '9') return false;
  return true;
}

std::string special(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-\u221e" : "\u221e";
}

std::string plainForm(double value) {
  if (!std::isfinite(value)) return special(value);
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

std::string formatNumber(double value, int decimals) {
  if (!std::isfinite(value)) return special(value);
  decimals = decimals < 0 ? 0 : decimals > kMaxDecimals ? kMaxDecimals : decimals;
  const std::string digits = fixed(std::abs(value), decimals);
  const bool negative = value < 0 && !isZero(digits);
  return withSign(negative, group(digits));
}

std::string formatNumber(std::int64_t value) {
  // Through unsigned, so that the most negative value has a magnitude.
  const std::uint64_t magnitude =
      value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  return withSign(value < 0, group(std::to_string(magnitude)));
}

std::string formatNumber(double value, std::string_view format) {
  if (format.empty()) return plainForm(value);
  const char kind = format[0];
  int digits = -1;
  if (format.size() > 1) {
    const char* begin = format.data() + 1;
    const char* end = format.data() + format.size();
    auto [ptr, ec] = std::from_chars(begin, end, digits);
    if (ec != std::errc() || ptr != end || digits < 0 || digits > 99) return plainForm(value);
  }
  switch (kind) {
    case 'N':
    case 'n':
      return formatNumber(value, digits < 0 ? 2 : digits);
    case 'F':
    case 'f': {
      if (!std::isfinite(value)) return special(value);
      const int d = digits < 0 ? 2 : std::min(digits, kMaxDecimals);
      const std::string plain = fixed(std::abs(value), d);
      return withSign(value < 0 && !isZero(plain), plain);
    }
    case 'D':
    case 'd': {
      if (!std::isfinite(value) || value != std::trunc(value)) return plainForm(value);
      std::string whole = fixed(std::abs(value), 0);
      if (digits > 0 && whole.size() < static_cast<std::size_t>(digits))
        whole.insert(0, static_cast<std::size_t>(digits) - whole.size(), '0');
      return withSign(value < 0, whole);
    }
    default:
      return plainForm(value);
  }
}

std::string plainNumber(float value) {
  if (!std::isfinite(value)) return special(value);
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  std::string out(text, ec == std::errc() ? end : text);
  for (char& c : out)
    if (c == 'e') c = 'E';
  return out;
}

}  // namespace engine::widgets
