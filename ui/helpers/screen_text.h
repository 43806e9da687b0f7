// Text the windows write into themselves (titles, notices): @ ... SAY in the
// standard colour, but always on the screen, even while SET DEVICE TO
// PRINTER sends a print run's SAY output to the printer.
#ifndef HALDOR_UI_HELPERS_SCREEN_TEXT_H_
#define HALDOR_UI_HELPERS_SCREEN_TEXT_H_

#include <string_view>

#include "runtime/screen/console.h"

namespace hal::ui {

// Writes `text` at (row, col) in the console's standard colour, dropping
// what falls beyond column 79, and leaves the cursor after it.
inline void SayOnScreen(Console& console, int row, int col, std::string_view text) {
  console.screen().PutText(row, col, text, console.colors().standard());
  console.SetPosition(row, col + static_cast<int>(text.size()));
}

}  // namespace hal::ui

#endif  // HALDOR_UI_HELPERS_SCREEN_TEXT_H_
