// CENTER: a text centred on a row of the screen or of a printed page.
#ifndef HALDOR_UI_WINDOWS_CENTER_H_
#define HALDOR_UI_WINDOWS_CENTER_H_

#include <functional>
#include <string_view>

namespace hal {
class Runtime;
class Value;
}  // namespace hal

namespace hal::ui {

// Shows an error message in a box and waits for a key (the toolkit's error
// box). CenterOnDevice() falls back on a box of its own with the same layout
// when none is given.
using ErrorBox = std::function<void(Runtime& rt, std::string_view message)>;

// CENTER(row, text, row length): writes the text at `row`, column
// INT((row length - length) / 2), on the current output device: the screen,
// or the printer while SET DEVICE TO PRINTER is on (the console's SAY tap),
// so printed headings are centred the same way. A text as long as the row or
// longer switches the device back to the screen and shows "Length of string
// passed to CENTER() exceeds length of row"; the device stays on the screen.
void CenterOnDevice(Runtime& rt, int row, std::string_view text, int row_length = 80, const ErrorBox& error_box = {});

// The same with the row length as a value, as a call passes it: unset means
// 80, a number is used as it is, anything else switches the device to the
// screen and shows "Length parameter for CENTER() must be type numeric".
void CenterOnDevice(Runtime& rt, int row, std::string_view text, const Value& row_length,
                    const ErrorBox& error_box = {});

}  // namespace hal::ui

#endif  // HALDOR_UI_WINDOWS_CENTER_H_
