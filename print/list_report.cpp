/*
 * Walks a table in its current order and writes each wanted record as one line of fitted cells,
 * with a new heading whenever the line counter is back at 1. Column expressions are compiled
 * before anything is written. Standard exceptions from compiling, scanning or a cell, and faults
 * of the query, stop the job and come back as text.
 */
#include "print/list_report.h"

#include <exception>
#include <memory>
#include <vector>

#include "find/query_condition.h"
#include "print/print_run.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/storage/work_area.h"
#include "ui/records/record_tagging.h"

namespace hal {

std::string WriteListReport(Runtime& rt, WorkArea& area, PrintJob& job, const ListSelection& selection,
                            const ListSettings& settings, const ListRecords& records, bool printer) {
  const bool was_exact = rt.switches().exact;
  rt.switches().exact = false;
  // Its destructor restores the switch on every way out, the early return after a failed compile
  // included.
  struct ExactBack {
    Runtime& rt;
    bool exact;
    ~ExactBack() { rt.switches().exact = exact; }
  } exact_back{rt, was_exact};

  const std::vector<ListField>& columns = selection.columns();
  std::string fault;
  std::vector<std::shared_ptr<Expression>> cells;
  try {
    for (const ListField& c : columns) cells.push_back(Expression::Compile(rt, c.name));
  } catch (const std::exception& e) {
    job.Stop();
    return e.what();
  }
  std::vector<std::string> captions;
  for (const ListField& c : columns) captions.push_back(ListCell(Value::Chars(c.caption), c.width));
  const std::string date = ListDateText(rt.clock().Today());
  const std::string rule(static_cast<size_t>(std::max(settings.line_length, 0)), '-');

  auto wanted = [&]() {
    if (records.query != nullptr) {
      switch (records.query->Test()) {
        case ConditionVerdict::kMatch: return true;
        case ConditionVerdict::kNoMatch: return false;
        case ConditionVerdict::kFault: return true;  // stop here; the loop sees the fault
      }
    }
    if (records.tags != nullptr) return ui::IsTagged(*records.tags, area.recno());
    return true;
  };

  // An Esc left over from before the run would otherwise end the list after its first record.
  rt.console().keyboard().ClearQueue();
  int line = 1;
  int page = 1;
  bool first_page = true;
  uint64_t done = 0;
  try {
    area.GoTop();
    bool found = area.cursor().ScanUntil(false, wanted);
    // A max_records of 0, the default, writes no records, so the caller has to set a limit.
    while (found && done < settings.max_records) {
      if (records.query != nullptr && records.query->failed()) {
        fault = records.query->fault();
        job.Stop();
        break;
      }
      if (line == 1) {
        if (printer) {
          if (!first_page) job.Eject();
        } else {
          job.Line("");
          job.Line("");
        }
        first_page = false;
        job.Line(ListHeadingLine(date, page, settings.line_length));
        job.Line(rule);
        job.Line(FitColumns(captions, columns, settings.spacing, settings.line_length));
        job.Line(rule);
        ++page;
        line = 5;
      }
      std::vector<std::string> row;
      for (size_t i = 0; i < columns.size(); ++i) row.push_back(ListCell(cells[i]->Evaluate(rt), columns[i].width));
      if (!job.Line(FitColumns(row, columns, settings.spacing, settings.line_length))) break;
      ++done;
      line = line >= settings.lines_page ? 1 : line + 1;
      // Esc stops after this record; the printer still gets its last form
      // feed, so the job itself goes on to the end.
      if (rt.console().keyboard().Poll() == key::kEsc) {
        rt.console().keyboard().ClearQueue();
        break;
      }
      found = area.cursor().ScanUntil(true, wanted);
    }
    // Catches a fault met while looking beyond the last record allowed: the limit ends the loop
    // before its own test runs.
    if (records.query != nullptr && records.query->failed() && fault.empty()) {
      fault = records.query->fault();
      job.Stop();
    }
  } catch (const std::exception& e) {
    fault = e.what();
    job.Stop();
  }
  // After Esc this still feeds out the last page; once the job is stopped, Eject does nothing.
  if (printer) job.Eject();
  return fault;
}

}  // namespace hal
