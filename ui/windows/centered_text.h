// A line of a dialog centred on an 80-column row. Dialogs always write on
// the screen, whatever the output device (a print run's error box must not
// go to the printer), in the current standard colour.
#ifndef HALDOR_UI_WINDOWS_CENTERED_TEXT_H_
#define HALDOR_UI_WINDOWS_CENTERED_TEXT_H_

#include <string_view>

namespace hal {
class Console;
}  // namespace hal

namespace hal::ui {

// Writes `text` at `row`, column INT((80 - length) / 2); a text of 80
// characters or more starts at column 0 and is cut at column 79.
void CenterOnScreen(Console& console, int row, std::string_view text);

}  // namespace hal::ui

#endif  // HALDOR_UI_WINDOWS_CENTERED_TEXT_H_
