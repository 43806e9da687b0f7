/*
 * Translates between key names and key codes through one table, searched from the top in both
 * directions. KeyCodeByName() first brings the name to the table's spelling and falls back on
 * arithmetic for Ctrl letters the table lacks; KeyName() falls back on the character or the
 * number. Names can share a code, so a name turned into a code and back may come out different.
 */
#include "runtime/screen/key_codes.h"

#include <string>

#include "runtime/core/ascii_text.h"

namespace hal {

namespace {

struct NamedKey {
  const char* name;
  int code;
};

// Names are compared in upper case with "+" read as "-". When two names
// share a code, the first one is the name KeyName() gives.
// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"ENTER", key::kEnter},         {"RETURN", key::kEnter},       {"ESC", key::kEsc},
    {"ESCAPE", key::kEsc},          {"UP", key::kUp},              {"DOWN", key::kDown},
    {"LEFT", key::kLeft},           {"RIGHT", key::kRight},        {"PGUP", key::kPgUp},
    {"PGDN", key::kPgDn},           {"HOME", key::kHome},          {"END", key::kEnd},
    {"CTRL-HOME", key::kCtrlHome},  {"CTRL-W", key::kCtrlW},       {"CTRL-END", key::kCtrlEnd},
    {"CTRL-PGUP", key::kCtrlPgUp},  {"CTRL-PGDN", key::kCtrlPgDn}, {"CTRL-LEFT", key::kCtrlLeft},
    {"CTRL-RIGHT", key::kCtrlRight}, {"INS", key::kIns},           {"INSERT", key::kIns},
    {"DEL", key::kDel},             {"DELETE", key::kDel},         {"BACKSPACE", key::kBackspace},
    {"BS", key::kBackspace},        {"TAB", key::kTab},            {"SHIFT-TAB", key::kShiftTab},
    {"CTRL-Y", key::kCtrlY},        {"CTRL-T", key::kCtrlT},       {"CTRL-U", key::kCtrlU},
    {"SPACE", ' '},                 {"F1", key::kF1},              {"F2", key::kF2},
    {"F3", key::kF3},               {"F4", key::kF4},              {"F5", key::kF5},
    {"F6", key::kF6},               {"F7", key::kF7},              {"F8", key::kF8},
    {"F9", key::kF9},               {"F10", key::kF10},
};
// clang-format on

std::string Canonical(std::string_view name) {
  // Each character maps to exactly one, so "Ctrl+x" becomes "CTRL-X", still the six bytes that the
  // Ctrl-letter test in KeyCodeByName() expects.
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c == '+') c = '-';
    out.push_back(AsciiUpper(c));
  }
  return out;
}

}  // namespace

int KeyCodeByName(std::string_view name) {
  std::string canon = Canonical(name);
  for (const NamedKey& k : kNamedKeys) {
    if (canon == k.name) return k.code;
  }
  // Ctrl-A ... Ctrl-Z not named above give their control codes.
  if (canon.size() == 6 && canon.compare(0, 5, "CTRL-") == 0 && canon[5] >= 'A' && canon[5] <= 'Z') {
    // "CTRL-C" gives 'C' - 'A' + 1 = 3, the same code as PGDN.
    return canon[5] - 'A' + 1;
  }
  return 0;
}

std::string KeyName(int code) {
  for (const NamedKey& k : kNamedKeys) {
    // Space is kept out of the search so that code 32 gives the character itself and not the word
    // SPACE. Code 23 gives CTRL-W, whose entry stands before CTRL-END.
    if (k.code == code && code != ' ') return Canonical(k.name);
  }
  if (code >= 32 && code < 127) return std::string(1, static_cast<char>(code));
  return std::to_string(code);
}

}  // namespace hal
