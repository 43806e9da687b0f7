/*
 * Shows a one-line message in a framed pop-up and takes it away again. On() settles the rectangle,
 * opens the popup, writes the text and puts the colour setting back. Off() hands the stored handle
 * to ClosePopup(), and the destructor goes the same way.
 */
#include "ui/windows/please_wait.h"

#include <cmath>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/helpers/current_colors.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

namespace {

constexpr std::string_view kDefaultMessage = "Please wait...";
constexpr size_t kMaxMessage = 76;

}  // namespace

PleaseWait::~PleaseWait() {
  try {
    Off();
  } catch (...) {
    // Closing while a test's scripted session unwinds: nothing to report.
  }
}

void PleaseWait::On(std::optional<std::string_view> message, std::optional<WaitRect> rect) {
  Off();
  const std::string_view text = message.value_or(kDefaultMessage).substr(0, kMaxMessage);
  if (rect) {
    rect_ = *rect;
  } else {
    const int length = static_cast<int>(text.size());
    // The default message has 14 characters: (79 - 14) / 2 - 1 = 31.5 gives left 31 and right 47,
    // with the text in columns 32-45.
    const int left = static_cast<int>(std::trunc((79 - length) / 2.0 - 1));
    rect_ = WaitRect{10, left, 12, left + length + 2};
  }
  Console& console = rt_.console();
  const std::string previous = console.SetColor("");
  const Value* popcol = rt_.memvars().Find(kPopupColor);
  std::optional<std::string_view> color;
  if (popcol != nullptr && popcol->is_text()) color = popcol->text();
  handle_ = OpenPopup(rt_, rect_.top, rect_.left, rect_.bottom, rect_.right, color);
  // Set before the text is written, so an exception there still leaves the destructor a window to
  // close.
  open_ = true;
  SayOnScreen(console, rect_.top + 1, rect_.left + 1, text);
  RestoreColor(console, previous);
}

void PleaseWait::Off() {
  if (!open_) return;
  open_ = false;
  ClosePopup(rt_, handle_);
  handle_.clear();
}

}  // namespace hal::ui
