#include "ui/windows/center.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/lang/value.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/helpers/current_colors.h"
#include "ui/windows/shadow_box.h"

namespace hal::ui {

namespace {

constexpr double kScreenWidth = 80;
constexpr char kNotNumeric[] = "Length parameter for CENTER() must be type numeric";
constexpr char kTooLong[] = "Length of string passed to CENTER() exceeds length of row";

// The toolkit's error box, for when no other was given: a red box with the
// title ERROR in rows 19-22, the message and a key prompt centred in it, two
// low tones, a wait for any key, then the screen and colours as they were.
void BuiltInErrorBox(Runtime& rt, std::string_view message) {
  Console& console = rt.console();
  const int margin = (74 - std::max(static_cast<int>(message.size()), 35)) / 2;
  const bool color = console.IsColor();
  const std::string previous = console.SetColor(color ? "W/R" : "W/N");
  const std::string handle = OpenShadowBox(rt, 19, margin, 22, 79 - margin, 3, "ERROR");
  console.SetColor(color ? "+W/R" : "+W/N");
  CenterOnDevice(rt, 20, message);
  CenterOnDevice(rt, 21, "** press any key to continue **");
  console.Tone(60, 3);
  console.Tone(40, 3);
  console.keyboard().WaitKey();
  RestoreColor(console, previous);
  CloseShadowBox(rt, handle);
}

void ShowError(Runtime& rt, std::string_view message, const ErrorBox& error_box) {
  rt.switches().device_printer = false;
  if (error_box) {
    error_box(rt, message);
  } else {
    BuiltInErrorBox(rt, message);
  }
}

void CenterOn(Runtime& rt, int row, std::string_view text, double row_length, const ErrorBox& error_box) {
  const double length = static_cast<double>(text.size());
  if (!(length < row_length)) {
    ShowError(rt, kTooLong, error_box);
    return;
  }
  const int col = static_cast<int>(std::trunc(std::min((row_length - length) / 2, 32767.0)));
  rt.console().Say(row, col, text);
}

}  // namespace

void CenterOnDevice(Runtime& rt, int row, std::string_view text, int row_length, const ErrorBox& error_box) {
  CenterOn(rt, row, text, row_length, error_box);
}

void CenterOnDevice(Runtime& rt, int row, std::string_view text, const Value& row_length, const ErrorBox& error_box) {
  if (row_length.is_unset()) {
    CenterOn(rt, row, text, kScreenWidth, error_box);
  } else if (row_length.is_number()) {
    CenterOn(rt, row, text, row_length.number(), error_box);
  } else {
    ShowError(rt, kNotNumeric, error_box);
  }
}

}  // namespace hal::ui
