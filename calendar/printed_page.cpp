/*
 * Turns positioned text into consecutive printer lines. Say collects text for one row and passes
 * finished rows to SendRow as soon as a lower one is wanted; Eject and Finish push out the last
 * row, which otherwise stays in the buffer.
 */
#include "calendar/printed_page.h"

#include <algorithm>

#include "print/print_run.h"
#include "runtime/core/ascii_text.h"

namespace hal::calendar {

int CenteredColumn(std::string_view text) { return std::max(0, (80 - static_cast<int>(text.size())) / 2); }

bool PrintedPage::SendRow() {
  const std::string_view text = TrimTrailingBlanks(text_);
  // A page's first row needs no line break, and no output when blank. Later rows go through Line
  // even when blank, which keeps the paper in step with row_.
  const bool ok = begun_ ? job_.Line(text) : (text.empty() || job_.Write(text));
  text_.clear();
  return ok && !job_.stopped();
}

bool PrintedPage::Say(int row, int col, std::string_view text) {
  if (job_.stopped()) return false;
  row = std::max(row, 0);
  col = std::max(col, 0);
  if (row < row_ && !Eject()) return false;
  while (row_ < row) {
    if (!SendRow()) return false;
    ++row_;
    begun_ = true;
  }
  const size_t end = static_cast<size_t>(col) + text.size();
  if (text_.size() < end) text_.resize(end, ' ');
  text_.replace(static_cast<size_t>(col), text.size(), text);
  return true;
}

bool PrintedPage::Eject() {
  if (!SendRow() || !job_.Eject()) return false;
  row_ = 0;
  begun_ = false;
  return true;
}

bool PrintedPage::Finish() { return SendRow(); }

}  // namespace hal::calendar
