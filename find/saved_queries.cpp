#include "find/saved_queries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "find/query_condition.h"
#include "find/record_search.h"
#include "find/search_memory.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/output/file_ops.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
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

constexpr size_t kDescriptionWidth = 30;
// The record number closes each line of the Restore list, in ten columns.
constexpr size_t kRecnoColumns = 10;

std::string FieldText(const WorkArea& area, std::string_view name) {
  const Value v = area.GetField(name);
  return v.is_text() ? v.text() : std::string();
}

// QUERIES.DBF open in a free work area for one save, restore or delete; the
// builder's area is current again when it goes.
class QueriesTable {
 public:
  explicit QueriesTable(Runtime& rt) : rt_(rt), home_(rt.work_areas().current_number()) {}
  ~QueriesTable() {
    try {
      if (area_ != nullptr) area_->Close();
    } catch (const std::exception&) {
      // Closing flushes nothing the user is waiting for: every change was
      // written when it was made.
    }
    rt_.work_areas().Select(home_);
  }
  QueriesTable(const QueriesTable&) = delete;
  QueriesTable& operator=(const QueriesTable&) = delete;

  enum class Access {
    kCreate,  // made when it does not exist, opened for changes
    kChange,  // opened for changes
    kRead,    // opened for reading only: a file the user may not write will do
  };

  // Selects a free work area and opens QUERIES.DBF for `access`; false,
  // after a message, when it cannot be.
  bool Open(Access access) {
    const int free = rt_.work_areas().FreeArea();
    if (free == 0) {
      ui::ShowMessage(rt_, {"No free work area to open QUERIES.DBF"});
      return false;
    }
    rt_.work_areas().Select(free);
    WorkArea& area = rt_.work_areas().current();
    try {
      if (access == Access::kCreate && !FileExists(kQueriesFile) &&
          !ui::CreateTableFromFieldList(rt_, std::string(kQueriesFile), Value::Chars(kQueriesStructure))) {
        ui::ShowMessage(rt_, {"QUERIES.DBF could not be created"});
        return false;
      }
      WorkArea::UseOptions options;
      options.read_only = access == Access::kRead;
      if (!area.Use(std::string(kQueriesFile), options)) {
        ui::ShowMessage(rt_, {"QUERIES.DBF is in use by another user"});
        return false;
      }
      if (area.FieldIndex("DBF") < 0 || area.FieldIndex("DES") < 0 || area.FieldIndex("FQUERY") < 0) {
        area.Close();
        ui::ShowMessage(rt_, {"QUERIES.DBF is not a table of saved queries"});
        return false;
      }
    } catch (const RuntimeFault& fault) {
      ui::ShowMessage(rt_, {"QUERIES.DBF cannot be opened:", fault.description().substr(0, 60)});
      return false;
    }
    area_ = &area;
    return true;
  }

  WorkArea& area() { return *area_; }

  // The record holding `description` for `alias`, marked ones left out
  // (the next pack removes them); 0 when there is none.
  uint32_t Find(std::string_view alias, std::string_view description) {
    for (area_->GoTop(); !area_->eof(); area_->Skip(1)) {
      if (area_->deleted()) continue;
      if (AsciiUpper(TrimBlanks(FieldText(*area_, "DBF"))) == alias &&
          TrimBlanks(FieldText(*area_, "DES")) == description) {
        return area_->recno();
      }
    }
    return 0;
  }

 private:
  Runtime& rt_;
  int home_;
  WorkArea* area_ = nullptr;
};

// Stores `values` under `description` for `alias`: over the entry that
// holds them already when the user agrees, else as a new record. Throws
// RuntimeFault when the file cannot be written.
void StoreQuery(Runtime& rt, QueriesTable& table, const std::string& alias, const std::string& description,
                const std::vector<FieldValue>& values) {
  WorkArea& area = table.area();
  if (const uint32_t recno = table.Find(alias, description)) {
    if (!ui::AskQuestion(rt, kOverwriteQuestion)) return;
    area.Goto(recno);
    if (!area.Lock()) {
      ui::ShowMessage(rt, {"That stored query is being changed by another user.", "The query was not saved."});
      return;
    }
    const bool stored = area.ReplaceFields(values);
    area.Unlock();
    if (!stored) ui::ShowMessage(rt, {"The query does not fit QUERIES.DBF; it was not saved."});
    return;
  }
  if (!area.AppendRecordWith(values)) {
    ui::ShowMessage(rt, {"QUERIES.DBF is busy with another user.", "The query was not saved."});
    return;
  }
  area.Unlock();
}

}  // namespace

void SaveQuery(Runtime& rt, std::string_view alias, std::string_view query) {
  QueriesTable table(rt);
  if (!table.Open(QueriesTable::Access::kCreate)) return;
  Value description = Value::Chars(std::string(kDescriptionWidth, ' '));
  ui::PopupFormField field{kDescriptionPrompt, description, "@!"};
  ui::RunPopupForm(rt, true, std::span<const ui::PopupFormField>(&field, 1));
  const std::string wanted(TrimBlanks(description.is_text() ? description.text() : std::string()));
  if (wanted.empty()) return;
  const std::string table_alias = AsciiUpper(alias);
  WorkArea& area = table.area();
  const std::vector<FieldValue> values = {
      {"DBF", Value::Chars(table_alias)}, {"DES", Value::Chars(AsciiUpper(wanted))}, {"FQUERY", Value::Chars(query)}};
  try {
    StoreQuery(rt, table, table_alias, AsciiUpper(wanted), values);
  } catch (const RuntimeFault& fault) {
    // A full disk or a file that cannot be written: what is stored stays.
    area.Unlock();
    ui::ShowMessage(rt, {"The query was not saved:", fault.description().substr(0, 60)});
  }
}

std::optional<std::string> RestoreQuery(Runtime& rt, std::string_view alias) {
  if (!FileExists(kQueriesFile)) {
    ui::ShowMessage(rt, {kNoSavedQueries});
    return std::nullopt;
  }
  std::string text;
  {
    QueriesTable table(rt);
    if (!table.Open(QueriesTable::Access::kRead)) return std::nullopt;
    WorkArea& area = table.area();
    const std::string wanted = AsciiUpper(alias);
    std::vector<std::string> lines;
    for (area.GoTop(); !area.eof(); area.Skip(1)) {
      if (area.deleted() || AsciiUpper(TrimBlanks(FieldText(area, "DBF"))) != wanted) continue;
      char recno[24];
      std::snprintf(recno, sizeof recno, "%*u", static_cast<int>(kRecnoColumns), area.recno());
      lines.push_back(FieldText(area, "DES") + "     " + recno);
    }
    if (lines.empty()) {
      ui::ShowMessage(rt, {kNoMatchingQueries});
      return std::nullopt;
    }
    std::sort(lines.begin(), lines.end());
    Value items = Value::NewArray(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) items.array().at(i + 1) = Value::Chars(lines[i]);
    ui::PickFromArrayOptions options;
    options.title = kSelectQueryTitle;
    const int chosen = ui::PickFromArray(rt, items, 5, 22, 16, 55, options);
    if (chosen <= 0) return std::nullopt;
    const std::string& line = lines[static_cast<size_t>(chosen - 1)];
    area.Goto(static_cast<uint32_t>(std::strtoul(line.substr(line.size() - kRecnoColumns).c_str(), nullptr, 10)));
    text = std::string(TrimBlanks(FieldText(area, "FQUERY")));
  }
  if (!ConditionFitsTable(rt, text)) {
    ui::ShowMessage(rt, {kQueryDoesNotFit});
    return std::nullopt;
  }
  return text;
}

void DeleteStoredQueries(Runtime& rt) {
  if (!FileExists(kQueriesFile)) {
    ui::ShowMessage(rt, {kNoQueriesFile});
    return;
  }
  QueriesTable table(rt);
  if (!table.Open(QueriesTable::Access::kChange)) return;
  SearchMemory memory;
  ui::PurgeOptions options;
  options.pack = true;
  options.search = [&memory](Runtime& r) { SearchForRecord(r, memory); };
  ui::PurgeTaggedRecords(rt, options);
}

}  // namespace hal
