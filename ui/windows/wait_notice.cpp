/*
 * Puts up a blinking one-line notice in a shadowed box, with tones if wanted, and removes it on
 * request or on destruction. On() closes an earlier notice before opening its own, so one handle
 * is enough. Off() relies on the handle and sound flag that On() stored.
 */
#include "ui/windows/wait_notice.h"

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/helpers/current_colors.h"
#include "ui/helpers/screen_text.h"
#include "ui/windows/shadow_box.h"

namespace hal::ui {

namespace {

constexpr std::string_view kDefaultMessage = "Now printing... please wait";
constexpr std::string_view kDefaultColor = "+GR/N";
constexpr int kDefaultTop = 11;
constexpr double kLowTone = 800;
constexpr double kHighTone = 1600;
constexpr double kOneTick = 1;

}  // namespace

WaitNotice::~WaitNotice() {
  try {
    Off();
  } catch (...) {
    // Closing while a test's scripted session unwinds: nothing to report.
  }
}

void WaitNotice::On(const WaitOptions& options) {
  Off();
  Console& console = rt_.console();
  const std::string_view message = options.message.empty() ? kDefaultMessage : options.message;
  const std::string_view color = options.color.empty() ? kDefaultColor : options.color;
  const int length = static_cast<int>(message.size());
  const int top = options.top.value_or(kDefaultTop);
  // The default message has 27 characters: (76 - 27) / 2 gives left 24, so the box spans columns
  // 24-55 and the text 26-52.
  const int left = options.left.value_or((76 - length) / 2);

  sound_ = options.sound;
  const std::string previous = console.SetColor(color);
  handle_ = OpenShadowBox(rt_, top, left, top + 2, left + 4 + length, 1);
  open_ = true;
  // The blinking colour is set only after the box is drawn, so the frame stays steady and the
  // message alone blinks.
  console.SetColor(std::string("*").append(color));
  SayOnScreen(console, top + 1, left + 2, message);
  if (sound_) {
    console.Tone(kLowTone, kOneTick);
    console.Tone(kHighTone, kOneTick);
  }
  RestoreColor(console, previous);
}

void WaitNotice::Off() {
  if (!open_) return;
  // Cleared first, so if a tone or the restore throws, a later call does not try to close again.
  open_ = false;
  if (sound_) {
    rt_.console().Tone(kHighTone, kOneTick);
    rt_.console().Tone(kLowTone, kOneTick);
  }
  CloseShadowBox(rt_, handle_);
  handle_.clear();
  sound_ = false;
}

}  // namespace hal::ui
