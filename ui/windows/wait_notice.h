// WAITON / WAITOFF: the blinking "please wait" notice of print runs, in a
// double-framed box with a rising and a falling pair of tones. The notice
// object keeps the box's handle and whether it beeped; it closes itself when
// destroyed.
#ifndef HALDOR_UI_WINDOWS_WAIT_NOTICE_H_
#define HALDOR_UI_WINDOWS_WAIT_NOTICE_H_

#include <optional>
#include <string>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

struct WaitOptions {
  std::string_view message;  // empty: "Now printing... please wait"
  bool sound = true;         // tones on opening and closing
  std::string_view color;    // empty: "+GR/N"
  std::optional<int> top;    // absent: row 11
  std::optional<int> left;   // absent: (76 - length of message) / 2
};

class WaitNotice {
 public:
  explicit WaitNotice(Runtime& rt) : rt_(rt) {}
  ~WaitNotice();
  WaitNotice(const WaitNotice&) = delete;
  WaitNotice& operator=(const WaitNotice&) = delete;

  // WAITON: opens SHADOWBOX(top, left, top+2, left+4+length, 1) in the
  // colour and writes the message blinking at (top+1, left+2); sounds 800 Hz
  // then 1,600 Hz for a tick each. The colour setting is restored. A notice
  // already open is closed first.
  void On(const WaitOptions& options = {});

  // WAITOFF: sounds 1,600 Hz then 800 Hz when the notice beeped, and
  // restores the screen under it. Does nothing when the notice is not open.
  void Off();

  bool is_on() const { return open_; }

 private:
  Runtime& rt_;
  bool open_ = false;
  bool sound_ = false;
  std::string handle_;
};

}  // namespace hal::ui

#endif  // HALDOR_UI_WINDOWS_WAIT_NOTICE_H_
