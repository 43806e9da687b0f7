// Shows the screen toolkit's windows on a real terminal: an exploding pop-up
// that implodes shut, a titled box, the print-run notice and the "please
// wait" pop-up, with the time each opening and closing took. Keys: M pop-up,
// S titled box, W wait notice, P please-wait pop-up; any key closes what is
// open; Q ends.
#include <chrono>
#include <cstdio>
#include <string>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/terminal_backend.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/windows/please_wait.h"
#include "ui/windows/popup_window.h"
#include "ui/windows/shadow_box.h"
#include "ui/windows/wait_notice.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock keeps a change of the system time during an animation from distorting the
// result; the milliseconds keep their fraction.
double Millis(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

void DrawBackground(hal::Console& con) {
  con.SetColorTo("GR+/B,N/BG");
  con.Clear();
  // The pattern covers rows 1 to 22 and leaves row 0 for the key line and row 24 for Report.
  for (int r = 1; r < 23; ++r) con.Say(r, 0, std::string(80, static_cast<char>('\xB1')));
  con.Say(0, 2, "WINDOWS DEMO   M pop-up   S titled box   W wait notice   P please wait   Q ends");
}

// The row is cleared first because a shorter text would leave the end of the previous one behind.
// The colour is put back so that later output outside Report is not affected.
void Report(hal::Console& con, const std::string& text) {
  std::string old = con.SetColor("W+/N");
  con.ClearToEndOfRow(24, 0);
  con.Say(24, 1, text);
  con.SetColor(old);
}

}  // namespace

int main() {
  hal::Runtime rt;
  std::string error;
  auto terminal = hal::TerminalBackend::Open(&error);
  if (!terminal) {
    std::fprintf(stderr, "haldor-demo-windows: %s\n", error.c_str());
    return 1;
  }
  hal::Console& con = rt.console();
  con.set_backend(std::move(terminal));
  // Assigned before the loop, so that these settings stand before the first window opens.
  rt.memvars().Assign(hal::ui::kPopupColor, hal::Value::Chars("W+/R,N/W,,,BG+/N"));
  rt.memvars().Assign(hal::ui::kFrameCharacters, hal::Value::Chars("\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 "));
  rt.memvars().Assign(hal::ui::kShadowAttribute, hal::Value::Number(7));
  rt.memvars().Assign(hal::ui::kShadowPosition, hal::Value::Number(1));
  rt.memvars().Assign(hal::ui::kExplodingWindows, hal::Value::Logical(true));
  DrawBackground(con);
  for (;;) {
    const int k = con.keyboard().Inkey(0);
    if (k == 'Q' || k == 'q') break;
    char line[80];
    if (k == 'M' || k == 'm') {
      auto t = Clock::now();
      std::string handle = hal::ui::OpenPopup(rt, 4, 10, 18, 69, "W+/R");
      // Taken before the Say below, so that writing the text is not counted as opening time.
      const double opened = Millis(t);
      con.Say(6, 13, "An exploding pop-up. Any key closes it.");
      std::snprintf(line, sizeof line, "Pop-up exploded in %.1f ms", opened);
      Report(con, line);
      // This key is used up here: Q closes the pop-up and does not end the program.
      con.keyboard().Inkey(0);
      // Restarted after the key, since otherwise the user's waiting time would count as closing
      // time.
      t = Clock::now();
      hal::ui::ClosePopup(rt, handle);
      std::snprintf(line, sizeof line, "Pop-up exploded in %.1f ms, imploded in %.1f ms", opened, Millis(t));
      Report(con, line);
    } else if (k == 'S' || k == 's') {
      std::string handle = hal::ui::OpenShadowBox(rt, 19, 20, 22, 60, 3, "ERROR");
      con.keyboard().Inkey(0);
      hal::ui::CloseShadowBox(rt, handle);
    } else if (k == 'W' || k == 'w') {
      // The object lives only in this branch and is destroyed once a key has come; no call here
      // switches it off.
      hal::ui::WaitNotice notice(rt);
      notice.On();
      con.keyboard().Inkey(0);
    } else if (k == 'P' || k == 'p') {
      hal::ui::PleaseWait wait(rt);
      wait.On();
      con.keyboard().Inkey(0);
    }
  }
  return 0;
}
