#include "find/cell_edit_hint.h"

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/video/framed_box.h"

namespace hal {

void ShowCellEditHint(Runtime& rt) {
  Console& console = rt.console();
  const int row = console.Row();
  const int col = console.Col();
  // The cell is in the lower half: the hint goes above it, else below.
  const int top = row >= 10 ? 5 : 12;
  ui::DrawFramedBox(console.screen(), top, 28, top + 2, 62, console.colors().standard(), 0, 0, "");
  console.screen().PutText(top + 1, 29, kCellEditHint, console.colors().standard());
  console.SetPosition(row, col);
}

}  // namespace hal
