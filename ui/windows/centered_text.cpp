/*
 * Centres by halving a row's spare columns: 13 characters leave 67, so the text starts at column
 * 33.
 */
#include "ui/windows/centered_text.h"

#include "runtime/screen/screen_buffer.h"
#include "ui/helpers/screen_text.h"

namespace hal::ui {

void CenterOnScreen(Console& console, int row, std::string_view text) {
  const int len = static_cast<int>(text.size());
  const int col = len < ScreenBuffer::kCols ? (ScreenBuffer::kCols - len) / 2 : 0;
  SayOnScreen(console, row, col, text);
}

}  // namespace hal::ui
