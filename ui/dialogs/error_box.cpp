#include "ui/dialogs/error_box.h"

#include <algorithm>
#include <string>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/helpers/current_colors.h"
#include "ui/helpers/screen_math.h"
#include "ui/windows/centered_text.h"
#include "ui/windows/shadow_box.h"

namespace hal::ui {

void ShowErrorBox(Runtime& rt, std::string_view message, const ErrorBoxOptions& options) {
  Console& console = rt.console();
  const bool color = console.IsColor();
  // Twice the left margin, so the half column of an odd width is kept for
  // the right edge as the screen takes integer parts of both.
  const int twice_margin = IntPart(74 - std::max<double>(static_cast<double>(message.size()), 35));
  const int left = IntPart(twice_margin / 2.0);
  const int right = IntPart(79 - twice_margin / 2.0);

  const std::string box_color =
      options.box_color.empty() ? std::string(color ? "W/R" : "W/N") : std::string(options.box_color);
  const std::string text_color =
      options.text_color ? std::string(*options.text_color) : std::string(color ? "+W/R" : "+W/N");

  const std::string previous = console.SetColor(box_color);
  const std::string handle = OpenShadowBox(rt, 19, left, 22, right, 3, "ERROR");
  console.SetColor(text_color);
  CenterOnScreen(console, 20, message);
  CenterOnScreen(console, 21, "** press any key to continue **");
  if (options.sound) {
    console.Tone(60, 3);
    console.Tone(40, 3);
  }
  console.keyboard().Inkey(0);
  RestoreColor(console, previous);
  CloseShadowBox(rt, handle);
}

}  // namespace hal::ui
