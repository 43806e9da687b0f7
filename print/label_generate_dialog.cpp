// "Generate Mailing Labels": which records, how many, the sheet options,
// then the label run with its progress window.
#include <string>

#include "find/query_condition.h"
#include "print/label_designer_state.h"
#include "print/label_printing.h"
#include "print/print_run.h"
#include "runtime/core/ascii_text.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/popup_form.h"
#include "ui/dialogs/question_box.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

// ascan gives the position of the record number in the array, or 0 when it is absent, so the
// condition holds for tagged records.
constexpr const char* kTaggedCondition = "ascan(m->tagged,recno())> 0";

// An array without a positive number counts as no tags, and the question about them is then not
// asked.
bool HasTags(Runtime& rt) {
  const Value* tagged = rt.memvars().Find("TAGGED");
  if (tagged == nullptr || !tagged->is_array()) return false;
  for (const Value& v : tagged->array().elements()) {
    if (v.is_number() && v.number() > 0) return true;
  }
  return false;
}

std::string QueryText(Runtime& rt) {
  const Value* query = rt.memvars().Find("QUERY_EXP");
  return query != nullptr && query->is_text() ? std::string(TrimBlanks(query->text())) : "";
}

// "Looking..." blinking and the count, in the run's window.
void ShowProgress(Runtime& rt, int64_t printed) {
  Console& console = rt.console();
  const uint8_t attr = console.colors().standard();
  console.screen().PutText(11, 42, "Looking...", static_cast<uint8_t>(attr | 0x80));
  if (printed >= 0) {
    char count[32];
    // The count is cut to its last three digits to keep its place in the window: 1234 shows as
    // 234.
    std::snprintf(count, sizeof count, "%3lld", static_cast<long long>(printed % 1000));
    console.screen().PutText(12, 42, std::string(count) + " printed.", attr);
  }
  console.Refresh();
}

}  // namespace

// Settles the filter, the count and the sheet options in that order, and opens the print job only
// once they are complete. The sheet answers go into `state`, so the next run offers them again.
void RunGenerateLabels(Runtime& rt, LabelDesignerState& state) {
  if (!LabelMatchesTable(rt, state.def)) {
    ui::ShowMessage(rt, {"That label file doesn't seem to match this Database"});
    return;
  }
  WorkArea& area = rt.work_areas().current();
  bool use_tags = false;
  bool use_query = false;
  if (HasTags(rt)) use_tags = ui::AskQuestion(rt, "Print only tagged records ?");
  const std::string query = QueryText(rt);
  // The run takes a single condition, so the query is offered only when tags are absent or
  // declined.
  if (!use_tags && !query.empty()) {
    // The form puts the user's reply into `answer` through the field, so the variable is read
    // after the form returns.
    Value answer = Value::Logical(false);
    const ui::PopupFormField field{"Use Query Condition to filter records ? ", answer, "Y"};
    ui::RunPopupForm(rt, false, std::span(&field, 1));
    use_query = answer.is_logical() && answer.logical();
  }
  // The query is a text of the user's: it must be a condition over this table.
  if (use_query && !ConditionFitsTable(rt, query)) {
    ui::ShowMessage(rt, {"The query does not fit this Database"});
    return;
  }
  // PrintLabels searches forward from the current record, so the table has to stand at its top
  // first.
  area.GoTop();

  // The record count is the default. An empty table gives 0, which the test below takes as nothing
  // to print.
  Value maximum = Value::Number(static_cast<double>(area.LastRec()), 9, 0);
  const ui::PopupFormField max_field{"Maximum labels to Print (ENTER for rest) :", maximum, "@K 999999999"};
  if (!ui::RunPopupForm(rt, true, std::span(&max_field, 1)) || !maximum.is_number() || maximum.number() <= 0) return;
  Value copies = Value::Number(1, 2, 0);
  const ui::PopupFormField copies_field{"Number of EACH to print :", copies, "99"};
  if (!ui::RunPopupForm(rt, true, std::span(&copies_field, 1))) return;

  ui::AskQuestionOptions sheet_answers;
  sheet_answers.first_prompt = "No";
  sheet_answers.second_prompt = "Yes";
  // "No" is the first prompt, so a true answer means no individual sheets; it is turned round
  // below.
  const bool no_sheets = ui::AskQuestion(rt, "Are you using individual sheets ?", sheet_answers);
  // Esc has to be told from a real answer by the last key, before the state is changed.
  if (rt.console().keyboard().last_key() == key::kEsc) return;
  state.sheets.sheets = !no_sheets;
  if (state.sheets.sheets) {
    Value per_sheet = Value::Number(state.sheets.per_sheet, 2, 0);
    Value top_margin = Value::Number(state.sheets.top_margin, 2, 0);
    Value pause = Value::Logical(state.sheets.pause);
    Value eject = Value::Logical(state.sheets.eject);
    const ui::PopupFormField fields[] = {{"Number of labels per sheet?", per_sheet, "99"},
                                         {"Top Margin (lines) ", top_margin, "99"},
                                         {"Pause between sheets", pause, "Y"},
                                         {"Eject each sheet", eject, "Y"}};
    if (!ui::RunPopupForm(rt, true, fields)) return;
    // Copied back only after the form is accepted, so leaving it keeps the earlier numbers and
    // switches.
    state.sheets.per_sheet = static_cast<int>(per_sheet.number());
    state.sheets.top_margin = static_cast<int>(top_margin.number());
    state.sheets.pause = pause.logical();
    state.sheets.eject = eject.logical();
  }

  LabelRunRequest request;
  // The maximum counts labels, not records: with 2 copies of each, a maximum of 100 reaches 50
  // records.
  request.maximum = static_cast<int64_t>(maximum.number());
  request.copies = static_cast<int>(copies.number());
  // Tags come before the query; with neither, ".t." matches every record.
  request.condition = use_tags ? kTaggedCondition : use_query ? query : ".t.";
  LabelRunResult result;
  const PrintOutcome outcome = RunPrint(rt, PrintTarget{}, [&](PrintJob& job) {
    const std::string window = ui::OpenPopup(rt, 10, 40, 13, 60, ui::ToolkitColor(rt, ui::kPopupColor));
    // The -1 shows the window without a count until the first record is done.
    ShowProgress(rt, -1);
    LabelRunScreen screen;
    screen.progress = [&rt](int64_t printed) { ShowProgress(rt, printed); };
    screen.next_sheet = [&rt]() {
      ui::ShowMessage(rt, {"Ready to print next sheet", "Press ESCAPE to abandon"});
      // False makes PrintLabels mark the run as stopped and leave its loop.
      return rt.console().keyboard().last_key() != key::kEsc;
    };
    result = PrintLabels(rt, job, state.def, state.sheets, request, screen);
    ui::ClosePopup(rt, window);
  });
  if (outcome == PrintOutcome::kNotStarted) return;
  // The run does not move on after a fault, so the current record is still the one that failed and
  // can be named.
  if (!result.fault.empty()) {
    ui::ShowMessage(rt, {"The labels stopped at record " + std::to_string(area.recno()) + ":", result.fault});
    return;
  }
  ui::ShowMessage(rt, {"Process Complete"});
}

}  // namespace hal
