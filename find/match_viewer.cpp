/*
 * Runs a key loop over the records of the current work area that meet a condition. The first
 * search and each N go through FindMatch and then Found, which reports a failed search; a false
 * result from it ends the viewer. The record pointer itself says which record is shown, so Show
 * draws the one it stands on, through the caller's callback or as field lines.
 */
#include "find/match_viewer.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "find/condition_fault_message.h"
#include "find/query_condition.h"
#include "find/query_scan.h"
#include "runtime/core/ascii_text.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/storage/dbf/dbf_field.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "runtime/widgets/text_editor.h"
#include "ui/dialogs/message_box.h"
#include "ui/windows/please_wait.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

constexpr int kLegendRow = 23, kLegendCol = 12;
constexpr int kSearchingRow = 0, kSearchingCol = 40;
// The field list of a table other than the contacts: its header row and
// the rows its "field: value" lines take.
constexpr int kHeaderRow = 1;
constexpr int kFirstLineRow = 3, kLastLineRow = 21;
// Both end rows count: 21 - 3 + 1 = 19 lines a page, which is also the step of PgUp and PgDn.
constexpr int kLineRows = kLastLineRow - kFirstLineRow + 1;
constexpr int kMemoWidth = 79;

// Keeps the callback by reference, so the caller's function must outlive the object; ViewMatches
// sees to that by using a temporary within one call.
class MatchViewer {
 public:
  MatchViewer(Runtime& rt, std::string_view query, const std::function<void(Runtime&)>& show_contact)
      : rt_(rt),
        console_(rt.console()),
        area_(rt.work_areas().current()),
        condition_(rt, query),
        show_contact_(show_contact) {
    for (const DbfField& field : area_.record().fields()) {
      // The empty test keeps the first memo field in field order and passes over later ones.
      if (field.type == 'M' && memo_.empty()) memo_ = field.name;
    }
    // With a contact screen this name replaces whatever the loop found.
    if (show_contact_) memo_ = "COMMENTS";
  }

  void Run() {
    console_.ClearToEndOfRow(0, 0);
    console_.Clear();
    console_.SetCursorOn(false);
    ScanEnd end;
    bool found = false;
    {
      ui::PleaseWait wait(rt_);
      wait.On(kViewerLooking);
      // Keys typed ahead are dropped so that they can't act as commands on the first match.
      console_.keyboard().ClearQueue();
      end = FindMatch(rt_, area_, condition_, false, &found);
      wait.Off();
    }
    if (!Found(end, found, kNoMatches)) return;
    Show();
    for (;;) {
      const int key = console_.keyboard().WaitKey();
      switch (key) {
        case key::kEsc:
        case 'Q':
        case 'q': return;
        case 'N':
        case 'n':
          if (!Next()) return;
          break;
        case 'P':
        case 'p':
          // With an empty stack the pointer stays put and the same record is drawn again. A popped
          // record number is gone, so N after P searches anew.
          if (!prior_.empty()) {
            area_.Goto(prior_.back());
            prior_.pop_back();
          }
          Show();
          break;
        case 'V':
        case 'v':
          if (!memo_.empty()) ViewMemo();
          break;
        case key::kPgDn:
          // With 40 fields the first line goes 0, 19, 38 and stops there, as 38 + 19 is not below
          // 40. The position outlasts N and P, so the next record opens on the same page of
          // fields.
          if (!show_contact_ && first_line_ + kLineRows < static_cast<int>(area_.record().fields().size())) {
            first_line_ += kLineRows;
            Show();
          }
          break;
        case key::kPgUp:
          if (!show_contact_ && first_line_ > 0) {
            first_line_ = std::max(0, first_line_ - kLineRows);
            Show();
          }
          break;
        default: break;
      }
    }
  }

 private:
  // Reports why nothing was found; true when something was.
  bool Found(ScanEnd end, bool found, std::string_view none) {
    // The way the scan ended is tested before `found`, so a fault or an abort gets its own message
    // whatever `found` holds.
    if (end == ScanEnd::kFault) {
      ShowConditionFault(rt_, condition_);
      return false;
    }
    if (end == ScanEnd::kAborted) {
      ui::ShowMessage(rt_, {kUserAbortedProcess});
      return false;
    }
    if (!found) {
      ui::ShowMessage(rt_, {none});
      return false;
    }
    return true;
  }

  bool Next() {
    // At 100 entries the oldest is dropped to make room. The record number must be pushed before
    // FindMatch moves the pointer.
    if (prior_.size() == kPriorStackSize) prior_.pop_front();
    prior_.push_back(area_.recno());
    const std::string color = console_.SetColor(std::string("*").append(console_.colors().ToString()));
    console_.Say(kSearchingRow, kSearchingCol, kSearching);
    console_.SetColorTo(color);
    bool found = false;
    const ScanEnd end = FindMatch(rt_, area_, condition_, true, &found);
    // Blanks of the label's own length wipe it before Found can put up a message.
    console_.Say(kSearchingRow, kSearchingCol, std::string(kSearching.size(), ' '));
    if (!Found(end, found, kNoMoreQueryMatches)) return false;
    Show();
    return true;
  }

  void Show() {
    if (show_contact_) {
      show_contact_(rt_);
      console_.Say(kLegendRow, kLegendCol, kContactViewerLegend);
      return;
    }
    ShowFields();
  }

  // Any other table: the record as "field: value" lines, read-only.
  void ShowFields() {
    console_.ClearRegion(1, 0, 24, 79);
    std::string header = "[Record # " + std::to_string(area_.recno()) + "]";
    if (area_.cursor().deleted()) header += "  [Deleted]";
    console_.Say(kHeaderRow, 2, header);
    const auto fields = area_.record().fields();
    const int count = static_cast<int>(fields.size());
    for (int i = first_line_; i < count && i < first_line_ + kLineRows; ++i) {
      Value value;
      area_.record().ReadField(i, &value);
      std::string text;
      if (value.is_text() && fields[i].type == 'M') {
        const std::string& memo = value.text();
        // Only the memo's first line is shown, cut at the first CR, LF or 0x8D byte; a memo with
        // none of them is taken whole.
        text = memo.substr(0, memo.find_first_of("\r\n\x8D"));
      } else {
        text = std::string(TrimTrailingBlanks(ValueToText(value)));
      }
      std::string line = fields[i].name + ": " + text;
      // From column 1, 78 characters end in column 78, inside the 80-column row.
      if (line.size() > 78) line.resize(78);
      console_.Say(kFirstLineRow + i - first_line_, 1, line);
    }
    std::string legend(kFieldViewerLegend);
    if (!memo_.empty()) legend = std::string(kContactViewerLegend);
    console_.Say(kLegendRow, kLegendCol, legend);
  }

  // The window shows 63 columns (16 to 78) while lines run to 79. Nothing redraws the record
  // afterwards, so the screen underneath depends on ClosePopup.
  void ViewMemo() {
    const std::string box = ui::OpenPopup(rt_, 0, 15, 24, 79);
    console_.Say(0, 18, "[VIEWING MEMO FIELD: " + memo_ + " -- Press ESCAPE when done]");
    const Value memo = area_.GetField(memo_);
    TextEditor editor(rt_, TextOrEmpty(memo), 1, 16, 23, 78);
    editor.set_editable(false);
    editor.set_line_width(kMemoWidth);
    editor.Run();
    ui::ClosePopup(rt_, box);
  }

  Runtime& rt_;
  Console& console_;
  WorkArea& area_;
  GuardedCondition condition_;
  const std::function<void(Runtime&)>& show_contact_;
  std::string memo_;  // the memo V shows; "" when the table has none
  std::deque<uint32_t> prior_;
  int first_line_ = 0;
};

}  // namespace

void ViewMatches(Runtime& rt, std::string_view query, const std::function<void(Runtime&)>& show_contact) {
  MatchViewer(rt, query, show_contact).Run();
  // Run hides the cursor and returns from several places, so it is shown again here, once for all
  // of them.
  rt.console().SetCursorOn(true);
}

}  // namespace hal
