/*
 * Turns the screen commands into cell writes on one buffer and shows them on a replaceable
 * backend. Drawing changes only the buffer; Refresh() hands it to the backend when its generation
 * has moved, and Tone() and Pause() call it first, so the user sees the current screen before
 * either starts. Positioned output goes through Say(), which the device switch can divert to the
 * printer. Streamed output runs from QOut() or QQOut() to WriteText() for the screen and Emit()
 * for the copies. Both paths turn to FaultDialog when the printer or a copy fails.
 */
#include "runtime/screen/console.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/fault.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/picture_format.h"
#include "runtime/output/printer.h"
#include "runtime/runtime.h"
#include "runtime/screen/fault_dialog.h"
#include "runtime/screen/headless_backend.h"
#include "runtime/screen/output_router.h"

namespace hal {

namespace {

// Where READ and MEMOEDIT tell their state.
constexpr int kScoreboardRow = 0;
constexpr int kScoreboardCol = 60;

// Both strings run clockwise from the top-left corner, the order Box() reads by index. Frame()
// also takes index 1 for a flat line and index 3 for an upright one, so reordering breaks both.
constexpr char kSingleFrame[] = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
constexpr char kDoubleFrame[] = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";

// The text ? and ?? show for a value.
std::string StreamText(const Value& v) {
  if (v.is_logical()) return v.logical() ? ".T." : ".F.";
  if (v.is_nil()) return "NIL";
  if (v.is_array()) return "{...}";
  return Transform(v, "");
}

// A VALID text is an expression that must give a logical.
bool EvaluateCondition(Runtime& rt, std::string_view condition) {
  Value v = EvaluateText(rt, condition);
  if (!v.is_logical()) {
    throw RuntimeFault(FaultKind::kTypeMismatch, "VALID condition is not logical: " + std::string(condition));
  }
  return v.logical();
}

}  // namespace

// The keyboard is built before the backend and receives a console that still has none, so its
// constructor must not use the backend.
Console::Console(Runtime& rt)
    : rt_(rt),
      keyboard_(rt, *this),
      backend_(std::make_unique<HeadlessBackend>(rt)),
      condition_checker_(EvaluateCondition) {}

Console::~Console() = default;

void Console::set_backend(std::unique_ptr<ConsoleBackend> backend) {
  backend_ = std::move(backend);
  // Forgets what the old display showed: any buffer generation other than 0 now differs, and the
  // next Refresh() presents to the new backend.
  presented_generation_ = 0;
}

void Console::Refresh() {
  if (screen_.generation() == presented_generation_) return;
  backend_->Present(screen_);
  presented_generation_ = screen_.generation();
}

std::string Console::SetColor(std::string_view colors) {
  // Taken before Apply(), so that a caller can pass the returned text back to restore the colours.
  std::string before = colors_.ToString();
  if (!colors.empty()) colors_.Apply(colors);
  return before;
}

void Console::SetColorTo(std::string_view colors) {
  if (colors.empty()) {
    colors_.Reset();
  } else {
    colors_.Apply(colors);
  }
}

void Console::Say(int row, int col, std::string_view text) {
  // Under the printer device the screen and its cursor stay untouched, and an installed tap takes
  // the text in place of the printer.
  if (rt_.switches().device_printer) {
    if (say_tap_) {
      say_tap_(row, col, text);
    } else if (!rt_.printer().SayAt(row, col, text)) {
      // A printer that cannot take the text asks Retry? (Y/N) until it does.
      FaultDialog(rt_).RecoverOutput();
    }
    return;
  }
  screen_.PutText(row, col, text, colors_.standard());
  // Counts the full text even where it runs past the edge: four characters at column 78 ask for
  // column 82. WriteText() copes with such a column by wrapping first.
  screen_.SetCursor(row, col + static_cast<int>(text.size()));
}

void Console::SayValue(int row, int col, const Value& value, std::string_view picture) {
  if (value.is_array()) throw RuntimeFault(FaultKind::kTypeMismatch, "SAY of an array");
  Say(row, col, Transform(value, picture));
}

void Console::ClearToEndOfRow(int row, int col) {
  screen_.Fill(row, col, row, ScreenBuffer::kCols - 1, ' ', colors_.standard());
  screen_.SetCursor(row, col);
}

void Console::Clear() {
  screen_.Fill(0, 0, ScreenBuffer::kRows - 1, ScreenBuffer::kCols - 1, ' ', colors_.standard());
  screen_.SetCursor(0, 0);
  ClearGets();
}

void Console::ClearRegion(int top, int left, int bottom, int right) {
  screen_.Fill(top, left, bottom, right, ' ', colors_.standard());
  screen_.SetCursor(top, left);
}

void Console::Scroll(int top, int left, int bottom, int right, int n) {
  screen_.Scroll(top, left, bottom, right, n, colors_.standard());
}

void Console::Box(int top, int left, int bottom, int right, std::string_view chars) {
  // Swapped corners draw nothing here, whereas Frame() puts them in order before it calls.
  if (top > bottom || left > right) return;
  // The cast keeps bytes above 127 from turning negative where char is signed.
  auto ch = [&](size_t i) -> uint8_t { return i < chars.size() ? static_cast<uint8_t>(chars[i]) : ' '; };
  uint8_t attr = colors_.standard();
  // The fill needs at least one row and one column between the edges: rows 5 to 7 leave row 6,
  // rows 5 to 6 leave none.
  if (chars.size() >= 9 && bottom - top > 1 && right - left > 1) {
    screen_.Fill(top + 1, left + 1, bottom - 1, right - 1, ch(8), attr);
  }
  for (int c = left + 1; c < right; ++c) {
    screen_.Put(top, c, ch(1), attr);
    screen_.Put(bottom, c, ch(5), attr);
  }
  for (int r = top + 1; r < bottom; ++r) {
    screen_.Put(r, left, ch(7), attr);
    screen_.Put(r, right, ch(3), attr);
  }
  // The edge loops stop short of the corners, so these four cells are written here alone. In a box
  // one row high the bottom corners overwrite the top ones.
  screen_.Put(top, left, ch(0), attr);
  screen_.Put(top, right, ch(2), attr);
  screen_.Put(bottom, left, ch(6), attr);
  screen_.Put(bottom, right, ch(4), attr);
  screen_.SetCursor(top + 1, left + 1);
}

void Console::Frame(int top, int left, int bottom, int right, bool double_line) {
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  const char* frame = double_line ? kDoubleFrame : kSingleFrame;
  uint8_t attr = colors_.standard();
  // Box() would put corner characters at the ends of a flat rectangle, so a plain line is drawn
  // instead.
  if (top == bottom) {
    for (int c = left; c <= right; ++c) screen_.Put(top, c, static_cast<uint8_t>(frame[1]), attr);
    screen_.SetCursor(top, right + 1);
    return;
  }
  if (left == right) {
    for (int r = top; r <= bottom; ++r) screen_.Put(r, left, static_cast<uint8_t>(frame[3]), attr);
    screen_.SetCursor(bottom + 1, left);
    return;
  }
  // Exactly eight characters are passed, so Box() sees no ninth and leaves the inside as it was.
  Box(top, left, bottom, right, std::string_view(frame, 8));
}

void Console::ShowScoreboard(std::string_view text) {
  if (!rt_.switches().scoreboard) return;
  screen_.PutText(kScoreboardRow, kScoreboardCol, text, colors_.standard());
}

void Console::ShowInsertState() { ShowScoreboard(rt_.switches().insert ? "Ins" : "   "); }

void Console::SetCursorOn(bool on) {
  rt_.switches().cursor = on;
  screen_.set_cursor_on(on);
}

void Console::NewLine() {
  int row = screen_.cursor_row() + 1;
  // The cursor may already stand below the screen, so the scroll covers the whole excess: from the
  // last row it is 1, from two rows lower it is 3.
  if (row >= ScreenBuffer::kRows) {
    screen_.Scroll(0, 0, ScreenBuffer::kRows - 1, ScreenBuffer::kCols - 1, row - (ScreenBuffer::kRows - 1),
                   colors_.standard());
    row = ScreenBuffer::kRows - 1;
  }
  screen_.SetCursor(std::max(row, 0), 0);
}

void Console::WriteText(std::string_view text) {
  if (!rt_.switches().console) return;
  for (char raw : text) {
    int row = screen_.cursor_row();
    int col = screen_.cursor_col();
    switch (raw) {
      case '\r': screen_.SetCursor(row, 0); continue;
      case '\n':
        NewLine();
        // NewLine() returns to column 0, but a bare line feed keeps its column; only a carriage
        // return goes to the left edge.
        screen_.SetCursor(screen_.cursor_row(), col);
        continue;
      case '\a': Bell(); continue;
      default: break;
    }
    // Wrapping waits for the next visible character. A line that exactly fills the row and is
    // followed by CR LF therefore gives no extra blank row.
    if (col >= ScreenBuffer::kCols) {
      NewLine();
      row = screen_.cursor_row();
      col = 0;
    }
    if (row >= ScreenBuffer::kRows) {
      // Brought back to the last row first, so that NewLine() scrolls by one row however far below
      // the cursor was. The character still goes to the column saved in col.
      screen_.SetCursor(ScreenBuffer::kRows - 1, col);
      NewLine();
      row = screen_.cursor_row();
    }
    screen_.Put(row, std::max(col, 0), static_cast<uint8_t>(raw), colors_.standard());
    screen_.SetCursor(row, std::max(col, 0) + 1);
  }
}

void Console::WriteValues(std::span<const Value> values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) text += ' ';
    text += StreamText(values[i]);
  }
  WriteText(text);
  // Runs even when SET CONSOLE is off, since that switch silences only WriteText().
  Emit(text);
}

void Console::Emit(std::string_view bytes) {
  if (output_tap_) {
    output_tap_(bytes);
    return;
  }
  OutputRouter router(rt_);
  // The router is told of a new line through its own call, recognised by the exact bytes, so
  // QOut() must send them apart from the values.
  const bool delivered = bytes == "\r\n" ? router.NewLine() : router.Write(bytes);
  // A copy the printer or the alternate file cannot take asks Retry? (Y/N)
  // until it is delivered.
  if (!delivered) FaultDialog(rt_).RecoverOutput();
}

void Console::QOut(std::span<const Value> values) {
  WriteText("\r\n");
  Emit("\r\n");
  WriteValues(values);
}

void Console::QQOut(std::span<const Value> values) { WriteValues(values); }

void Console::Tone(double frequency, double ticks) {
  Refresh();
  backend_->Tone(frequency, ticks);
}

void Console::Pause(double seconds) {
  Refresh();
  backend_->Sleep(seconds);
}

int Console::Wait(std::string_view prompt) {
  // The prompt goes through WriteText() only: it is not copied to the printer or the alternate
  // file, and SET CONSOLE OFF hides it while the wait still happens.
  if (!prompt.empty()) {
    WriteText("\r\n");
    WriteText(prompt);
  }
  return keyboard_.WaitKey();
}

}  // namespace hal
