// What the console needs from a display: showing the screen buffer, reading
// keys, sounding the bell, pausing. The terminal backend drives a real
// terminal; the headless backend plays a scripted keyboard for tests.
#ifndef HALDOR_RUNTIME_SCREEN_CONSOLE_BACKEND_H_
#define HALDOR_RUNTIME_SCREEN_CONSOLE_BACKEND_H_

namespace hal {

class ScreenBuffer;

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Makes the display show the buffer's cells and cursor.
  virtual void Present(const ScreenBuffer& screen) = 0;

  // The next key typed, as a key code (key_codes.h). Waits up to
  // `timeout_seconds` (< 0: without limit, 0: only looks) and returns 0 when
  // no key came. The buffer is passed so that the display can be redrawn
  // while waiting (a resized terminal).
  virtual int ReadKey(const ScreenBuffer& screen, double timeout_seconds) = 0;

  // Sounds the bell once.
  virtual void Bell() = 0;

  // Sounds a tone; displays that cannot play tones ring the bell.
  virtual void Tone(double frequency, double duration_ticks) = 0;

  // Waits the given time without reading keys.
  virtual void Sleep(double seconds) = 0;

  // Whether the display shows colours (ISCOLOR()).
  virtual bool is_color() const = 0;

  // Hands the terminal back to the system (a RUN command, the end after a
  // fault report): normal line mode, the system's own screen. Displays that
  // own no terminal do nothing.
  virtual void Suspend() {}
  // Takes the terminal again after Suspend(); the next Present() draws
  // every cell.
  virtual void Resume() {}
};

// Thrown by a key wait when the scripted keyboard of a test has run dry and
// nothing can ever arrive: it unwinds the screen code back to the test. It
// is deliberately not a std::exception, so that code reporting faults by
// catching std::exception lets it pass.
class InputExhausted {
 public:
  const char* what() const { return "no more scripted keys"; }
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_CONSOLE_BACKEND_H_
