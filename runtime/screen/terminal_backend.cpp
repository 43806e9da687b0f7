/*
 * Shows the program's character screen through curses and turns what is typed into the program's
 * key codes. Open() prepares locale, curses, signal handlers, colours and keys in that order;
 * afterwards ReadKey() presents the buffer and waits for input, and Present() compares the buffer
 * with a shadow copy and draws the cells that differ. Clearing shadow_valid_ forces a full redraw,
 * which Resume() and CheckSize() rely on. The flag curses_active says who must call endwin():
 * destructor, Suspend() and signal handler each take it with an atomic exchange, so one of them
 * restores the terminal and the others skip it.
 */
#include "runtime/screen/terminal_backend.h"

#ifndef _XOPEN_SOURCE_EXTENDED
// Must come before curses.h, which otherwise may not declare the wide-character calls used below
// (get_wch, setcchar, mvadd_wch).
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstring>
#include <thread>

#include "runtime/core/cp437.h"
#include "runtime/screen/key_codes.h"

namespace hal {

namespace {

// Signal handlers cannot reach the backend object, so whether curses owns
// the terminal is kept here; there is at most one terminal per process.
std::atomic<bool> curses_active{false};

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGTERM, SIGINT, SIGHUP};
// Slot i holds the action that was in force for kFatalSignals[i], so both arrays are walked with
// the same index.
struct sigaction previous_actions[sizeof kFatalSignals / sizeof kFatalSignals[0]];

// The exchange skips endwin() when curses is suspended or already closed. The default action is
// set before raising, so the process still ends by the original signal and its parent sees that in
// the exit status.
void RestoreTerminalAndDie(int sig) {
  if (curses_active.exchange(false)) endwin();
  signal(sig, SIG_DFL);
  raise(sig);
}

// Called after newterm(), so whatever handlers curses set for these signals are the ones saved and
// replaced here.
void InstallSignalHandlers() {
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RestoreTerminalAndDie;
    sigemptyset(&action.sa_mask);
    // The handler is dropped on entry, so a second fault of the same kind while restoring the
    // terminal ends the process instead of looping.
    action.sa_flags = SA_RESETHAND;
    sigaction(kFatalSignals[i], &action, &previous_actions[i]);
  }
}

void RemoveSignalHandlers() {
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
    sigaction(kFatalSignals[i], &previous_actions[i], nullptr);
  }
}

// PC colour numbers (N B G BG R RB GR W) to curses colour numbers.
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Escape sequences of common terminals, in case the terminal description
// does not know them.
struct Sequence {
  const char* bytes;
  int code;
};
constexpr Sequence kSequences[] = {
    {"\033[1;5H", key::kCtrlHome}, {"\033[7^", key::kCtrlHome},    {"\033[1;5~", key::kCtrlHome},
    {"\033[1;5F", key::kCtrlEnd},  {"\033[8^", key::kCtrlEnd},     {"\033[4;5~", key::kCtrlEnd},
    {"\033[5;5~", key::kCtrlPgUp}, {"\033[5^", key::kCtrlPgUp},    {"\033[6;5~", key::kCtrlPgDn},
    {"\033[6^", key::kCtrlPgDn},   {"\033[1;5D", key::kCtrlLeft},  {"\033Od", key::kCtrlLeft},
    {"\033[5D", key::kCtrlLeft},   {"\033[1;5C", key::kCtrlRight}, {"\033Oc", key::kCtrlRight},
    {"\033[5C", key::kCtrlRight},  {"\033[1~", key::kHome},        {"\033[7~", key::kHome},
    {"\033[H", key::kHome},        {"\033OH", key::kHome},         {"\033[4~", key::kEnd},
    {"\033[8~", key::kEnd},        {"\033[F", key::kEnd},          {"\033OF", key::kEnd},
    {"\033[2~", key::kIns},        {"\033[3~", key::kDel},         {"\033[5~", key::kPgUp},
    {"\033[6~", key::kPgDn},       {"\033[A", key::kUp},           {"\033[B", key::kDown},
    {"\033[C", key::kRight},       {"\033[D", key::kLeft},         {"\033OA", key::kUp},
    {"\033OB", key::kDown},        {"\033OC", key::kRight},        {"\033OD", key::kLeft},
    {"\033OP", key::kF1},          {"\033OQ", key::kF2},           {"\033OR", key::kF3},
    {"\033OS", key::kF4},          {"\033[11~", key::kF1},         {"\033[12~", key::kF2},
    {"\033[13~", key::kF3},        {"\033[14~", key::kF4},         {"\033[[A", key::kF1},
    {"\033[[B", key::kF2},         {"\033[[C", key::kF3},          {"\033[[D", key::kF4},
    {"\033[[E", key::kF5},         {"\033[15~", key::kF5},         {"\033[17~", key::kF6},
    {"\033[18~", key::kF7},        {"\033[19~", key::kF8},         {"\033[20~", key::kF9},
    {"\033[21~", key::kF10},       {"\033[Z", key::kShiftTab},
};

constexpr const char* kTooSmall1 = "The window is too small.";
constexpr const char* kTooSmall2 = "Please make it at least 80 x 25.";

}  // namespace

// The checks that can fail come before curses_active is set and the handlers are installed, so a
// failed call leaves neither behind.
std::unique_ptr<TerminalBackend> TerminalBackend::Open(std::string* error) {
  if (curses_active.load()) {
    *error = "the terminal is already in use";
    return nullptr;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    *error = "standard input and output must be a terminal";
    return nullptr;
  }
  // The glyphs need a UTF-8 locale; fall back to the C one with UTF-8.
  std::setlocale(LC_ALL, "");
  // Changes the character type category alone, leaving the user's other locale settings. It has to
  // precede newterm(), because curses takes the character encoding from the locale in force when
  // it starts.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  // Unlike initscr(), which ends the process on an unknown terminal, newterm() returns null and
  // lets the caller report the error.
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    *error = "the terminal type is not known (check TERM)";
    return nullptr;
  }
  set_term(screen);
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend());
  curses_active.store(true);
  InstallSignalHandlers();
  // Ctrl-C, Ctrl-Z and the like now arrive as characters, not signals; ReadKey() hands them on as
  // codes below 32.
  raw();
  noecho();
  // Keeps Enter as carriage return (13) instead of turning it into newline (10).
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  // Without this, writing the bottom right cell of a terminal of exactly 80 x 25 could scroll the
  // screen.
  scrollok(stdscr, FALSE);
  set_escdelay(25);
  backend->SetUpColors();
  backend->DefineKeys();
  backend->too_small_ = LINES < ScreenBuffer::kRows || COLS < ScreenBuffer::kCols;
  if (backend->too_small_) backend->ShowTooSmall();
  return backend;
}

// After Suspend() the flag is already false and endwin() is not repeated, but the signal handlers
// are still installed and are removed either way.
TerminalBackend::~TerminalBackend() {
  if (curses_active.exchange(false)) {
    curs_set(1);
    endwin();
  }
  RemoveSignalHandlers();
}

// A second call does nothing. The cursor mode becomes -1, which equals no real mode, so the next
// full Present() sets the cursor again.
void TerminalBackend::Suspend() {
  if (!curses_active.exchange(false)) return;
  curs_set(1);
  endwin();
  cursor_mode_ = -1;
}

// Does nothing while curses is already active. The refresh() after endwin() is what puts the
// terminal back into curses mode.
void TerminalBackend::Resume() {
  if (curses_active.exchange(true)) return;
  clear();
  refresh();
  shadow_valid_ = false;
}

void TerminalBackend::SetUpColors() {
  color_ = has_colors();
  if (!color_) return;
  start_color();
  // Sixteen foregrounds on eight backgrounds take 128 pairs, numbered 1 to 128 because pair 0 is
  // reserved for the default colours; hence at least 129. COLORS and COLOR_PAIRS are set by
  // start_color(), so they are read after it.
  sixteen_colors_ = COLORS >= 16 && COLOR_PAIRS >= 129;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      if (sixteen_colors_) {
        // The PC order differs from the curses order, so the low three bits go through the table
        // and the bright bit adds 8. Bright red on blue (fg 12, bg 1) becomes pair 1 + 16 + 12 =
        // 29 with foreground COLOR_RED + 8. DrawCell() must use the same numbering.
        init_pair(static_cast<short>(1 + bg * 16 + fg), static_cast<short>(kCursesColor[fg & 7] + (fg & 8 ? 8 : 0)),
                  kCursesColor[bg]);
      } else if (fg < 8 && 1 + bg * 8 + fg < COLOR_PAIRS) {
        // Bright colours get no pair here, as DrawCell() makes them with bold. The highest number
        // is 1 + 56 + 7 = 64, so a terminal with 64 pairs (0 to 63) goes without white on white.
        init_pair(static_cast<short>(1 + bg * 8 + fg), kCursesColor[fg], kCursesColor[bg]);
      }
    }
  }
}

void TerminalBackend::DefineKeys() {
  // Codes of our own, far above those ncurses hands out to the extended keys
  // of the terminal description (which start just above KEY_MAX).
  int next_code = KEY_MAX + 0x4000;
  for (const Sequence& s : kSequences) {
    // A positive result is the code already bound to the sequence, 0 means unbound, and a negative
    // one means a conflict with another sequence. MapFunctionKey() also searches extra_keys_, so
    // the first table entry to claim a known code keeps it.
    int known = key_defined(s.bytes);
    if (known > 0) {
      // The description knows it already: map its code unless it is a
      // standard ncurses key we map anyway.
      if (MapFunctionKey(known) == 0) extra_keys_[known] = s.code;
      continue;
    }
    if (known < 0) continue;  // a prefix of another sequence: leave it alone
    // Sequences for the same key get separate curses codes that map to one program key, as with
    // the three for kCtrlHome. A code is used up only when the definition succeeds.
    if (define_key(s.bytes, next_code) == OK) extra_keys_[next_code++] = s.code;
  }
}

// Fixed curses codes win over extra_keys_. DefineKeys() calls this while it is still filling the
// map, and ReadKey() treats the result 0 as a key to ignore.
int TerminalBackend::MapFunctionKey(int k) const {
  switch (k) {
    case KEY_UP: return key::kUp;
    case KEY_DOWN: return key::kDown;
    case KEY_LEFT: return key::kLeft;
    case KEY_RIGHT: return key::kRight;
    case KEY_HOME: return key::kHome;
    case KEY_END: return key::kEnd;
    case KEY_PPAGE: return key::kPgUp;
    case KEY_NPAGE: return key::kPgDn;
    case KEY_IC: return key::kIns;
    case KEY_DC: return key::kDel;
    case KEY_BACKSPACE: return key::kBackspace;
    case KEY_ENTER: return key::kEnter;
    case KEY_BTAB: return key::kShiftTab;
    // The corner keys of the numeric keypad act as Home, End, PgUp and PgDn.
    case KEY_A1: return key::kHome;
    case KEY_C1: return key::kEnd;
    case KEY_A3: return key::kPgUp;
    case KEY_C3: return key::kPgDn;
    default: break;
  }
  // F3 gives 3 here; F11 and above fall through to extra_keys_.
  if (k >= KEY_F(1) && k <= KEY_F(10)) return key::FunctionKey(k - KEY_F(0));
  auto it = extra_keys_.find(k);
  return it == extra_keys_.end() ? 0 : it->second;
}

void TerminalBackend::ShowTooSmall() {
  erase();
  // Two lines around the middle: 24 lines give rows 11 and 12. With a single line the row is
  // raised from -1 to 0 and the second text is left out below.
  int row = LINES / 2 - 1;
  if (row < 0) row = 0;
  int width = COLS;
  // The first text has 24 characters, so 60 columns start it at 18. In 20 columns the start would
  // be -2; it becomes 0 and the text is cut to 20 characters.
  auto centre = [&](int r, const char* text) {
    int len = static_cast<int>(std::strlen(text));
    int col = (width - len) / 2;
    mvaddnstr(r, col < 0 ? 0 : col, text, width);
  };
  attrset(A_NORMAL);
  centre(row, kTooSmall1);
  if (row + 1 < LINES) centre(row + 1, kTooSmall2);
  curs_set(0);
  // Recording the hidden cursor lets a later Present() notice the difference and show it again.
  cursor_mode_ = 0;
  refresh();
}

bool TerminalBackend::CheckSize(const ScreenBuffer& screen) {
  bool small = LINES < ScreenBuffer::kRows || COLS < ScreenBuffer::kCols;
  if (small) {
    too_small_ = true;
    ShowTooSmall();
    return false;
  }
  if (too_small_ || !shadow_valid_) {
    too_small_ = false;
    erase();
    // What the terminal shows after this is not known, so the next refresh() repaints it from
    // scratch instead of sending differences.
    clearok(curscr, TRUE);
  }
  // The buffer itself has not changed, so without this Present() would return at its generation
  // test. too_small_ is cleared above for the same reason: Present() draws nothing while it is
  // set.
  shadow_valid_ = false;
  Present(screen);
  return true;
}

// The attribute holds the foreground in bits 0-3, the background in bits 4-6 and blink in bit 7.
// For 0x1E (fg 14, bg 1) a 16-colour terminal gets pair 1 + 16 + 14 = 31, an 8-colour one pair 1 +
// 8 + 6 = 15 with bold.
void TerminalBackend::DrawCell(int row, int col, const Cell& cell) {
  wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
  int fg = cell.attr & 0x0F;
  int bg = (cell.attr >> 4) & 0x07;
  attr_t attrs = A_NORMAL;
  short pair = 0;
  if (color_) {
    if (sixteen_colors_) {
      pair = static_cast<short>(1 + bg * 16 + fg);
    } else {
      pair = static_cast<short>(1 + bg * 8 + (fg & 7));
      if (fg & 8) attrs |= A_BOLD;
    }
  } else {
    // Monochrome: light on dark is normal, dark on light is reverse video.
    if (bg != 0 && (fg & 7) == 0) attrs |= A_REVERSE;
    if (fg & 8) attrs |= A_BOLD;
    // The mask leaves out the bright and blink bits, so 0x01, 0x09 and 0x81 are all underlined.
    if ((cell.attr & 0x77) == 0x01) attrs |= A_UNDERLINE;
  }
  if (cell.attr & 0x80) attrs |= A_BLINK;
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  mvadd_wch(row, col, &cc);
}

void TerminalBackend::Present(const ScreenBuffer& screen) {
  if (too_small_) return;
  // The cursor is handled after this test too, so a moved or hidden cursor shows only when the
  // generation has changed or the shadow is invalid.
  if (shadow_valid_ && screen.generation() == shown_generation_) return;
  shown_generation_ = screen.generation();
  for (int r = 0; r < ScreenBuffer::kRows; ++r) {
    for (int c = 0; c < ScreenBuffer::kCols; ++c) {
      const Cell& cell = screen.at(r, c);
      Cell& seen = shadow_[r * ScreenBuffer::kCols + c];
      if (shadow_valid_ && seen == cell) continue;
      DrawCell(r, c, cell);
      seen = cell;
    }
  }
  shadow_valid_ = true;
  int mode = 0;
  if (screen.CursorVisible()) mode = (screen.cursor_start() & 0x1F) <= 2 ? 2 : 1;
  if (mode != cursor_mode_) {
    curs_set(mode);
    cursor_mode_ = mode;
  }
  // Has to follow the drawing, since each cell drawn moves the curses cursor.
  if (mode != 0) move(screen.cursor_row(), screen.cursor_col());
  refresh();
}

// A timeout of 0 polls, a positive one waits at most that many seconds, and a negative one waits
// until a key comes. The result is 0 when the time runs out.
int TerminalBackend::ReadKey(const ScreenBuffer& screen, double timeout_seconds) {
  using Clock = std::chrono::steady_clock;
  if (timeout_seconds == 0) {
    // A loop that polls for Esc once per record must not spend its time in
    // the terminal: look at most every few milliseconds.
    auto now = Clock::now();
    // Returns before Present(), so a poll this soon after the last one does not update the screen
    // either.
    if (now - last_poll_ < std::chrono::milliseconds(5)) return 0;
    last_poll_ = now;
  }
  // Fixed once before the loop, so resizes and ignored keys do not lengthen the wait: half a
  // second with an ignored key after 200 ms leaves about 300 ms.
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(timeout_seconds > 0 ? timeout_seconds : 0));
  if (!too_small_) Present(screen);
  for (;;) {
    int wait_ms = -1;
    if (timeout_seconds == 0) {
      wait_ms = 0;
    } else if (timeout_seconds > 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      wait_ms = left > 0 ? static_cast<int>(left) : 0;
    }
    timeout(wait_ms);
    wint_t ch = 0;
    int r = get_wch(&ch);
    if (r == ERR) {
      // With a time limit ERR means that no key came. A wait without limit can also end in ERR,
      // for example when interrupted, and then starts again.
      if (wait_ms >= 0) return 0;
      continue;
    }
    if (r == KEY_CODE_YES) {
      // Curses has already updated LINES and COLS when it delivers this code.
      if (ch == KEY_RESIZE) {
        CheckSize(screen);
        continue;
      }
      int code = MapFunctionKey(static_cast<int>(ch));
      if (code == 0 || too_small_) continue;
      return code;
    }
    if (too_small_) continue;  // typed blind: dropped
    // Many terminals send DEL (127) for the Backspace key, without a function key code.
    if (ch == 127) return key::kBackspace;
    if (ch < 32) return static_cast<int>(ch);
    std::optional<uint8_t> c = UnicodeToCp437(static_cast<char32_t>(ch));
    if (!c) {
      beep();
      continue;
    }
    return *c;
  }
}

void TerminalBackend::Bell() { beep(); }

// A terminal bell has neither pitch nor length, so both arguments are ignored and the call does
// not wait for the duration.
void TerminalBackend::Tone(double, double) { beep(); }

// Sends curses output still pending before the pause, but does not compare the buffer as Present()
// does. Zero and negative times return without sleeping.
void TerminalBackend::Sleep(double seconds) {
  if (!too_small_) refresh();
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace hal
