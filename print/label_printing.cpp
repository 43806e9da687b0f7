/*
 * Turns content-line expressions into label text and lays labels out in rows for a PrintJob.
 * PrintLabels seeks a matching record, composes its label through LabelLineValue into a row held
 * in memory, and writes that row when it is full or the run ends normally. The next record is
 * sought after the last copy, before the row is written, so that a short final row can be
 * recognised. Faults from the condition and from content lines both end up in the result's text.
 */
#include "print/label_printing.h"

#include <algorithm>
#include <vector>

#include "find/query_condition.h"
#include "print/print_run.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/core/fixed_width.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/expression_cache.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"

namespace hal {

namespace {

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Negative counts become 0; cast straight to size_t they would ask for an enormous string.
std::string Blanks(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), ' '); }

}  // namespace

std::string CleanLabelLine(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ') {
      blank = true;
      continue;
    }
    // A blank is held back until another character follows it, so leading and trailing ones are
    // never written: "  A   B " becomes "A B".
    if (blank && !out.empty()) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

std::string LabelLineValue(Runtime& rt, std::string_view line) {
  if (IsBlank(line)) return "";
  const Value value = EvaluateText(rt, line);
  // Cleaning comes after the conversion to text, so padding added to a number goes too.
  return CleanLabelLine(value.is_text() ? value.text() : ValueToText(value));
}

// Looks at the same clamped range of lines that PrintLabels evaluates, so a caller can refuse a
// label before printing starts.
bool LabelMatchesTable(Runtime& rt, const LabelDefinition& def) {
  const int height = std::clamp(def.height, 0, kLabelMaxLines);
  for (int k = 0; k < height; ++k) {
    if (IsBlank(def.lines[k])) continue;
    const std::string type = TypeOfText(rt, def.lines[k]);
    if (type == "U" || type == "UE") return false;
  }
  return true;
}

void PrintLabelTestPattern(PrintJob& job, const LabelDefinition& def) {
  const int across = std::max(def.across, 1);
  const std::string label(static_cast<size_t>(std::max(def.width, 0)), 'X');
  for (int i = 0; i < def.height; ++i) {
    // With margin 2, width 5, across 2 and 3 spaces between, each line is "  XXXXX   XXXXX".
    std::string line = Blanks(def.margin) + label;
    for (int k = 2; k <= across; ++k) line += Blanks(def.spaces_between) + label;
    if (!job.Line(line)) return;
  }
  for (int i = 0; i < def.lines_between; ++i) {
    if (!job.Line("")) return;
  }
}

LabelRunResult PrintLabels(Runtime& rt, PrintJob& job, const LabelDefinition& def, const LabelSheetOptions& sheets,
                           const LabelRunRequest& request, const LabelRunScreen& screen) {
  LabelRunResult result;
  WorkArea& area = rt.work_areas().current();
  const int height = std::clamp(def.height, 0, kLabelMaxLines);
  const int across = std::max(def.across, 1);
  const int copies = std::max(request.copies, 1);
  std::vector<std::string> row(static_cast<size_t>(height));
  int position = 0;  // labels in the row being composed
  int copy = 0;      // copies of the current record so far

  auto write_row = [&]() {
    for (const std::string& line : row) {
      if (!job.Line(line)) return false;
    }
    for (int i = 0; i < def.lines_between; ++i) {
      if (!job.Line("")) return false;
    }
    // The old text may stay in `row`, because the label at position 1 overwrites it.
    position = 0;
    return true;
  };

  // The records are sought from the current one (LOCATE, then CONTINUE
  // after each record's copies) with the guarded condition: a condition
  // that faults ends the run with its message.
  GuardedCondition condition(rt, request.condition);
  // The first search tests the current record itself; later ones step past the record just
  // printed. False means either the end of the table or a fault, so result.fault has to be checked
  // as well.
  auto seek = [&](bool skip_first) {
    if (skip_first) area.Skip(1);
    for (; !area.eof(); area.Skip(1)) {
      switch (condition.Test()) {
        case ConditionVerdict::kMatch: return true;
        case ConditionVerdict::kNoMatch: break;
        case ConditionVerdict::kFault: result.fault = condition.fault(); return false;
      }
    }
    return false;
  };

  try {
    bool found = seek(false);
    while (found && result.printed < request.maximum && !job.stopped()) {
      if (sheets.sheets) {
        const int64_t k = result.printed + 1;
        // With 30 per sheet the break comes before labels 31 and 61, not before label 1; with 0 it
        // comes before the first label too. Testing for 0 first also keeps the remainder from
        // dividing by zero.
        if (sheets.per_sheet == 0 || (k > 1 && (k - 1) % sheets.per_sheet == 0)) {
          if (sheets.eject && !job.Eject()) break;
          if (sheets.top_margin > 0) {
            std::string feeds;
            for (int i = 0; i < sheets.top_margin; ++i) feeds += "\r\n";
            if (!job.Line(feeds)) break;
          }
          if (sheets.pause && screen.next_sheet && !screen.next_sheet()) {
            result.stopped = true;
            break;
          }
        }
      }
      ++result.printed;
      ++position;
      // Compose the label: filled lines move up, the rest stay blank.
      std::vector<std::string> values;
      // Empty values are left out, so a name, an empty second line and a city fill rows 1 and 2,
      // and row 3 is blank.
      for (int i = 0; i < height; ++i) {
        std::string value = LabelLineValue(rt, def.lines[i]);
        if (!value.empty()) values.push_back(std::move(value));
      }
      for (int f = 0; f < height; ++f) {
        const std::string text = FitToWidth(f < static_cast<int>(values.size()) ? values[f] : "",
                                            static_cast<size_t>(std::max(def.width, 0)));
        // The first label replaces the row and later ones are added to it. Every label is fitted
        // to the same width, so the columns line up.
        if (position == 1) {
          row[f] = Blanks(def.margin) + text;
        } else {
          row[f] += Blanks(def.spaces_between) + text;
        }
      }
      // Further copies are composed from the same record, which is left only after the last one.
      if (++copy >= copies) {
        if (screen.progress) screen.progress(result.printed);
        found = seek(true);
        copy = 0;
      }
      // A row is not written past a fault: the run stops where it failed.
      if (!result.fault.empty()) break;
      // With 3 across and 5 labels, rows are written after label 3 and after label 5, the second
      // holding two labels.
      if ((position >= across || !found || result.printed >= request.maximum) && !write_row()) break;
    }
  } catch (const RuntimeFault& fault) {
    result.fault = fault.what();
  }
  return result;
}

}  // namespace hal
