/*
 * Clips the rectangle to the screen, then copies cells from the image in passes that close in from
 * the four edges. Row and column passes share one cell-restoring step and one pacer, which waits
 * out any remainder on return.
 */
#include "ui/video/imploding_restore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "runtime/screen/console.h"
#include "runtime/screen/screen_buffer.h"
#include "ui/video/delay_units.h"
#include "ui/video/video_coordinates.h"

namespace hal::ui {

void RestoreImploding(Console& console, int top, int left, int bottom, int right, std::string_view image, int speed) {
  top = Coordinate(top), left = Coordinate(left), bottom = Coordinate(bottom), right = Coordinate(right);
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, ScreenBuffer::kRows - 1);
  right = std::min(right, ScreenBuffer::kCols - 1);
  if (top > bottom || left > right) return;
  if (speed < 0) speed = 0;
  const long row_pause = speed;
  const long column_pause = speed / 2;
  const size_t width = static_cast<size_t>(right - left + 1);
  ScreenBuffer& screen = console.screen();
  AnimationPacer pacer(console);

  const auto restore = [&](int row, int col, long pause) {
    // Each cell takes two bytes, character then attribute. With a width of 10, the cell one row
    // down and three columns in is at (10 + 3) * 2 = 26, its attribute at 27.
    const size_t at = ((static_cast<size_t>(row - top) * width) + static_cast<size_t>(col - left)) * 2;
    if (at + 1 >= image.size()) return;
    screen.Put(row, col, static_cast<uint8_t>(image[at]), static_cast<uint8_t>(image[at + 1]));
    pacer.Pause(pause);
  };
  const auto restore_row = [&](int row) {
    for (int col = left; col <= right; ++col) restore(row, col, row_pause);
  };
  const auto restore_column = [&](int col) {
    for (int row = top; row <= bottom; ++row) restore(row, col, column_pause);
  };

  int next_top = top;
  int next_bottom = bottom;
  int next_left = left;
  int next_right = right;
  // Rows alone end the loop, and they cover every cell. Five rows take three cycles; column passes
  // may cross or repeat cells, which rewrites the same contents.
  while (next_top <= next_bottom) {
    restore_row(next_top++);
    if (next_top <= next_bottom) restore_row(next_bottom--);
    if (next_left <= right) restore_column(next_left++);
    if (next_right >= left) restore_column(next_right--);
  }
}

}  // namespace hal::ui
