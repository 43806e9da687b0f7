/*
 * Each painting function folds its coordinates to 16 bits, returns early when there is nothing to
 * paint, and passes the low byte of the attribute to the screen buffer. No rectangle is clipped
 * here: one partly off the screen reaches the buffer with its edges unchanged.
 */
#include "ui/video/direct_video.h"

#include <cstdint>

#include "runtime/screen/screen_buffer.h"
#include "ui/video/video_coordinates.h"

namespace hal::ui {

namespace {

uint8_t LowByte(int n) { return static_cast<uint8_t>(n & 0xFF); }

}  // namespace

void WriteCells(ScreenBuffer& screen, int row, int col, std::string_view text, int attr) {
  row = Coordinate(row);
  col = Coordinate(col);
  if (text.empty()) return;
  screen.PutTextWrapping(row, col, text, LowByte(attr));
}

void FillRect(ScreenBuffer& screen, int top, int left, int bottom, int right, int attr,
              std::optional<std::string_view> ch) {
  // The edges are compared after folding: a bottom of 65,541 becomes 5, so with a top of 10
  // nothing is painted.
  top = Coordinate(top), left = Coordinate(left), bottom = Coordinate(bottom), right = Coordinate(right);
  if (top > bottom || left > right) return;
  if (ch) {
    // front() is undefined on an empty view, hence the test before it.
    const uint8_t c = ch->empty() ? 0 : static_cast<uint8_t>(ch->front());
    screen.Fill(top, left, bottom, right, c, LowByte(attr));
  } else {
    screen.FillAttribute(top, left, bottom, right, LowByte(attr));
  }
}

void SetRectAttribute(ScreenBuffer& screen, int top, int left, int bottom, int right, int attr) {
  top = Coordinate(top), left = Coordinate(left), bottom = Coordinate(bottom), right = Coordinate(right);
  if (top > ScreenBuffer::kRows - 1 || left > ScreenBuffer::kCols - 1 || bottom < top || right < left) return;
  screen.FillAttribute(top, left, bottom, right, LowByte(attr));
}

int CursorStartLine(const ScreenBuffer& screen) { return screen.cursor_start(); }

int CursorEndLine(const ScreenBuffer& screen) { return screen.cursor_end(); }

void SetCursorLines(ScreenBuffer& screen, int start, int end) { screen.SetCursorShape(start, end); }

}  // namespace hal::ui
