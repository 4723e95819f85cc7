/*
 * Translates between key codes and the names that scripts and replays use. A key code takes one of
 * two forms: the character the key types, or a keyboard position marked with kPositionBit. Both
 * directions share the two tables: kNames gives positions their names, and kControls links a few
 * of those positions to the character codes that stand for them. A character without a table entry
 * is its own name, written as UTF-8.
 */
#include "engine/input/detail/key_names.hpp"

#include <cstdint>

namespace engine::detail {
namespace {

// Keys without a character carry their keyboard position with this bit.
constexpr KeyCode kPositionBit = 1 << 30;

// The position is stored without kPositionBit; keyFromName adds the bit and keyName strips it
// before the lookup.
struct Named {
  int position;
  const char* name;
};

// Every keyboard position that has a name. Replays store these names, so they never change.
// clang-format off
constexpr Named kNames[] = {
    {4, "A"}, {5, "B"}, {6, "C"}, {7, "D"}, {8, "E"}, {9, "F"}, {10, "G"}, {11, "H"}, {12, "I"},
    {13, "J"}, {14, "K"}, {15, "L"}, {16, "M"}, {17, "N"}, {18, "O"}, {19, "P"}, {20, "Q"},
    {21, "R"}, {22, "S"}, {23, "T"}, {24, "U"}, {25, "V"}, {26, "W"}, {27, "X"}, {28, "Y"},
    {29, "Z"}, {30, "1"}, {31, "2"}, {32, "3"}, {33, "4"}, {34, "5"}, {35, "6"}, {36, "7"},
    {37, "8"}, {38, "9"}, {39, "0"}, {40, "Return"}, {41, "Escape"}, {42, "Backspace"}, {43, "Tab"},
    {44, "Space"}, {45, "-"}, {46, "="}, {47, "["}, {48, "]"}, {49, "\\"}, {50, "#"}, {51, ";"},
    {52, "'"}, {53, "`"}, {54, ","}, {55, "."}, {56, "/"}, {57, "CapsLock"}, {58, "F1"}, {59, "F2"},
    {60, "F3"}, {61, "F4"}, {62, "F5"}, {63, "F6"}, {64, "F7"}, {65, "F8"}, {66, "F9"}, {67, "F10"},
    {68, "F11"}, {69, "F12"}, {70, "PrintScreen"}, {71, "ScrollLock"}, {72, "Pause"},
    {73, "Insert"}, {74, "Home"}, {75, "PageUp"}, {76, "Delete"}, {77, "End"}, {78, "PageDown"},
    {79, "Right"}, {80, "Left"}, {81, "Down"}, {82, "Up"}, {83, "Numlock"}, {84, "Keypad /"},
    {85, "Keypad *"}, {86, "Keypad -"}, {87, "Keypad +"}, {88, "Keypad Enter"}, {89, "Keypad 1"},
    {90, "Keypad 2"}, {91, "Keypad 3"}, {92, "Keypad 4"}, {93, "Keypad 5"}, {94, "Keypad 6"},
    {95, "Keypad 7"}, {96, "Keypad 8"}, {97, "Keypad 9"}, {98, "Keypad 0"}, {99, "Keypad ."},
    {101, "Application"}, {102, "Power"}, {103, "Keypad ="}, {104, "F13"}, {105, "F14"},
    {106, "F15"}, {107, "F16"}, {108, "F17"}, {109, "F18"}, {110, "F19"}, {111, "F20"},
    {112, "F21"}, {113, "F22"}, {114, "F23"}, {115, "F24"}, {116, "Execute"}, {117, "Help"},
    {118, "Menu"}, {119, "Select"}, {120, "Stop"}, {121, "Again"}, {122, "Undo"}, {123, "Cut"},
    {124, "Copy"}, {125, "Paste"}, {126, "Find"}, {127, "Mute"}, {128, "VolumeUp"},
    {129, "VolumeDown"}, {133, "Keypad ,"}, {134, "Keypad = (AS400)"}, {153, "AltErase"},
    {154, "SysReq"}, {155, "Cancel"}, {156, "Clear"}, {157, "Prior"}, {158, "Return"},
    {159, "Separator"}, {160, "Out"}, {161, "Oper"}, {162, "Clear / Again"}, {163, "CrSel"},
    {164, "ExSel"}, {176, "Keypad 00"}, {177, "Keypad 000"}, {178, "ThousandsSeparator"},
    {179, "DecimalSeparator"}, {180, "CurrencyUnit"}, {181, "CurrencySubUnit"}, {182, "Keypad ("},
    {183, "Keypad )"}, {184, "Keypad {"}, {185, "Keypad }"}, {186, "Keypad Tab"},
    {187, "Keypad Backspace"}, {188, "Keypad A"}, {189, "Keypad B"}, {190, "Keypad C"},
    {191, "Keypad D"}, {192, "Keypad E"}, {193, "Keypad F"}, {194, "Keypad XOR"}, {195, "Keypad ^"},
    {196, "Keypad %"}, {197, "Keypad <"}, {198, "Keypad >"}, {199, "Keypad &"}, {200, "Keypad &&"},
    {201, "Keypad |"}, {202, "Keypad ||"}, {203, "Keypad :"}, {204, "Keypad #"},
    {205, "Keypad Space"}, {206, "Keypad @"}, {207, "Keypad !"}, {208, "Keypad MemStore"},
    {209, "Keypad MemRecall"}, {210, "Keypad MemClear"}, {211, "Keypad MemAdd"},
    {212, "Keypad MemSubtract"}, {213, "Keypad MemMultiply"}, {214, "Keypad MemDivide"},
    {215, "Keypad +/-"}, {216, "Keypad Clear"}, {217, "Keypad ClearEntry"}, {218, "Keypad Binary"},
    {219, "Keypad Octal"}, {220, "Keypad Decimal"}, {221, "Keypad Hexadecimal"}, {224, "Left Ctrl"},
    {225, "Left Shift"}, {226, "Left Alt"}, {227, "Left GUI"}, {228, "Right Ctrl"},
    {229, "Right Shift"}, {230, "Right Alt"}, {231, "Right GUI"}, {257, "ModeSwitch"},
    {258, "AudioNext"}, {259, "AudioPrev"}, {260, "AudioStop"}, {261, "AudioPlay"},
    {262, "AudioMute"}, {263, "MediaSelect"}, {264, "WWW"}, {265, "Mail"}, {266, "Calculator"},
    {267, "Computer"}, {268, "AC Search"}, {269, "AC Home"}, {270, "AC Back"}, {271, "AC Forward"},
    {272, "AC Stop"}, {273, "AC Refresh"}, {274, "AC Bookmarks"}, {275, "BrightnessDown"},
    {276, "BrightnessUp"}, {277, "DisplaySwitch"}, {278, "KBDIllumToggle"}, {279, "KBDIllumDown"},
    {280, "KBDIllumUp"}, {281, "Eject"}, {282, "Sleep"}, {283, "App1"}, {284, "App2"},
    {285, "AudioRewind"}, {286, "AudioFastForward"}, {287, "SoftLeft"}, {288, "SoftRight"},
    {289, "Call"}, {290, "EndCall"}};
// clang-format on

// Positions whose key is a control character, named by the position.
struct Control {
  int position;
  KeyCode key;
};
// These keys have names in kNames but character codes as their key: "Space" becomes 32, not
// position 44 with the bit, and 32 is written back as "Space". Each position here must also be in
// kNames, since keyName returns nameAt's result unchecked for them.
constexpr Control kControls[] = {{40, '\r'}, {41, 27},  {42, '\b'},
                                 {43, '\t'}, {44, ' '}, {76, 127}};

// A linear search; null for a position in a gap of the table, such as 100.
const char* nameAt(int position) {
  for (const Named& n : kNames)
    if (n.position == position) return n.name;
  return nullptr;
}

// Touches ASCII letters alone, whatever the locale, so the bytes of longer UTF-8 sequences compare
// exactly.
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameLetters(std::string_view a, std::string_view b) {
  // Equal sizes are settled first because the loop uses one index for both strings.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The code point of `name` when it is one UTF-8 sequence (its continuation bytes unchecked).
std::optional<KeyCode> decodeOne(std::string_view name) {
  // The mask undoes sign extension: where char is signed, the byte 0xC3 would otherwise widen to
  // 0xFFFFFFC3 and pass for a four-byte lead. Reading byte 0 needs a name that is not empty, which
  // keyFromName has checked.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(name[i]) & 0xffu; };
  const std::uint32_t lead = byte(0);
  std::size_t length = 1;
  std::uint32_t code = lead;
  if (lead >= 0xf0) {
    length = 4;
    code = lead & 0x07;
  } else if (lead >= 0xe0) {
    length = 3;
    code = lead & 0x0f;
  } else if (lead >= 0xc0) {
    length = 2;
    code = lead & 0x1f;
  }
  // The sequence has to fill the whole name, so a cut-off character or one with text after it is
  // refused. For the bytes C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
  if (name.size() != length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (byte(i) & 0x3f);
  return static_cast<KeyCode>(code);
}

}  // namespace

std::optional<KeyCode> keyFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (static_cast<unsigned char>(name[0]) >= 0xc0) {
    auto code = decodeOne(name);
    // Zero is refused because keyName has no name for it either; the bytes C0 80 would decode to
    // it.
    if (!code || *code == 0) return std::nullopt;
    return code;
  }
  // Has to come before the table search: "A" would match position 4 there and return a position
  // code instead of the character. "A" and "a" both give 97.
  if (name.size() == 1) return static_cast<KeyCode>(static_cast<unsigned char>(lower(name[0])));
  // The first match wins, so the order of kNames counts: "Return" stands at positions 40 and 158,
  // and the name gives '\r' through position 40. A key outside kControls keeps its position: "left
  // shift" gives 225 with the bit set.
  for (const Named& n : kNames) {
    if (!sameLetters(n.name, name)) continue;
    for (const Control& c : kControls)
      if (c.position == n.position) return c.key;
    return n.position | kPositionBit;
  }
  return std::nullopt;
}

std::string keyName(KeyCode key) {
  // Position codes are settled here, before the character path; a position without a name gives an
  // empty string.
  if (key & kPositionBit) {
    const char* name = nameAt(key & ~kPositionBit);
    return name ? name : "";
  }
  // Control characters go first, or Return and Tab would be written as raw control bytes and Space
  // as a bare blank.
  for (const Control& c : kControls)
    if (c.key == key) return nameAt(c.position);
  // Held keys use the lower-case code while names are upper case: 97 becomes 65, "A". Letters
  // outside ASCII are left as they are.
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  const auto code = static_cast<std::uint32_t>(key);
  // A character of the key's own: its UTF-8 form.
  std::string out;
  // Zero, the surrogate range and values above 0x10FFFF have no UTF-8 form, so they yield the
  // empty name.
  if (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // The inverse of decodeOne: 0xE9 splits into 3 and 0x29 and is written as C3 A9.
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    // Three groups of 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
  return out;
}

}  // namespace engine::detail
