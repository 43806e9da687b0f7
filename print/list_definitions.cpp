#include "print/list_definitions.h"

#include <exception>
#include <string>

#include "find/record_search.h"
#include "find/search_memory.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/output/file_ops.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/popup_form.h"
#include "ui/dialogs/question_box.h"
#include "ui/records/build_table.h"
#include "ui/records/record_purge.h"

namespace hal {

namespace {

// PLIST.DBF open in a free work area; the previous area is current again
// when it goes.
class ListsTable {
 public:
  explicit ListsTable(Runtime& rt) : rt_(rt), home_(rt.work_areas().current_number()) {}
  ~ListsTable() {
    try {
      if (area_ != nullptr) area_->Close();
    } catch (const std::exception&) {
      // Every change was written when it was made.
    }
    rt_.work_areas().Select(home_);
  }
  ListsTable(const ListsTable&) = delete;
  ListsTable& operator=(const ListsTable&) = delete;

  bool Open(bool create) {
    const int free = rt_.work_areas().FreeArea();
    if (free == 0) {
      ui::ShowMessage(rt_, {"No free work area to open PLIST.DBF"});
      return false;
    }
    rt_.work_areas().Select(free);
    WorkArea& area = rt_.work_areas().current();
    try {
      if (create && !FileExists(kListsFile) &&
          !ui::CreateTableFromFieldList(rt_, "PLIST.dbf", Value::Chars(kListsStructure))) {
        ui::ShowMessage(rt_, {"PLIST.DBF could not be created"});
        return false;
      }
      if (!area.Use(std::string(kListsFile))) {
        ui::ShowMessage(rt_, {"PLIST.DBF is in use by another user"});
        return false;
      }
      if (area.FieldIndex("DESC") < 0 || area.FieldIndex("LIST") < 0) {
        area.Close();
        ui::ShowMessage(rt_, {"PLIST.DBF is not a table of list definitions"});
        return false;
      }
    } catch (const RuntimeFault& fault) {
      ui::ShowMessage(rt_, {"PLIST.DBF cannot be opened:", fault.description().substr(0, 60)});
      return false;
    }
    area_ = &area;
    return true;
  }
  WorkArea& area() { return *area_; }

 private:
  Runtime& rt_;
  int home_;
  WorkArea* area_ = nullptr;
};

std::string Text(const WorkArea& area, std::string_view field) {
  const Value v = area.GetField(field);
  return v.is_text() ? v.text() : std::string();
}

}  // namespace

void SaveListDefinition(Runtime& rt, const ListSelection& selection) {
  const std::string list = selection.FieldList();
  if (list.size() > kStoredListWidth) {
    ui::ShowMessage(rt, {kListTooLong, "Pick fewer fields to store it."});
    return;
  }
  ListsTable table(rt);
  if (!table.Open(true)) return;
  Value description = Value::Chars(std::string(45, ' '));
  ui::PopupFormField field{kListDescriptionPrompt, description, "@!"};
  ui::RunPopupForm(rt, true, std::span<const ui::PopupFormField>(&field, 1));
  const std::string wanted(TrimBlanks(description.is_text() ? description.text() : std::string()));
  if (wanted.empty()) return;
  if (!table.area().AppendRecordWith({{"DESC", Value::Chars(AsciiUpper(wanted))}, {"LIST", Value::Chars(list)}})) {
    ui::ShowMessage(rt, {"PLIST.DBF is busy with another user.", "The list was not saved."});
    return;
  }
  table.area().Unlock();
}

void RestoreListDefinition(Runtime& rt, const std::vector<ListField>& fields, ListSelection* selection) {
  if (!FileExists(kListsFile)) {
    ui::ShowMessage(rt, {kNoListsStored});
    return;
  }
  ListsTable table(rt);
  if (!table.Open(false)) return;
  WorkArea& area = table.area();
  area.SetOrder(0);
  std::vector<std::string> descriptions;
  std::vector<uint32_t> records;
  for (area.GoTop(); !area.eof(); area.Skip(1)) {
    if (area.deleted()) continue;
    descriptions.push_back(Text(area, "DESC"));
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
    const int bottom = std::min(6 + static_cast<int>(descriptions.size()), 20);
    const int chosen = ui::PickFromArray(rt, items, 5, 20, bottom, 70, options);
    if (chosen <= 0) return;
    area.Goto(records[static_cast<size_t>(chosen - 1)]);
    ListSelection rebuilt;
    const bool ok = rebuilt.Rebuild(Text(area, "LIST"), fields);
    *selection = rebuilt;
    if (ok) return;
    ui::ShowMessage(rt, {kInvalidList});
    if (!ui::AskQuestion(rt, "Try again ? ")) return;
  }
}

void DeleteListDefinitions(Runtime& rt) {
  if (!FileExists(kListsFile)) {
    ui::ShowMessage(rt, {kNoListsFile});
    return;
  }
  ListsTable table(rt);
  if (!table.Open(false)) return;
  SearchMemory memory;
  ui::PurgeOptions options;
  options.pack = true;
  options.search = [&memory](Runtime& r) { SearchForRecord(r, memory); };
  ui::PurgeTaggedRecords(rt, options);
}

}  // namespace hal
