/*
 * Stores query texts in a small table and finds them again by table alias and description. Saving
 * opens the table, asks for a description and either overwrites the live record with the same pair
 * or appends one. Restoring lists the records of one alias with the record number at the end of
 * each line, so that a line picked after sorting still leads back to its record. The restored text
 * is then tested against the caller's table before it is handed out. Saving, restoring and
 * deleting share one table definition, and deletion is left to the common purge dialog.
 */
#include "find/saved_queries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "find/query_condition.h"
#include "find/stored_definitions_purge.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/lang/value_text.h"
#include "runtime/output/file_ops.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/upper_text_prompt.h"
#include "ui/records/definitions_table.h"

namespace hal {

namespace {

// Equals the width of DES in kQueriesStructure, so a typed description fits its field; change the
// two together.
constexpr size_t kDescriptionWidth = 30;
// The record number closes each line of the Restore list, in ten columns.
constexpr size_t kRecnoColumns = 10;

constexpr std::string_view kQueryFields[] = {"DBF", "DES", "FQUERY"};
constexpr ui::DefinitionsTableKind kQueriesTable{kQueriesFile, kQueriesFile, kQueriesStructure, kQueryFields,
                                                 "saved queries"};

// The record of `area` holding `description` for `alias`, marked ones left
// out (the next pack removes them); 0 when there is none.
uint32_t FindStoredQuery(WorkArea& area, std::string_view alias, std::string_view description) {
  // A linear scan that leaves the area on the match, or at end of file when there is none. With
  // several matches the lowest position in the current order wins.
  for (area.GoTop(); !area.eof(); area.Skip(1)) {
    if (area.cursor().deleted()) continue;
    // The stored alias is trimmed and upper-cased, the stored description only trimmed. Both
    // arguments must therefore arrive upper-cased and without outer blanks, or they match nothing.
    if (AsciiUpper(TrimBlanks(TextOrEmpty(area.GetField("DBF")))) == alias &&
        TrimBlanks(TextOrEmpty(area.GetField("DES"))) == description) {
      return area.recno();
    }
  }
  // Record numbers start at 1, so 0 can stand for "none" and StoreQuery can test the result as a
  // condition.
  return 0;
}

// Stores `values` under `description` for `alias`: over the entry that
// holds them already when the user agrees, else as a new record. Throws
// RuntimeFault when the file cannot be written.
void StoreQuery(Runtime& rt, WorkArea& area, const std::string& alias, const std::string& description,
                const std::vector<FieldValue>& values) {
  if (const uint32_t recno = FindStoredQuery(area, alias, description)) {
    if (!ui::AskQuestion(rt, kOverwriteQuestion)) return;
    // Lock and ReplaceFields take no record number, so the area has to stand on the found record
    // first.
    area.Goto(recno);
    if (!area.changes().Lock()) {
      ui::ShowMessage(rt, {"That stored query is being changed by another user.", "The query was not saved."});
      return;
    }
    // The result is kept so that the lock is released before a message is shown; other users need
    // not wait while this one reads it.
    const bool stored = area.changes().ReplaceFields(values);
    area.changes().Unlock();
    if (!stored) ui::ShowMessage(rt, {"The query does not fit QUERIES.DBF; it was not saved."});
    return;
  }
  if (!area.changes().AppendRecordWith(values)) {
    ui::ShowMessage(rt, {"QUERIES.DBF is busy with another user.", "The query was not saved."});
    return;
  }
  area.changes().Unlock();
}

}  // namespace

void SaveQuery(Runtime& rt, std::string_view alias, std::string_view query) {
  ui::DefinitionsTable table(rt, kQueriesTable);
  // Opened before the prompt, so a refused open ends the call before the user has typed anything.
  if (!table.Open(ui::DefinitionsTable::Access::kCreate)) return;
  const std::string wanted = ui::AskUpperText(rt, true, kDescriptionPrompt, kDescriptionWidth);
  // Cancelling stores no record, though the open above may already have created the empty table.
  if (wanted.empty()) return;
  const std::string table_alias = AsciiUpper(alias);
  WorkArea& area = table.area();
  // Alias and description are stored in the form FindStoredQuery compares: "clients" and "Open
  // bills" become "CLIENTS" and "OPEN BILLS". The query text keeps its case.
  const std::vector<FieldValue> values = {
      {"DBF", Value::Chars(table_alias)}, {"DES", Value::Chars(AsciiUpper(wanted))}, {"FQUERY", Value::Chars(query)}};
  // A fault can leave StoreQuery between its Lock and Unlock calls, so the handler unlocks before
  // it reports.
  try {
    StoreQuery(rt, area, table_alias, AsciiUpper(wanted), values);
  } catch (const RuntimeFault& fault) {
    // A full disk or a file that cannot be written: what is stored stays.
    area.changes().Unlock();
    ui::ShowMessage(rt, {"The query was not saved:", fault.description().substr(0, 60)});
  }
}

std::optional<std::string> RestoreQuery(Runtime& rt, std::string_view alias) {
  // Tested before opening, so that a missing file gets its own message.
  if (!FileExists(kQueriesFile)) {
    ui::ShowMessage(rt, {kNoSavedQueries});
    return std::nullopt;
  }
  std::string text;
  {
    // The inner block ends the use of the table before ConditionFitsTable runs, because that check
    // looks at the current work area, which must be the caller's again. The text is copied out for
    // the same reason.
    ui::DefinitionsTable table(rt, kQueriesTable);
    if (!table.Open(ui::DefinitionsTable::Access::kRead)) return std::nullopt;
    WorkArea& area = table.area();
    const std::string wanted = AsciiUpper(alias);
    std::vector<std::string> lines;
    for (area.GoTop(); !area.eof(); area.Skip(1)) {
      if (area.cursor().deleted() || AsciiUpper(TrimBlanks(TextOrEmpty(area.GetField("DBF")))) != wanted) continue;
      char recno[24];
      std::snprintf(recno, sizeof recno, "%*u", static_cast<int>(kRecnoColumns), area.recno());
      // Record 42 ends the line as eight blanks and "42". Ten columns hold the largest 32-bit
      // number, so the tail always has the same length.
      lines.push_back(TextOrEmpty(area.GetField("DES")) + "     " + recno);
    }
    if (lines.empty()) {
      ui::ShowMessage(rt, {kNoMatchingQueries});
      return std::nullopt;
    }
    // Sorts by description first. Equal descriptions fall back to the right-aligned number, where
    // a blank sorts below a digit, so record 9 comes before record 10.
    std::sort(lines.begin(), lines.end());
    Value items = Value::NewArray(lines.size());
    // The array counts from 1 and the vector from 0; the pick's answer is shifted back the same
    // way below.
    for (size_t i = 0; i < lines.size(); ++i) items.array().at(i + 1) = Value::Chars(lines[i]);
    ui::PickFromArrayOptions options;
    options.title = kSelectQueryTitle;
    const int chosen = ui::PickFromArray(rt, items, 5, 22, 16, 55, options);
    if (chosen <= 0) return std::nullopt;
    const std::string& line = lines[static_cast<size_t>(chosen - 1)];
    // Reads the record number back from the last ten characters; strtoul skips the padding blanks.
    area.Goto(static_cast<uint32_t>(std::strtoul(line.substr(line.size() - kRecnoColumns).c_str(), nullptr, 10)));
    text = std::string(TrimBlanks(TextOrEmpty(area.GetField("FQUERY"))));
  }
  if (!ConditionFitsTable(rt, text)) {
    ui::ShowMessage(rt, {kQueryDoesNotFit});
    return std::nullopt;
  }
  return text;
}

void DeleteStoredQueries(Runtime& rt) { PurgeStoredDefinitions(rt, kQueriesTable, kNoQueriesFile); }

}  // namespace hal
