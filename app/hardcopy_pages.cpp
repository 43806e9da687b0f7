/*
 * Turns field values or memo text into print lines and sends them to a print job page by page.
 * Building the lines needs no job; PrintHardcopyPages alone drives one, and it gives up at the
 * first call the job refuses.
 */
#include "app/hardcopy_pages.h"

#include "print/print_run.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/fixed_width.h"
#include "runtime/lang/memo_wrap.h"
#include "runtime/lang/picture_format.h"
#include "runtime/lang/value_text.h"

namespace hal {

std::vector<std::string> RecordHardcopyLines(std::span<const HardcopyField> fields, int label_width) {
  const size_t width = static_cast<size_t>(std::max(label_width, 0));
  // With a label width of 10 a value gets 71 characters; a width above 81 gives zero instead of
  // wrapping round to a huge size_t.
  const size_t value_width = static_cast<size_t>(std::max(79 - label_width + 2, 0));
  std::vector<std::string> lines;
  lines.reserve(fields.size());
  for (const HardcopyField& field : fields) {
    std::string line = FitToWidth(field.label, width) + ": ";
    if (field.type == "M") {
      line += "(memo)";
    } else if (field.type == "C") {
      line += field.value.text().substr(0, value_width);
    } else if (field.picture.empty()) {
      line += ValueToText(field.value);
    } else {
      line += Transform(field.value, field.picture);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> MemoHeadingLines(std::string_view first, std::string_view last, std::string_view account) {
  return {" ",
          "     ATTACHED MEMO FOR: " + std::string(TrimTrailingBlanks(first)) + " " + std::string(last) +
              "     ACCOUNT #: " + std::string(account),
          " ", " "};
}

std::vector<std::string> MemoHardcopyLines(std::string_view memo) { return WrapMemo(memo, kHardcopyMemoWidth); }

void PrintHardcopyPages(PrintJob& job, std::span<const std::string> heading, std::span<const std::string> lines) {
  for (const std::string& line : heading) {
    if (!job.Line(line)) return;
  }
  size_t count = 0;
  for (const std::string& line : lines) {
    if (!job.Line(line)) return;
    if (++count % kHardcopyPageLines == 0 && !job.Eject()) return;
  }
  // 57 lines get a closing eject here; 56 or 112 have already had theirs in the loop, and with no
  // lines none is sent, even after a heading.
  if (count % kHardcopyPageLines != 0) job.Eject();
}

}  // namespace hal
