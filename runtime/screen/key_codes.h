// Key codes as the program sees them: printable characters by their CP437
// code, the editing and movement keys by the small control codes of the PC
// keyboard, F1 as 28 and F2 to F10 as -1 to -9.
#ifndef HALDOR_RUNTIME_SCREEN_KEY_CODES_H_
#define HALDOR_RUNTIME_SCREEN_KEY_CODES_H_

#include <string>
#include <string_view>

namespace hal {
namespace key {

constexpr int kCtrlRight = 2;
constexpr int kPgDn = 3;
constexpr int kRight = 4;
constexpr int kUp = 5;
constexpr int kEnd = 6;
constexpr int kDel = 7;
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kHome = 1;
constexpr int kEnter = 13;
constexpr int kPgUp = 18;
constexpr int kLeft = 19;
constexpr int kCtrlT = 20;
constexpr int kCtrlU = 21;
constexpr int kIns = 22;
constexpr int kCtrlW = 23;
constexpr int kCtrlEnd = 23;  // the same code as Ctrl-W
constexpr int kDown = 24;
constexpr int kCtrlY = 25;
constexpr int kCtrlLeft = 26;
constexpr int kEsc = 27;
constexpr int kF1 = 28;
constexpr int kCtrlHome = 29;
constexpr int kCtrlPgDn = 30;
constexpr int kCtrlPgUp = 31;
constexpr int kF2 = -1;
constexpr int kF3 = -2;
constexpr int kF4 = -3;
constexpr int kF5 = -4;
constexpr int kF6 = -5;
constexpr int kF7 = -6;
constexpr int kF8 = -7;
constexpr int kF9 = -8;
constexpr int kF10 = -9;
constexpr int kShiftTab = 271;

// The code of function key n (1-10); 0 for any other n.
constexpr int FunctionKey(int n) { return n == 1 ? kF1 : (n >= 2 && n <= 10 ? 1 - n : 0); }

}  // namespace key

// The code of a key named as people write it: "Enter", "Esc", "Up",
// "PgDn", "Ctrl-PgDn", "F10", "Ctrl-W", "Ctrl-A" ... (any case, "Ctrl+X" as
// well as "Ctrl-X"). 0 when the name is unknown.
int KeyCodeByName(std::string_view name);

// A readable name for a key code: the name KeyCodeByName() knows, else the
// character itself for printable codes, else the number.
std::string KeyName(int code);

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_KEY_CODES_H_
