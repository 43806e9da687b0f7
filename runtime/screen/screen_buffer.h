// The 25 x 80 character screen: the one truth of what is shown. Every output
// of the run time and every direct write of the program's own primitives
// lands here; a backend shows it on a terminal, tests read it back.
//
// A cell is a CP437 character byte and a PC attribute byte. Writes outside
// rows 0-24 and columns 0-79 are dropped. The buffer also holds the cursor:
// its position, whether it is switched on, and its shape as start and end
// scan lines (a start line with bit 5 set, 32, hides it).
#ifndef HALDOR_RUNTIME_SCREEN_SCREEN_BUFFER_H_
#define HALDOR_RUNTIME_SCREEN_SCREEN_BUFFER_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace hal {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell& o) const { return ch == o.ch && attr == o.attr; }
};

class ScreenBuffer {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  // A blank screen in light grey on black, cursor at 0,0, shown, underline shape.
  ScreenBuffer();
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;

  static bool OnScreen(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }

  // The cell at row, col, which must be on the screen.
  const Cell& at(int row, int col) const { return cells_[row * kCols + col]; }

  // Sets one cell; off-screen cells are ignored.
  void Put(int row, int col, uint8_t ch, uint8_t attr);
  // Sets only the attribute of one cell; off-screen cells are ignored.
  void PutAttribute(int row, int col, uint8_t attr);

  // Writes the text's bytes into consecutive cells of one row from (row,
  // col), all in `attr`; what falls beyond column 79 is dropped.
  void PutText(int row, int col, std::string_view text, uint8_t attr);
  // As PutText, but a text running past column 79 continues at the start of
  // the next row (the buffer is row-major); beyond row 24 it is dropped.
  void PutTextWrapping(int row, int col, std::string_view text, uint8_t attr);

  // Fills the rectangle (inclusive corners, clipped to the screen) with a
  // character in an attribute. Nothing happens when top > bottom or left > right.
  void Fill(int top, int left, int bottom, int right, uint8_t ch, uint8_t attr);
  // Sets the attribute of every cell of the rectangle, characters untouched.
  void FillAttribute(int top, int left, int bottom, int right, uint8_t attr);

  // Moves the rectangle's rows up by n (down when n < 0), blanking the rows
  // that come free with `attr`; n = 0, or |n| at least the height, blanks it all.
  void Scroll(int top, int left, int bottom, int right, int n, uint8_t attr);

  // SAVESCREEN: for each row of the rectangle, top to bottom, each column
  // left to right, the character byte then the attribute byte. Corners are
  // clipped to the screen first; an empty rectangle saves "".
  std::string Save(int top, int left, int bottom, int right) const;
  // RESTSCREEN: puts a saved image back into the rectangle (clipped as
  // Save() clips). An image shorter than the rectangle restores the cells it
  // covers and leaves the rest; extra bytes are ignored.
  void Restore(int top, int left, int bottom, int right, std::string_view image);

  // The characters of one row as 80 bytes.
  std::string RowText(int row) const;

  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  // Moves the cursor; the position is kept even off the screen (ROW() and
  // COL() report it) and shown only when on it.
  void SetCursor(int row, int col) {
    cursor_row_ = row;
    cursor_col_ = col;
    ++generation_;
  }
  bool cursor_on() const { return cursor_on_; }
  // SET CURSOR ON/OFF.
  void set_cursor_on(bool on) {
    cursor_on_ = on;
    ++generation_;
  }
  int cursor_start() const { return cursor_start_; }
  int cursor_end() const { return cursor_end_; }
  // The cursor's scan lines (low byte of each is kept).
  void SetCursorShape(int start, int end) {
    cursor_start_ = start & 0xFF;
    cursor_end_ = end & 0xFF;
    ++generation_;
  }
  // Whether a display shows the cursor now: switched on, not hidden by its
  // shape, and on the screen.
  bool CursorVisible() const { return cursor_on_ && (cursor_start_ & 0x20) == 0 && OnScreen(cursor_row_, cursor_col_); }

  // Changes with every write; backends redraw only when it moved.
  uint64_t generation() const { return generation_; }

 private:
  struct Rect {
    int top, left, bottom, right;
    bool empty() const { return top > bottom || left > right; }
  };
  static Rect Clip(int top, int left, int bottom, int right);

  Cell cells_[kRows * kCols];
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  bool cursor_on_ = true;
  int cursor_start_ = 6;
  int cursor_end_ = 7;
  uint64_t generation_ = 1;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_SCREEN_BUFFER_H_
