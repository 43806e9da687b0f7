/*
 * Saves column selections as described records of a small table and turns a chosen record back
 * into a selection. Save and restore meet in the comma-ended text that FieldList writes and
 * Rebuild parses. Both hold the open table in a local object, so an early return does not leave it
 * open.
 */
#include "print/list_definitions.h"

#include <string>

#include "find/stored_definitions_purge.h"
#include "runtime/core/ascii_text.h"
#include "runtime/lang/value_text.h"
#include "runtime/output/file_ops.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/upper_text_prompt.h"
#include "ui/records/definitions_table.h"

namespace hal {

namespace {

constexpr std::string_view kListFields[] = {"DESC", "LIST"};
// Created as "PLIST.dbf", the name the save has always given it.
constexpr ui::DefinitionsTableKind kListsTable{kListsFile, "PLIST.dbf", kListsStructure, kListFields,
                                               "list definitions"};

}  // namespace

void SaveListDefinition(Runtime& rt, const ListSelection& selection) {
  const std::string list = selection.FieldList();
  // Tested before the table is opened, so a refused list neither creates the file nor asks for a
  // description.
  if (list.size() > kStoredListWidth) {
    ui::ShowMessage(rt, {kListTooLong, "Pick fewer fields to store it."});
    return;
  }
  ui::DefinitionsTable table(rt, kListsTable);
  if (!table.Open(ui::DefinitionsTable::Access::kCreate)) return;
  const std::string wanted = ui::AskUpperText(rt, true, kListDescriptionPrompt, 45);
  if (wanted.empty()) return;
  if (!table.area().changes().AppendRecordWith(
          {{"DESC", Value::Chars(AsciiUpper(wanted))}, {"LIST", Value::Chars(list)}})) {
    ui::ShowMessage(rt, {"PLIST.DBF is busy with another user.", "The list was not saved."});
    return;
  }
  table.area().changes().Unlock();
}

void RestoreListDefinition(Runtime& rt, const std::vector<ListField>& fields, ListSelection* selection) {
  if (!FileExists(kListsFile)) {
    ui::ShowMessage(rt, {kNoListsStored});
    return;
  }
  ui::DefinitionsTable table(rt, kListsTable);
  if (!table.Open(ui::DefinitionsTable::Access::kChange)) return;
  WorkArea& area = table.area();
  // Order 0 is plain record order, so an index does not change the sequence offered.
  area.indexes().SetOrder(0);
  std::vector<std::string> descriptions;
  std::vector<uint32_t> records;
  for (area.GoTop(); !area.eof(); area.Skip(1)) {
    if (area.cursor().deleted()) continue;
    descriptions.push_back(TextOrEmpty(area.GetField("DESC")));
    // Kept in step with descriptions, because skipped records leave gaps: with record 2 deleted,
    // the second entry offered is record 3.
    records.push_back(area.recno());
  }
  if (descriptions.empty()) {
    ui::ShowMessage(rt, {kNoListsStored});
    return;
  }
  Value items = Value::NewArray(descriptions.size());
  for (size_t i = 0; i < descriptions.size(); ++i) items.array().at(i + 1) = Value::Chars(descriptions[i]);
  for (;;) {
    ui::PickFromArrayOptions options;
    options.title = "[Pick List]";
    // Three descriptions put the bottom at row 9; from 14 on it stays at row 20.
    const int bottom = std::min(6 + static_cast<int>(descriptions.size()), 20);
    const int chosen = ui::PickFromArray(rt, items, 5, 20, bottom, 70, options);
    if (chosen <= 0) return;
    area.Goto(records[static_cast<size_t>(chosen - 1)]);
    ListSelection rebuilt;
    // The caller's selection is replaced even when this fails: it then holds the columns found
    // before the unknown name, and Esc in a later round keeps those.
    const bool ok = rebuilt.Rebuild(TextOrEmpty(area.GetField("LIST")), fields);
    *selection = rebuilt;
    if (ok) return;
    ui::ShowMessage(rt, {kInvalidList});
    if (!ui::AskQuestion(rt, "Try again ? ")) return;
  }
}

void DeleteListDefinitions(Runtime& rt) { PurgeStoredDefinitions(rt, kListsTable, kNoListsFile); }

}  // namespace hal
