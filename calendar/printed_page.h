// Positioned output of a print run, @ row, col SAY on the printer: the
// text of a row is put together first (later text over earlier text, as
// the printer prints it over), then sent as one line; a row above the
// current one starts a new page.
#ifndef HALDOR_CALENDAR_PRINTED_PAGE_H_
#define HALDOR_CALENDAR_PRINTED_PAGE_H_

#include <string>
#include <string_view>

namespace hal {
class PrintJob;
}  // namespace hal

namespace hal::calendar {

class PrintedPage {
 public:
  // Positions on `job`, which is at the top of a page.
  explicit PrintedPage(PrintJob& job) : job_(job) {}
  PrintedPage(const PrintedPage&) = delete;
  PrintedPage& operator=(const PrintedPage&) = delete;

  // PROW(): the row being written.
  int row() const { return row_; }
  // @ row, col SAY text: a row above the current one ejects the page
  // first; lower rows are reached with line breaks. Negative positions
  // count as 0. Returns false once the run has stopped.
  bool Say(int row, int col, std::string_view text);
  // EJECT: sends the row being written and a form feed; the next row is 0.
  bool Eject();
  // Sends the row being written; call once at the end of the run.
  bool Finish();

 private:
  bool SendRow();

  PrintJob& job_;
  int row_ = 0;
  std::string text_;    // the row being written
  bool begun_ = false;  // its line break is due (every row after a page's first)
};

// A text centred on 80 columns, as CENTER() places it on a printed row.
int CenteredColumn(std::string_view text);

}  // namespace hal::calendar

#endif  // HALDOR_CALENDAR_PRINTED_PAGE_H_
