/*
 * Keeps the screen as one row-major array, with row r, column c at r * 80 + c. The rectangle
 * operations clip their corners through Clip() and stop when nothing is left, while text writes
 * test each position. Writes that get past these checks raise generation_, even if the cells end
 * up the same. Save() and Restore() share a layout of two bytes per cell without any size, so the
 * caller must restore to a rectangle of the same clipped width.
 */
#include "runtime/screen/screen_buffer.h"

#include <algorithm>
#include <cstdlib>

namespace hal {

ScreenBuffer::ScreenBuffer() = default;

ScreenBuffer::Rect ScreenBuffer::Clip(int top, int left, int bottom, int right) {
  // A rectangle wholly off the screen comes out with crossed corners: rows 30 to 40 become 30 to
  // 24, which empty() reports.
  return Rect{std::max(top, 0), std::max(left, 0), std::min(bottom, kRows - 1), std::min(right, kCols - 1)};
}

void ScreenBuffer::Put(int row, int col, uint8_t ch, uint8_t attr) {
  if (!OnScreen(row, col)) return;
  cells_[row * kCols + col] = Cell{ch, attr};
  ++generation_;
}

void ScreenBuffer::PutAttribute(int row, int col, uint8_t attr) {
  if (!OnScreen(row, col)) return;
  cells_[row * kCols + col].attr = attr;
  ++generation_;
}

void ScreenBuffer::PutText(int row, int col, std::string_view text, uint8_t attr) {
  if (row < 0 || row >= kRows) return;
  for (size_t i = 0; i < text.size(); ++i) {
    long c = static_cast<long>(col) + static_cast<long>(i);
    if (c >= kCols) break;
    // Text starting left of the screen keeps its place: "ABCD" from column -2 shows "CD" at column
    // 0.
    if (c < 0) continue;
    cells_[row * kCols + c] = Cell{static_cast<uint8_t>(text[i]), attr};
  }
  ++generation_;
}

void ScreenBuffer::PutTextWrapping(int row, int col, std::string_view text, uint8_t attr) {
  // Row 1, column 78 is position 158, so the third character lands on 160, which is row 2, column
  // 0.
  long pos = static_cast<long>(row) * kCols + col;
  for (char c : text) {
    if (pos >= kRows * kCols) break;
    if (pos >= 0) cells_[pos] = Cell{static_cast<uint8_t>(c), attr};
    ++pos;
  }
  ++generation_;
}

void ScreenBuffer::Fill(int top, int left, int bottom, int right, uint8_t ch, uint8_t attr) {
  Rect r = Clip(top, left, bottom, right);
  if (r.empty()) return;
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) cells_[row * kCols + col] = Cell{ch, attr};
  }
  ++generation_;
}

void ScreenBuffer::FillAttribute(int top, int left, int bottom, int right, uint8_t attr) {
  Rect r = Clip(top, left, bottom, right);
  if (r.empty()) return;
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) cells_[row * kCols + col].attr = attr;
  }
  ++generation_;
}

void ScreenBuffer::Scroll(int top, int left, int bottom, int right, int n, uint8_t attr) {
  Rect r = Clip(top, left, bottom, right);
  if (r.empty()) return;
  int height = r.bottom - r.top + 1;
  if (n == 0 || std::abs(n) >= height) {
    Fill(r.top, r.left, r.bottom, r.right, ' ', attr);
    return;
  }
  int width = r.right - r.left + 1;
  if (n > 0) {
    // Going from the top down reads each row before it is overwritten. With rows 0-4 and n = 2,
    // rows 2-4 move to 0-2 and rows 3-4 are blanked.
    for (int row = r.top; row <= r.bottom - n; ++row) {
      std::copy_n(&cells_[(row + n) * kCols + r.left], width, &cells_[row * kCols + r.left]);
    }
    Fill(r.bottom - n + 1, r.left, r.bottom, r.right, ' ', attr);
  } else {
    int m = -n;
    // Moving down must start at the bottom for the same reason: with rows 0-4 and n = -2, row 4
    // takes row 2 before row 2 takes row 0.
    for (int row = r.bottom; row >= r.top + m; --row) {
      std::copy_n(&cells_[(row - m) * kCols + r.left], width, &cells_[row * kCols + r.left]);
    }
    Fill(r.top, r.left, r.top + m - 1, r.right, ' ', attr);
  }
  ++generation_;
}

std::string ScreenBuffer::Save(int top, int left, int bottom, int right) const {
  Rect r = Clip(top, left, bottom, right);
  std::string out;
  if (r.empty()) return out;
  out.reserve(static_cast<size_t>(r.bottom - r.top + 1) * (r.right - r.left + 1) * 2);
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) {
      const Cell& c = cells_[row * kCols + col];
      out.push_back(static_cast<char>(c.ch));
      out.push_back(static_cast<char>(c.attr));
    }
  }
  return out;
}

void ScreenBuffer::Restore(int top, int left, int bottom, int right, std::string_view image) {
  Rect r = Clip(top, left, bottom, right);
  if (r.empty()) return;
  size_t i = 0;
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int col = r.left; col <= r.right; ++col) {
      // This leaves only the inner loop, but i then stays put, so each later row stops at its
      // first cell too. An odd last byte is ignored.
      if (i + 2 > image.size()) break;
      cells_[row * kCols + col] = Cell{static_cast<uint8_t>(image[i]), static_cast<uint8_t>(image[i + 1])};
      i += 2;
    }
  }
  ++generation_;
}

std::string ScreenBuffer::RowText(int row) const {
  // A row off the screen gives 80 blanks, so the result has the same length for any row.
  std::string out(kCols, ' ');
  if (row < 0 || row >= kRows) return out;
  for (int col = 0; col < kCols; ++col) out[col] = static_cast<char>(cells_[row * kCols + col].ch);
  return out;
}

}  // namespace hal
