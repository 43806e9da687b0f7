// The text file viewer's window: the lines shown, where each starts in the
// file, how far the view is shifted right, and the steps that page and
// scroll it. Only the lines on view are held, so a file of any size is
// viewed in the same memory and the same time per page.
#ifndef HALDOR_UI_MEMO_TEXT_FILE_VIEWER_H_
#define HALDOR_UI_MEMO_TEXT_FILE_VIEWER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "ui/memo/text_line_reader.h"

namespace hal {
class ScreenBuffer;
}  // namespace hal

namespace hal::ui {

// The text area of the viewer's window, inclusive rows and columns.
struct TextArea {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

class TextFileViewer {
 public:
  // Blanks that follow every held line, so the view can shift a little past
  // the end of the longest one.
  static constexpr size_t kTrailingBlanks = 10;
  // Columns one Left or Right shifts the view.
  static constexpr int kShiftStep = 5;

  // A viewer of the file `reader` reads, shown in `area` (at least one row
  // and one column) in attribute `attr`.
  TextFileViewer(ScreenBuffer& screen, TextLineReader& reader, TextArea area, int attr);
  TextFileViewer(const TextFileViewer&) = delete;
  TextFileViewer& operator=(const TextFileViewer&) = delete;

  // Whether a line over 1,024 characters without a CR has been met.
  bool not_text() const { return reader_.long_line(); }
  bool end_of_file() const { return reader_.end_of_file(); }

  // RF_SAYALL: clears the area, then reads a line for every row from the
  // current position and shows it.
  void Fill();
  // RF_RESAY: clears the area and shows the held lines again.
  void Redisplay();
  // RF_SCRLDN: passes the last held line, then up to n times, until the end
  // of the file is met: drops the first line, reads the next at the bottom
  // and scrolls the area up one row.
  void ScrollForward(int n);
  // RF_SCRLUP: unless the top line starts the file, reads the line before
  // it in at the top (the last line drops off) and scrolls the area down one
  // row. Clears the end of file.
  void ScrollBack();

  // The viewer's keys; Esc is the caller's. Up, Down, PgUp, PgDn, Home and
  // End page and scroll; Left and Right shift the view by 5 columns, Right
  // only while the longest held line with its blanks reaches past the view.
  // Other keys do nothing.
  void HandleKey(int key);

  // What the viewer holds, for the screen's own checks.
  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<int64_t>& offsets() const { return offsets_; }
  int line_offset() const { return line_offset_; }

 private:
  int rows() const { return area_.bottom - area_.top + 1; }
  int width() const { return area_.right - area_.left + 1; }
  std::string NextLine();
  void Show(int index);
  void ClearArea();

  ScreenBuffer& screen_;
  TextLineReader& reader_;
  TextArea area_;
  int attr_;
  std::vector<std::string> lines_;  // one per row, each with its trailing blanks
  std::vector<int64_t> offsets_;    // where each line starts in the file
  int line_offset_ = 1;             // the first character shown, from 1
};

}  // namespace hal::ui

#endif  // HALDOR_UI_MEMO_TEXT_FILE_VIEWER_H_
