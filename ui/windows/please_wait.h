// PLSWAIT: the "Please wait..." pop-up shown while the program works without
// input (searching, sorting, packing). It is a MAKEBOX window in the pop-up
// colour C_POPCOL; the object keeps its handle and rectangle and closes the
// window when destroyed.
#ifndef HALDOR_UI_WINDOWS_PLEASE_WAIT_H_
#define HALDOR_UI_WINDOWS_PLEASE_WAIT_H_

#include <optional>
#include <string>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

struct WaitRect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  bool operator==(const WaitRect&) const = default;
};

class PleaseWait {
 public:
  explicit PleaseWait(Runtime& rt) : rt_(rt) {}
  ~PleaseWait();
  PleaseWait(const PleaseWait&) = delete;
  PleaseWait& operator=(const PleaseWait&) = delete;

  // PLSWAIT(.T., message [, top, left, bottom, right]): opens the window and
  // writes the message (absent: "Please wait...", cut to 76 characters) at
  // (top+1, left+1). Without a rectangle the window takes rows 10-12,
  // columns INT((79 - length) / 2 - 1) to that plus length + 2. The colour
  // setting is left as it was. A window already open is closed first.
  void On(std::optional<std::string_view> message = std::nullopt, std::optional<WaitRect> rect = std::nullopt);

  // PLSWAIT(.F.): closes the window (imploding); nothing when not open.
  void Off();

  bool is_on() const { return open_; }
  // The window's rectangle while it is open.
  const WaitRect& rect() const { return rect_; }

 private:
  Runtime& rt_;
  bool open_ = false;
  WaitRect rect_;
  std::string handle_;
};

}  // namespace hal::ui

#endif  // HALDOR_UI_WINDOWS_PLEASE_WAIT_H_
