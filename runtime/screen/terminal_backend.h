// The console on a real terminal through ncursesw.
//
// Every CP437 byte is drawn as its Unicode glyph; the 16 PC foreground and 8
// background colours use a 16-colour terminal when there is one, else the 8
// colours with bold for the bright ones; bit 7 blinks. Only cells that differ
// from what the terminal shows are sent. A terminal smaller than 80 x 25
// shows a request for a larger window, and key waits go on (dropping what is
// typed blind) until it is large enough; then the screen is drawn again.
//
// Keys arrive as the program's key codes, also the escape sequences of
// xterm, tmux and the Linux console that the terminal description lacks
// (Ctrl-PgDn, Ctrl-Home, ...). A lone Esc counts after 25 ms. Characters
// typed in UTF-8 arrive as their CP437 codes; those without one ring the bell.
//
// The terminal is restored when the backend is destroyed and when the
// program dies of SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGTERM, SIGINT or
// SIGHUP (the signal is then raised again with its default action).
#ifndef HALDOR_RUNTIME_SCREEN_TERMINAL_BACKEND_H_
#define HALDOR_RUNTIME_SCREEN_TERMINAL_BACKEND_H_

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "runtime/screen/console_backend.h"
#include "runtime/screen/screen_buffer.h"

namespace hal {

class TerminalBackend : public ConsoleBackend {
 public:
  // Takes over the terminal on standard input and output. Returns nullptr
  // and sets `error` when there is no usable terminal.
  static std::unique_ptr<TerminalBackend> Open(std::string* error);

  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const ScreenBuffer& screen) override;
  int ReadKey(const ScreenBuffer& screen, double timeout_seconds) override;
  void Bell() override;
  void Tone(double frequency, double duration_ticks) override;
  void Sleep(double seconds) override;
  bool is_color() const override { return color_; }
  // endwin(): the terminal in its normal mode for a RUN command or the end.
  void Suspend() override;
  // Curses again; the next Present() draws every cell.
  void Resume() override;

 private:
  TerminalBackend() = default;

  void SetUpColors();
  void DefineKeys();
  // The key code of an ncurses function key, or 0 when it has none.
  int MapFunctionKey(int curses_key) const;
  // Reacts to a changed terminal size; true when it is large enough.
  bool CheckSize(const ScreenBuffer& screen);
  void ShowTooSmall();
  void DrawCell(int row, int col, const Cell& cell);

  bool color_ = false;
  bool sixteen_colors_ = false;
  bool too_small_ = false;
  bool shadow_valid_ = false;
  int cursor_mode_ = -1;           // the last curs_set() value
  uint64_t shown_generation_ = 0;  // the buffer generation the terminal shows
  std::chrono::steady_clock::time_point last_poll_{};
  Cell shadow_[ScreenBuffer::kRows * ScreenBuffer::kCols];
  std::map<int, int> extra_keys_;  // ncurses key code -> program key code
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_TERMINAL_BACKEND_H_
