#include "ui/video/exploding_box.h"

#include <algorithm>
#include <cstdint>

#include "runtime/screen/console.h"
#include "runtime/screen/screen_buffer.h"
#include "ui/video/delay_units.h"
#include "ui/video/frame_string.h"
#include "ui/video/framed_box.h"
#include "ui/video/video_coordinates.h"

namespace hal::ui {

namespace {

constexpr int kLastRow = ScreenBuffer::kRows - 1;
constexpr int kLastCol = ScreenBuffer::kCols - 1;

struct Rect {
  int top, left, bottom, right;
  bool operator==(const Rect&) const = default;
};

// Paints with the fill character: the cells of one row or one column.
class FillPainter {
 public:
  FillPainter(ScreenBuffer& screen, uint8_t ch, uint8_t attr) : screen_(screen), ch_(ch), attr_(attr) {}

  void Row(int row, int from, int to) {
    if (row < 0 || row > kLastRow) return;
    for (int col = std::max(from, 0); col <= std::min(to, kLastCol); ++col) screen_.Put(row, col, ch_, attr_);
  }
  void Column(int col, int from, int to) {
    if (col < 0 || col > kLastCol) return;
    for (int row = std::max(from, 0); row <= std::min(to, kLastRow); ++row) screen_.Put(row, col, ch_, attr_);
  }
  // Top row, left column, bottom row, right column, in that order.
  void Outline(const Rect& r) {
    Row(r.top, r.left, r.right);
    Column(r.left, r.top, r.bottom);
    Row(r.bottom, r.left, r.right);
    Column(r.right, r.top, r.bottom);
  }

 private:
  ScreenBuffer& screen_;
  uint8_t ch_;
  uint8_t attr_;
};

// Replaces the character of a cell, keeping its attribute.
void PutCharacter(ScreenBuffer& screen, int row, int col, uint8_t ch) {
  if (!ScreenBuffer::OnScreen(row, col)) return;
  screen.Put(row, col, ch, screen.at(row, col).attr);
}

}  // namespace

void DrawExplodingBox(Console& console, int top, int left, int bottom, int right, int attr, int shadow_position,
                      int shadow_attr, std::string_view frame, int speed) {
  top = Coordinate(top), left = Coordinate(left), bottom = Coordinate(bottom), right = Coordinate(right);
  // The right column is checked against the left one as given, before a
  // left beyond the screen goes back to 0: XBXX(30, 90, 10, 5) covers rows
  // 0-10 across the whole width.
  if (top > kLastRow) top = 0;
  if (bottom > kLastRow || bottom < top) bottom = kLastRow;
  if (right > kLastCol || right < left) right = kLastCol;
  if (left > kLastCol) left = 0;
  if (shadow_attr < 0) shadow_attr = 7;
  frame = EffectiveFrame(frame);
  if (speed < 0) speed = 0;
  const long pause_units = (speed + 4) / 5;

  ScreenBuffer& screen = console.screen();
  FillPainter paint(screen, FrameCharacter(frame, 9), static_cast<uint8_t>(attr & 0xFF));
  const Rect box{top, left, bottom, right};
  const int mid_row = top + (bottom - top) / 2;
  const int mid_col = left + (right - left) / 2;
  Rect cur{mid_row, mid_col, mid_row, mid_col};

  // Equalise the distances still to go horizontally and vertically.
  while (cur.left - left > cur.top - top) {
    cur.left = std::max(cur.left - 1, left);
    cur.right = std::min(cur.right + 1, right);
    paint.Column(cur.left, cur.top, cur.bottom);
    paint.Column(cur.right, cur.top, cur.bottom);
  }
  while (cur.top - top > cur.left - left) {
    cur.top = std::max(cur.top - 1, top);
    cur.bottom = std::min(cur.bottom + 1, bottom);
    paint.Row(cur.top, cur.left, cur.right);
    paint.Row(cur.bottom, cur.left, cur.right);
  }

  // Grow one ring per step.
  {
    AnimationPacer pacer(console);
    while (!(cur == box)) {
      paint.Outline(cur);
      if (cur.top > top) --cur.top;
      if (cur.left > left) --cur.left;
      if (cur.bottom < bottom) ++cur.bottom;
      if (cur.right < right) ++cur.right;
      pacer.Pause(pause_units);
    }
  }
  paint.Outline(box);

  const auto f = [&](int position) { return FrameCharacter(frame, position); };
  PutCharacter(screen, top, left, f(1));
  PutCharacter(screen, top, right, f(3));
  // Bottom corners after the top ones, the right after the left: a one-row
  // box ends with its bottom-row characters and a one-column box with its
  // right-hand corners, as a box drawn at once does.
  PutCharacter(screen, bottom, left, f(7));
  PutCharacter(screen, bottom, right, f(5));
  if (right - left >= 2) {
    for (int col = std::max(left + 1, 0); col < std::min(right, kLastCol + 1); ++col) {
      PutCharacter(screen, top, col, f(2));
      PutCharacter(screen, bottom, col, f(6));
    }
  }
  if (bottom - top >= 2) {
    for (int row = std::max(top + 1, 0); row < std::min(bottom, kLastRow + 1); ++row) {
      PutCharacter(screen, row, left, f(8));
      PutCharacter(screen, row, right, f(4));
    }
  }
  PaintBoxShadow(screen, top, left, bottom, right, shadow_position, shadow_attr);
}

}  // namespace hal::ui
