/*
 * Draws the contact record screen and loads the memory variables behind it from the current
 * record. Field values travel from the table into M-prefixed variables, and the value display
 * reads variables, so ShowCounterAndLoadBuffer has to run before ShowEditBufferValues or old
 * values are shown. The frame, counter, banner and value functions leave kValueColor set for
 * whatever is written next.
 */
#include "app/record_screen.h"

#include <cmath>
#include <string>

#include "app/contact_cursor.h"
#include "app/record_screen_layout.h"
#include "contacts/contact_layout.h"
#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/lang/memo_wrap.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/windows/center.h"
#include "ui/windows/shadow_box.h"

namespace hal {

namespace {

constexpr const char* kTitle = "HALDOR'S NAME & ADDRESS SYSTEM";
constexpr int kCounterWidth = 6;

// A separator across the record box: a double vertical with a single branch
// at each side and a single line between.
std::string SeparatorLine() {
  std::string line(ScreenBuffer::kCols, '\xC4');
  line.front() = '\xC7';
  line.back() = '\xB6';
  return line;
}

const std::string& TextVariable(Runtime& rt, const char* name) {
  // A missing variable and one that holds no text raise the same fault. The result refers to the
  // stored text, so use it before the variable is assigned again.
  const Value* v = rt.memvars().Find(name);
  if (v == nullptr || !v->is_text()) {
    throw RuntimeFault(FaultKind::kUndefined, std::string("Variable not found: ") + name);
  }
  return v->text();
}

}  // namespace

std::string RecordCounterText(double count) {
  long long n = std::llround(count < 0 ? 0 : count);
  std::string digits = std::to_string(n);
  // 42 becomes four blanks and 42; 1234567 is longer than the six places and is kept whole.
  if (digits.size() < kCounterWidth) digits.insert(0, kCounterWidth - digits.size(), ' ');
  return "Number of Records: " + digits;
}

void DrawRecordScreenFrame(Runtime& rt) {
  Console& console = rt.console();
  console.SetColor(kHeaderColor);
  console.Say(0, 71, DateToText(rt.clock().Today()));
  console.SetColor(kFrameColor);
  ui::OpenShadowBox(rt, 1, 0, 19, 79, 1, kTitle);
  for (const ScreenLabel& label : RecordScreenLabels()) console.Say(label.row, label.col, label.text);
  const std::string separator = SeparatorLine();
  for (int row : kSeparatorRows) console.Say(row, 0, separator);
  console.SetColor(kValueColor);
}

void LoadEditBuffer(Runtime& rt, const ContactCursor& contacts) {
  auto fields = ContactFields();
  // Takes the first kEditBufferFields entries of the layout, so the order of ContactFields decides
  // what is buffered; a field CITY would go to MCITY.
  for (int i = 0; i < kEditBufferFields; ++i) {
    rt.memvars().Assign(std::string("M") + fields[i].name, Value::Chars(contacts.Text(fields[i].name)));
  }
}

bool MemoAttached(const ContactCursor& contacts) { return CountMemoLines(contacts.Comments(), kDefaultMemoWidth) >= 1; }

void ShowCounterAndLoadBuffer(Runtime& rt, const ContactCursor& contacts) {
  Console& console = rt.console();
  // The counter follows the table: contacts other users added count too.
  // It never goes down (a pack leaves it as it was).
  const Value* count = rt.memvars().Find("MNUMREC");
  // With 100 stored, a table of 103 raises the figure to 103 and stores it; a table of 90 leaves
  // 100 on show. A missing or non-numeric variable counts as 0.
  double shown = count != nullptr && count->is_number() ? count->number() : 0;
  const double in_table = contacts.RecordCount();
  if (in_table > shown) {
    shown = in_table;
    rt.memvars().Assign("MNUMREC", Value::Number(shown));
  }
  console.SetColor(kHeaderColor);
  console.Say(0, 1, RecordCounterText(shown));
  console.SetColorTo("");
  console.ClearRegion(kMessageRow, 0, kMessageRow, 78);
  console.SetColor(kValueColor);
  LoadEditBuffer(rt, contacts);
}

void ShowDeletionBanner(Runtime& rt, bool deleted) {
  Console& console = rt.console();
  if (deleted) {
    console.SetColor(kBannerColor);
    ui::CenterOnDevice(rt, kBannerRow, kDeletionBanner);
  } else {
    console.SetColorTo("");
    console.ClearRegion(kBannerRow, 1, kBannerRow, 78);
  }
  console.SetColor(kValueColor);
}

void ShowEditBufferValues(Runtime& rt, const ContactCursor& contacts) {
  Console& console = rt.console();
  console.SetColor(kValueColor);
  // Asked in this order so that IsDeleted is not called without a current record.
  const bool deleted = contacts.HasCurrentRecord() && contacts.IsDeleted();
  ShowDeletionBanner(rt, deleted);
  for (const ScreenValue& value : RecordScreenValues()) {
    console.Say(value.row, value.col, TextVariable(rt, value.variable));
  }
  const std::string damage = contacts.CommentsDamage();
  if (!damage.empty()) {
    // The record is shown all the same; the banner row (unless it tells the
    // deletion) says which record and what to do.
    console.Say(kCommentsRow, kCommentsCol, kMemoDamaged);
    if (!deleted) {
      std::string line = damage + "; run haldor repair";
      // The advice takes 19 characters, so a damage text of 59 still fits with it; from 60 on the
      // advice is dropped and the text alone is cut to 78.
      if (line.size() > 78) line = damage.substr(0, 78);
      console.SetColor(kBannerColor);
      ui::CenterOnDevice(rt, kBannerRow, line);
      console.SetColor(kValueColor);
    }
    // Returns before MemoAttached, which would go on to read and wrap the damaged memo.
    return;
  }
  // The blanks wipe a marker left by the record shown before.
  console.Say(kCommentsRow, kCommentsCol, MemoAttached(contacts) ? kMemoAttached : "             ");
}

void DrawCommandBox(Runtime& rt) {
  rt.console().Box(kCommandBoxTop, 0, kCommandBoxBottom, ScreenBuffer::kCols - 1, "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3");
}

}  // namespace hal
