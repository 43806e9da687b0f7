/*
 * Draws a box cell by cell, border first and interior row by row, then hands the same corners to
 * the shadow painter. The shadow painter can also be called alone, so it folds the coordinates
 * itself; folding them twice changes nothing.
 */
#include "ui/video/framed_box.h"

#include <algorithm>
#include <cstdint>

#include "runtime/screen/screen_buffer.h"
#include "ui/video/frame_string.h"
#include "ui/video/video_coordinates.h"

namespace hal::ui {

namespace {

uint8_t LowByte(int n) { return static_cast<uint8_t>(n & 0xFF); }

// Writes `ch` over columns from .. to of one row, visiting only the columns
// that can be on the screen.
void PutRun(ScreenBuffer& screen, int row, int from, int to, uint8_t ch, uint8_t attr) {
  // Clamping bounds the loop to one screen width, however far the box reaches past the sides.
  from = std::max(from, 0);
  to = std::min(to, ScreenBuffer::kCols - 1);
  for (int col = from; col <= to; ++col) screen.Put(row, col, ch, attr);
}

}  // namespace

void PaintBoxShadow(ScreenBuffer& screen, int top, int left, int bottom, int right, int position, int attr) {
  top = Coordinate(top), left = Coordinate(left), bottom = Coordinate(bottom), right = Coordinate(right);
  const uint8_t a = LowByte(attr);
  // Each case paints two strips, one vertical and one horizontal. For a box (5, 10)-(8, 20),
  // position 3 paints column 21 over rows 6-9, then row 9 over columns 11-21; the shared corner
  // (9, 21) just gets the same attribute twice.
  switch (position) {
    case 1:
      screen.FillAttribute(top + 1, left - 1, bottom + 1, left - 1, a);
      screen.FillAttribute(bottom + 1, left, bottom + 1, right - 1, a);
      break;
    case 3:
      screen.FillAttribute(top + 1, right + 1, bottom + 1, right + 1, a);
      screen.FillAttribute(bottom + 1, left + 1, bottom + 1, right + 1, a);
      break;
    case 7:
      screen.FillAttribute(top - 1, left - 1, top - 1, right - 1, a);
      screen.FillAttribute(top, left - 1, bottom - 1, left - 1, a);
      break;
    case 9:
      screen.FillAttribute(top - 1, left + 1, top - 1, right + 1, a);
      screen.FillAttribute(top, right + 1, bottom - 1, right + 1, a);
      break;
    default: break;
  }
}

void DrawFramedBox(ScreenBuffer& screen, int top, int left, int bottom, int right, int attr, int shadow_position,
                   int shadow_attr, std::string_view frame) {
  top = Coordinate(top), left = Coordinate(left), bottom = Coordinate(bottom), right = Coordinate(right);
  if (shadow_attr < 0) shadow_attr = 7;
  frame = EffectiveFrame(frame);
  const uint8_t a = LowByte(attr);
  const auto f = [&](int position) { return FrameCharacter(frame, position); };

  // Corners go to Put unclipped, so a box partly off the screen relies on Put to skip those cells.
  screen.Put(top, left, f(1), a);
  if (right - left > 1) PutRun(screen, top, left + 1, right - 1, f(6), a);
  screen.Put(top, right, f(3), a);
  screen.Put(bottom, left, f(7), a);
  if (right - left > 1) PutRun(screen, bottom, left + 1, right - 1, f(6), a);
  screen.Put(bottom, right, f(5), a);
  if (bottom - top > 1) {
    // Rows are clamped here as PutRun clamps columns, so a very tall box still loops over screen
    // rows only.
    const int first = std::max(top + 1, 0);
    const int last = std::min(bottom - 1, ScreenBuffer::kRows - 1);
    for (int row = first; row <= last; ++row) {
      screen.Put(row, left, f(4), a);
      screen.Put(row, right, f(4), a);
      PutRun(screen, row, left + 1, right - 1, f(9), a);
    }
  }
  PaintBoxShadow(screen, top, left, bottom, right, shadow_position, shadow_attr);
}

}  // namespace hal::ui
