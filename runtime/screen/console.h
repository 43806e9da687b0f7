// The console: the screen buffer, the colour setting, the keyboard and the
// display backend, and the screen commands of the language (@ SAY, CLEAR,
// BOX, ?, ...). One Console is owned by the Runtime; the run time's output
// and the program's direct writes share its one ScreenBuffer.
#ifndef HALDOR_RUNTIME_SCREEN_CONSOLE_H_
#define HALDOR_RUNTIME_SCREEN_CONSOLE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/lang/get_field.h"
#include "runtime/lang/value.h"
#include "runtime/screen/color_setting.h"
#include "runtime/screen/console_backend.h"
#include "runtime/screen/keyboard.h"
#include "runtime/screen/screen_buffer.h"

namespace hal {

class Runtime;

// An item of the next MENU TO (@ r, c PROMPT text MESSAGE msg).
struct MenuPrompt {
  int row = 0;
  int col = 0;
  std::string text;
  std::string message;
};

// What READVAR() and UPDATED() report.
struct ReadState {
  std::string readvar;   // the field being edited, "" outside a READ
  bool updated = false;  // whether the last READ changed a value
};

// Receives what ? and ?? write, for the printer and the alternate file:
// the bytes exactly as written, a new line as CR LF.
using OutputTap = std::function<void(std::string_view bytes)>;
// Receives @ ... SAY output while SET DEVICE TO PRINTER is on.
using SayTap = std::function<void(int row, int col, std::string_view text)>;
// Evaluates a VALID text as a condition.
using ConditionChecker = std::function<bool(Runtime& rt, std::string_view condition)>;

class Console {
 public:
  // A console on a headless backend with no scripted keys; the program's
  // start-up installs the terminal backend.
  explicit Console(Runtime& rt);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  ScreenBuffer& screen() { return screen_; }
  const ScreenBuffer& screen() const { return screen_; }
  Keyboard& keyboard() { return keyboard_; }
  ColorSetting& colors() { return colors_; }
  const ColorSetting& colors() const { return colors_; }
  ConsoleBackend& backend() { return *backend_; }
  // Replaces the display; the new one shows the buffer at the next refresh.
  void set_backend(std::unique_ptr<ConsoleBackend> backend);

  // Shows the buffer on the display when it changed since the last time.
  // Key waits and pauses do this themselves.
  void Refresh();

  // --- Colours -----------------------------------------------------------
  // SETCOLOR(new): applies a colour string and returns the setting before
  // it; an empty text only returns the setting.
  std::string SetColor(std::string_view colors);
  // SET COLOR TO text; an empty text restores the default colours.
  void SetColorTo(std::string_view colors);
  // ISCOLOR(): whether the display shows colours.
  bool IsColor() const { return backend_->is_color(); }

  // --- Output at a position ----------------------------------------------
  // @ r, c SAY text: writes in the standard colour and leaves the cursor
  // after the text. Text beyond column 79 is dropped. Under SET DEVICE TO
  // PRINTER the text goes to the printer instead (set_say_tap()).
  void Say(int row, int col, std::string_view text);
  // @ r, c SAY value [PICTURE p]: formats the value first (TRANSFORM).
  // Throws RuntimeFault for an array.
  void SayValue(int row, int col, const Value& value, std::string_view picture = {});
  // @ r, c: clears the row from column c to its end in the standard colour
  // and leaves the cursor at r, c.
  void ClearToEndOfRow(int row, int col);
  // CLEAR: clears the screen in the standard colour, puts the cursor at 0, 0
  // and discards the pending GETs.
  void Clear();
  // @ t, l CLEAR TO b, r: blanks the rectangle; the cursor goes to t, l.
  void ClearRegion(int top, int left, int bottom, int right);
  // SCROLL(t, l, b, r, n): moves the rectangle up n rows (down for n < 0),
  // blanking what comes free; 0 blanks it.
  void Scroll(int top, int left, int bottom, int right, int n);
  // @ t, l, b, r BOX chars: a frame of 8 characters (top-left, top,
  // top-right, right, bottom-right, bottom, bottom-left, left) and, when a
  // ninth is given, a fill of the inside. Missing characters count as blanks.
  void Box(int top, int left, int bottom, int right, std::string_view chars);
  // @ t, l TO b, r [DOUBLE]: a single or double line frame; a rectangle one
  // row high or one column wide becomes a line.
  void Frame(int top, int left, int bottom, int right, bool double_line);

  // ROW(), COL(): the cursor position.
  int Row() const { return screen_.cursor_row(); }
  int Col() const { return screen_.cursor_col(); }
  void SetPosition(int row, int col) { screen_.SetCursor(row, col); }
  // SET CURSOR ON/OFF.
  void SetCursorOn(bool on);

  // --- Scoreboard ----------------------------------------------------------
  // Under SET SCOREBOARD ON writes `text` on row 0 from column 60 in the
  // standard colour, where READ and MEMOEDIT tell their state; otherwise
  // does nothing.
  void ShowScoreboard(std::string_view text);
  // The insert state on the scoreboard: "Ins" while SET INSERT is on,
  // blanks over it when it is off.
  void ShowInsertState();

  // --- Streamed output -----------------------------------------------------
  // ?: a new line, then the values separated by blanks; on the screen under
  // SET CONSOLE ON, and handed to the output tap for the printer and the
  // alternate file (see set_output_tap()).
  void QOut(std::span<const Value> values);
  // ??: the values separated by blanks, without the new line.
  void QQOut(std::span<const Value> values);
  // Writes text on the screen at the cursor (under SET CONSOLE ON): CR and
  // LF move the cursor, BEL rings, other bytes show; the screen scrolls up
  // at the bottom. No copies go to the printer or the alternate file.
  void WriteText(std::string_view text);
  // Where the copies of ? and ?? go: the tap gets "\r\n" for the new line
  // of ? and the text of the items as separate calls. Without a tap they go
  // to an OutputRouter (printer and alternate file as their switches ask).
  void set_output_tap(OutputTap tap) { output_tap_ = std::move(tap); }
  // Where @ ... SAY goes under SET DEVICE TO PRINTER; without a tap, to
  // Printer::SayAt().
  void set_say_tap(SayTap tap) { say_tap_ = std::move(tap); }

  // --- Sound and time -----------------------------------------------------
  // ?? CHR(7): rings the bell.
  void Bell() { backend_->Bell(); }
  // TONE(frequency, duration in clock ticks of 1/18.2 s).
  void Tone(double frequency, double ticks);
  // Shows the screen and waits the given time without reading keys.
  void Pause(double seconds);
  // WAIT [prompt]: writes the prompt on a new line, waits for any key and
  // returns it.
  int Wait(std::string_view prompt);

  // --- Forms and menus ----------------------------------------------------
  // The GETs declared since the last READ or CLEAR GETS.
  std::vector<GetField>& pending_gets() { return pending_gets_; }
  // CLEAR GETS.
  void ClearGets() { pending_gets_.clear(); }
  ReadState& read_state() { return read_state_; }
  // The items of the next MENU TO.
  std::vector<MenuPrompt>& prompts() { return prompts_; }
  // SET MESSAGE TO row [CENTER]; a row < 0 switches menu messages off.
  void SetMessageRow(int row, bool center) {
    message_row_ = row;
    message_center_ = center;
  }
  int message_row() const { return message_row_; }
  bool message_center() const { return message_center_; }
  // How VALID texts are evaluated: by the expression evaluator unless a
  // test installs its own.
  void set_condition_checker(ConditionChecker checker) { condition_checker_ = std::move(checker); }
  const ConditionChecker& condition_checker() const { return condition_checker_; }

 private:
  void NewLine();
  void Emit(std::string_view bytes);
  void WriteValues(std::span<const Value> values);

  Runtime& rt_;
  ScreenBuffer screen_;
  ColorSetting colors_;
  Keyboard keyboard_;
  std::unique_ptr<ConsoleBackend> backend_;
  uint64_t presented_generation_ = 0;
  std::vector<GetField> pending_gets_;
  std::vector<MenuPrompt> prompts_;
  ReadState read_state_;
  int message_row_ = -1;
  bool message_center_ = false;
  OutputTap output_tap_;
  SayTap say_tap_;
  ConditionChecker condition_checker_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_CONSOLE_H_
