/*
 * Draws the start-up window, waits on a hidden one-character form field, then restores the screen.
 * The wait relies on the confirm switch being off, which SetRunTimeSwitches() sees to.
 */
#include "app/splash_screen.h"

#include <string>

#include "runtime/forms/form_reader.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/windows/center.h"
#include "ui/windows/shadow_box.h"

namespace hal {

namespace {

constexpr const char* kKeyVariable = "MPROCEED";

}  // namespace

void ShowSplash(Runtime& rt) {
  Console& console = rt.console();
  console.SetCursorOn(false);
  console.SetColor("bg/n");
  // One shade character repeated nine times makes the border and the inside of the box look alike.
  console.Box(0, 0, 23, 79, std::string(9, '\xB0'));

  console.SetColor("gr+/n");
  const std::string window =
      ui::OpenExpandingBox(rt, 7, 10, 16, 70, 1, 10, {.fill = "", .shadow = true, .title = "RKS's NAME & ADDRESS"});
  console.SetColor("w+/n");
  ui::CenterOnDevice(rt, 9, "WELCOME TO");
  console.SetColor("gr+/n");
  ui::CenterOnDevice(rt, 11, "HALDOR'S NAME & ADDRESS SYSTEM");
  console.SetColor("bg/n");
  ui::CenterOnDevice(rt, 13, "Written for you by the Haldor team");
  ui::CenterOnDevice(rt, 14, "Keeping names and addresses since 2026");
  console.Say(24, 29, "Press");
  console.SetColor("*w+/n");
  console.Say(24, 35, "ENTER");
  console.SetColor("bg/n,n/n");
  console.Say(24, 41, "to proceed...");

  // The field's enhanced colour is black on black, so nothing typed shows;
  // with CONFIRM off one character fills it and ends the entry.
  rt.memvars().DeclarePrivate(kKeyVariable) = Value::Chars(" ");
  // The field refers to its variable by name, so the variable must exist before this call and
  // until the read has ended.
  DeclareGet(rt, 24, 78, kKeyVariable);
  FormReader(rt, ReadCursor::kAsItIs).Read();
  rt.memvars().Release(kKeyVariable);

  ui::CloseShadowBox(rt, window);
  console.SetCursorOn(true);
  // The default colour is set before clearing, so that the splash colours do not carry over into
  // the cleared screen.
  console.SetColorTo("");
  console.Clear();
}

}  // namespace hal
