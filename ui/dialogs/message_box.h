// MSG: a message of up to nine lines in a pop-up window, closed by a key or,
// when a time-out is given, after that many seconds.
#ifndef HALDOR_UI_DIALOGS_MESSAGE_BOX_H_
#define HALDOR_UI_DIALOGS_MESSAGE_BOX_H_

#include <initializer_list>
#include <span>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The most lines a message shows without and with a time-out.
inline constexpr size_t kMaxMessageLines = 9;
inline constexpr size_t kMaxTimedMessageLines = 8;

// MSG([seconds,] line 1 [, ... line 9]) as a call passes it: a first
// argument that is a number is the time-out. With w = max(longest text line
// + 1, 16) opens MAKEBOX(8, left, bottom, left + w + 2, C_POPCOL), left =
// INT((79 - w) / 2 - 1), and writes line k at (8 + k, left + 2); lines that
// are not texts are shown as text but do not widen the box. Without a
// time-out, or with 0, bottom is 8 + lines + 3 and "Press a key..." at
// (bottom - 1, left + 2) waits for any key; with a time-out above 0, bottom
// is 8 + lines + 1 and the box closes after the seconds or at a key (the key
// is taken). A negative time-out closes the box at once. The cursor is on
// afterwards.
void ShowMessage(Runtime& rt, std::span<const Value> args);

// MSG(line 1, ...): waits for a key.
void ShowMessage(Runtime& rt, std::initializer_list<std::string_view> lines);

// MSG(seconds, line 1, ...).
void ShowMessage(Runtime& rt, double seconds, std::initializer_list<std::string_view> lines);

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_MESSAGE_BOX_H_
