#include "runtime/widgets/table_browser.h"

#include <algorithm>

#include "runtime/lang/picture_format.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/widgets/browse_cursor.h"

namespace hal {

namespace {

// A memo cell shows a marker instead of its text: upper case when the memo
// holds something.
std::string FormatCell(const Value& value, const std::string& picture) {
  if (value.type() == Type::kMemo) return value.text().empty() ? "memo" : "Memo";
  return Transform(value, picture);
}

}  // namespace

TableBrowser::TableBrowser(Runtime& rt, BrowseCursor& cursor, int top, int left, int bottom, int right,
                           std::vector<BrowseColumn> columns)
    : rt_(rt),
      cursor_(cursor),
      top_(top),
      left_(left),
      bottom_(bottom),
      right_(right),
      columns_(std::move(columns)),
      widths_(columns_.size(), 1) {}

std::string TableBrowser::CellText(int column) {
  const BrowseColumn& c = columns_[column];
  if (!c.value) return std::string();
  return FormatCell(c.value(rt_), c.picture);
}

void TableBrowser::MeasureColumns() {
  // Widths come from the headings and the first record shown; later cells
  // are cut or padded to them. An empty table is measured on its blank
  // record (what the end of the file reads), so its columns are as wide as
  // its fields; it is measured again once it has a record.
  for (size_t i = 0; i < columns_.size(); ++i) {
    int w = static_cast<int>(columns_[i].heading.size());
    w = std::max(w, static_cast<int>(CellText(static_cast<int>(i)).size()));
    widths_[i] = std::max(w, 1);
  }
  measured_ = !empty_;
}

int TableBrowser::LastVisibleColumn() const {
  const int n = static_cast<int>(columns_.size());
  int x = left_;
  int last = first_column_;
  for (int i = first_column_; i < n; ++i) {
    if (i > first_column_) x += static_cast<int>(column_separator_.size());
    if (i > first_column_ && x + widths_[i] - 1 > right_) break;
    last = i;
    x += widths_[i];
  }
  return last;
}

void TableBrowser::ShowCurrentColumn() {
  if (current_column_ < first_column_) first_column_ = current_column_;
  while (first_column_ < current_column_ && LastVisibleColumn() < current_column_) ++first_column_;
}

int TableBrowser::ColumnX(int column) const {
  int x = left_;
  for (int i = first_column_; i < column; ++i) x += widths_[i] + static_cast<int>(column_separator_.size());
  return x;
}

void TableBrowser::DrawHeadings() {
  ScreenBuffer& screen = rt_.console().screen();
  const uint8_t attr = rt_.console().colors().standard();
  if (data_top_ == top_) return;
  screen.Fill(top_, left_, data_top_ - 1, right_, ' ', attr);
  const int last = LastVisibleColumn();
  for (int i = first_column_; i <= last; ++i) {
    int x = ColumnX(i);
    int room = std::min(widths_[i], right_ - x + 1);
    std::string text = columns_[i].heading;
    text.resize(static_cast<size_t>(std::max(room, 0)), ' ');
    screen.PutText(top_, x, text, attr);
    if (i < last) screen.PutText(top_, x + widths_[i], column_separator_, attr);
  }
  if (data_top_ - top_ > 1 && !heading_separator_.empty()) {
    screen.Fill(top_ + 1, left_, top_ + 1, right_, static_cast<uint8_t>(heading_separator_[0]), attr);
  }
}

void TableBrowser::BlankRow(int row) {
  rt_.console().screen().Fill(data_top_ + row, left_, data_top_ + row, right_, ' ', rt_.console().colors().standard());
}

void TableBrowser::DrawRow(int row, bool current) {
  ScreenBuffer& screen = rt_.console().screen();
  const ColorSetting& colors = rt_.console().colors();
  const int y = data_top_ + row;
  BlankRow(row);
  const int last = LastVisibleColumn();
  for (int i = first_column_; i <= last; ++i) {
    int x = ColumnX(i);
    int room = std::min(widths_[i], right_ - x + 1);
    std::string text = CellText(i);
    text.resize(static_cast<size_t>(std::max(room, 0)), ' ');
    screen.PutText(y, x, text, current && i == current_column_ ? colors.enhanced() : colors.standard());
    if (i < last) screen.PutText(y, x + widths_[i], column_separator_, colors.standard());
  }
}

void TableBrowser::Stabilize() {
  if (cursor_.Eof()) cursor_.GoBottom();
  if (!cursor_.Eof() && !cursor_.Visible()) {
    // The user function hid the record (deleted it, changed the filter):
    // the next visible one takes its place, else the last.
    cursor_.Skip(1);
    if (cursor_.Eof()) cursor_.GoBottom();
  }
  empty_ = cursor_.Eof();
  if (!measured_) MeasureColumns();
  ShowCurrentColumn();
  DrawHeadings();
  ScreenBuffer& screen = rt_.console().screen();
  if (empty_) {
    row_ = 0;
    for (int r = 0; r < rows_; ++r) BlankRow(r);
    screen.SetCursor(data_top_, left_);
    return;
  }
  const long current = cursor_.RecNo();
  // The current record keeps its row, unless too few records follow it to
  // fill the rows below (a jump near the end, a record that moved there):
  // it then moves down so the records before it fill the window.
  int wanted = std::clamp(row_, 0, rows_ - 1);
  const int after = StepForward(rows_ - 1 - wanted);
  cursor_.GoTo(current);
  wanted = std::max(wanted, rows_ - 1 - after);
  row_ = StepBack(wanted);
  for (int r = 0; r < rows_; ++r) {
    if (r > 0 && StepForward(1) == 0) {
      for (; r < rows_; ++r) BlankRow(r);
      break;
    }
    DrawRow(r, r == row_);
  }
  cursor_.GoTo(current);
  screen.SetCursor(data_top_ + row_, ColumnX(current_column_));
}

int TableBrowser::StepForward(int n) {
  int moved = 0;
  while (moved < n) {
    const long from = cursor_.RecNo();
    cursor_.Skip(1);
    if (cursor_.Eof()) {
      cursor_.GoTo(from);
      break;
    }
    ++moved;
  }
  return moved;
}

int TableBrowser::StepBack(int n) {
  int moved = 0;
  while (moved < n) {
    const long from = cursor_.RecNo();
    cursor_.Skip(-1);
    if (cursor_.Bof()) {
      cursor_.GoTo(from);
      break;
    }
    ++moved;
  }
  return moved;
}

void TableBrowser::HandleMovement(int key, BrowseMode* event) {
  const int last_column = static_cast<int>(columns_.size()) - 1;
  switch (key) {
    case key::kLeft:
      if (current_column_ > 0) --current_column_;
      return;
    case key::kRight:
      if (current_column_ < last_column) ++current_column_;
      return;
    case key::kCtrlLeft:
      if (first_column_ > 0) {
        --first_column_;
        current_column_ = std::min(current_column_, LastVisibleColumn());
      }
      return;
    case key::kCtrlRight:
      if (LastVisibleColumn() < last_column) {
        ++first_column_;
        current_column_ = std::max(current_column_, first_column_);
      }
      return;
    case key::kHome: current_column_ = first_column_; return;
    case key::kEnd: current_column_ = LastVisibleColumn(); return;
    case key::kCtrlHome:
      current_column_ = 0;
      first_column_ = 0;
      return;
    case key::kCtrlEnd: current_column_ = last_column; return;
    default: break;
  }
  if (empty_) {
    *event = BrowseMode::kEmpty;
    return;
  }
  switch (key) {
    case key::kDown:
      if (StepForward(1) == 0) {
        *event = BrowseMode::kBottom;
      } else {
        row_ = std::min(row_ + 1, rows_ - 1);
      }
      break;
    case key::kUp:
      if (StepBack(1) == 0) {
        *event = BrowseMode::kTop;
      } else {
        row_ = std::max(row_ - 1, 0);
      }
      break;
    case key::kPgDn: {
      int moved = StepForward(rows_);
      if (moved == 0) {
        *event = BrowseMode::kBottom;
      } else if (moved < rows_) {
        row_ = rows_ - 1;  // the last record, with as many before it as fit
      }
      break;
    }
    case key::kPgUp: {
      int moved = StepBack(rows_);
      if (moved == 0) {
        *event = BrowseMode::kTop;
      } else if (moved < rows_) {
        row_ = 0;
      }
      break;
    }
    case key::kCtrlPgUp:
      if (StepBack(1) == 0) {
        *event = BrowseMode::kTop;
      } else {
        cursor_.GoTop();
        row_ = 0;
      }
      break;
    case key::kCtrlPgDn:
      if (StepForward(1) == 0) {
        *event = BrowseMode::kBottom;
      } else {
        cursor_.GoBottom();
        row_ = rows_ - 1;
      }
      break;
    default: break;
  }
}

namespace {

// The cursor's reads of one step (BrowseCursor::BeginReads()).
class StepReads {
 public:
  explicit StepReads(BrowseCursor& cursor) : cursor_(cursor) { cursor_.BeginReads(); }
  ~StepReads() { cursor_.EndReads(); }
  StepReads(const StepReads&) = delete;
  StepReads& operator=(const StepReads&) = delete;

 private:
  BrowseCursor& cursor_;
};

}  // namespace

void TableBrowser::Run() {
  if (columns_.empty() || top_ > bottom_ || left_ > right_) return;
  bool has_headings = false;
  for (const BrowseColumn& c : columns_) has_headings = has_headings || !c.heading.empty();
  data_top_ = top_;
  if (has_headings) data_top_ += heading_separator_.empty() ? 1 : 2;
  rows_ = bottom_ - data_top_ + 1;
  if (rows_ < 1) return;
  row_ = 0;

  Keyboard& keyboard = rt_.console().keyboard();
  BrowseMode event = BrowseMode::kIdle;
  bool consult = true;  // the user function has not yet seen the last key
  while (true) {
    {
      StepReads reads(cursor_);
      Stabilize();
    }
    // Idle calls wait until the keys the program queued are used up; the
    // other modes report what the last key met and are never skipped. The
    // user function is consulted once per key, so one that always asks for
    // a redraw cannot keep the browser from reading keys.
    if (user_function_ && consult && (event != BrowseMode::kIdle || keyboard.queued() == 0)) {
      consult = false;
      BrowseMode mode = event;
      if (empty_ && mode != BrowseMode::kException) mode = BrowseMode::kEmpty;
      ScreenBuffer& screen = rt_.console().screen();
      const int cursor_row = screen.cursor_row();
      const int cursor_col = screen.cursor_col();
      const int action = user_function_(rt_, mode, current_column_ + 1);
      if (action == kBrowseEnd) {
        if (cursor_.Eof()) cursor_.GoBottom();
        return;
      }
      // A user function that put the cursor somewhere (a search field)
      // keeps it there; otherwise it goes back to the current cell.
      const int wanted_row = screen.cursor_row();
      const int wanted_col = screen.cursor_col();
      {
        StepReads reads(cursor_);
        Stabilize();
      }
      if (wanted_row != cursor_row || wanted_col != cursor_col) screen.SetCursor(wanted_row, wanted_col);
      // A handled key is followed by an idle call, as a moving key is.
      if (mode == BrowseMode::kException) {
        event = BrowseMode::kIdle;
        consult = true;
        continue;
      }
    }

    const int k = keyboard.WaitKey();
    event = BrowseMode::kIdle;
    consult = true;
    switch (k) {
      case key::kUp:
      case key::kDown:
      case key::kPgUp:
      case key::kPgDn:
      case key::kCtrlPgUp:
      case key::kCtrlPgDn:
      case key::kLeft:
      case key::kRight:
      case key::kCtrlLeft:
      case key::kCtrlRight:
      case key::kHome:
      case key::kEnd:
      case key::kCtrlHome:
      case key::kCtrlEnd: {
        StepReads reads(cursor_);
        HandleMovement(k, &event);
        break;
      }
      default:
        if (user_function_) {
          event = BrowseMode::kException;
        } else if (k == key::kEsc || k == key::kEnter) {
          return;
        }
        break;
    }
  }
}

}  // namespace hal
