/*
 * Runs a table browse with an extra first column that marks tagged records. TagRecords prepares
 * the column texts and the popup, publishes the tag list in a memory variable, then hands control
 * to the browser. For each key the browser doesn't handle itself, it calls TaggingKeyHandler,
 * which edits the list. The marks are drawn through IS_IT_TAG, which finds the list by variable
 * name, so the variable must be set before the browser runs.
 */
#include "ui/records/record_tagging.h"

#include <vector>

#include "runtime/lang/array_measures.h"
#include "runtime/lang/function_registry.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "runtime/widgets/browse_columns.h"
#include "runtime/widgets/work_area_cursor.h"
#include "ui/dialogs/message_box.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

namespace {

// CHR(251) is the same character as the "\xFB" heading that TagRecords puts above this column.
constexpr const char* kTagColumn = "IF(IS_IT_TAG(RECNO()), CHR(251), \" \")";

std::vector<std::string> FilledTexts(const Value& array) {
  std::vector<std::string> texts;
  if (!array.is_array()) return texts;
  for (const Value& v : array.array().elements()) {
    // The first unset element ends the list, while a set element that isn't text becomes an empty
    // string, so later entries keep their positions.
    if (v.is_unset()) break;
    texts.push_back(v.is_text() ? v.text() : "");
  }
  return texts;
}

}  // namespace

bool IsTagged(const Value& tags, double recno) {
  if (!tags.is_array()) return false;
  for (const Value& v : tags.array().elements()) {
    if (v.is_number() && v.number() == recno) return true;
  }
  return false;
}

void RegisterTaggingFunctions(FunctionRegistry& registry) {
  registry.Register(FunctionInfo{"IS_IT_TAG",
                                 [](Runtime& rt, std::span<Value> args) {
                                   const Value* tags = rt.memvars().Find(kTagListVariable);
                                   return Value::Logical(tags != nullptr && !args.empty() && args[0].is_number() &&
                                                         IsTagged(*tags, args[0].number()));
                                 },
                                 FunctionKind::kProgram, 1, 1});
}

// `tags` must already be an array, because its size is read here; TagRecords checks that first.
// The index order is remembered so that a search can put it back.
TaggingKeyHandler::TaggingKeyHandler(Runtime& rt, Value tags, std::function<void(Runtime&)> search)
    : rt_(rt),
      tags_(std::move(tags)),
      search_(std::move(search)),
      capacity_(tags_.array().size()),
      order_(rt.work_areas().current().indexes().order()) {}

void TaggingKeyHandler::ShowState(bool tagged) {
  Console& console = rt_.console();
  const int row = console.Row();
  const int col = console.Col();
  // Both texts are 12 characters long, so either one fully overwrites the other.
  SayOnScreen(console, 6, 50, tagged ? kTaggedText : kNotTaggedText);
  console.SetPosition(row, col);
}

int TaggingKeyHandler::operator()(BrowseMode mode, int) {
  WorkArea& area = rt_.work_areas().current();
  std::vector<Value>& list = tags_.array().elements();
  const double recno = area.recno();
  if (mode != BrowseMode::kException) {
    if (mode == BrowseMode::kIdle) ShowState(IsTagged(tags_, recno));
    return kBrowseContinue;
  }
  switch (rt_.console().keyboard().last_key()) {
    case ' ': {
      // At end of file there is no record to tag.
      if (area.eof()) return kBrowseContinue;
      auto at = list.begin();
      while (at != list.end() && !(at->is_number() && at->number() == recno)) ++at;
      if (at != list.end()) {
        // Erasing and then appending an unset element keeps the array's length: untagging 7 in [7,
        // 5, unset] gives [5, unset, unset].
        list.erase(at);
        list.emplace_back();
        ShowState(false);
        --made_;
      } else if (static_cast<size_t>(made_) >= capacity_ || FilledCount(tags_) >= capacity_) {
        ShowMessage(rt_, {"Maximum records tagged"});
      } else {
        // Newest goes first and the last element drops off, so the length stays fixed: tagging 7
        // in [5, unset, unset] gives [7, 5, unset].
        list.insert(list.begin(), Value::Number(recno));
        list.pop_back();
        ShowState(true);
        ++made_;
      }
      rt_.console().keyboard().StuffKey(key::kDown);
      return kBrowseContinue;
    }
    case 'S':
    case 's':
      area.indexes().SetOrder(0);
      if (search_) search_(rt_);
      {
        // The record number is read before the order is restored and gone to afterwards, so the
        // browse resumes on the record the search ended at.
        const uint32_t found = area.recno();
        area.indexes().SetOrder(order_);
        area.Goto(found);
      }
      return kBrowseRefresh;
    case 'C':
    case 'c':
      // New tags enter at the front, so removal starts there: with made_ at 2, [9, 7, 5, unset]
      // becomes [5, unset, unset, unset].
      for (; made_ > 0; --made_) {
        list.erase(list.begin());
        list.emplace_back();
      }
      return kBrowseRefresh;
    case key::kEsc: return kBrowseEnd;
    default: return kBrowseContinue;
  }
}

bool TagRecords(Runtime& rt, Value tags, const Value& columns, const Value& headings, const Value& title,
                std::function<void(Runtime&)> search) {
  Console& console = rt.console();
  console.SetCursorOn(false);
  StartToolkit(rt);
  if (!tags.is_array()) {
    console.SetCursorOn(true);
    return false;
  }
  if (rt.functions().Find("IS_IT_TAG") == nullptr) RegisterTaggingFunctions(rt.functions());
  WorkArea& area = rt.work_areas().current();
  std::vector<std::string> fields = FilledTexts(columns);
  std::vector<std::string> heads;
  if (fields.empty()) {
    for (int k = 1; k <= area.record().FieldCount(); ++k) fields.push_back(area.record().FieldName(k));
    heads = fields;
  } else {
    // Without a heading array, the column expressions serve as their own headings.
    heads = headings.is_array() ? FilledTexts(headings) : fields;
  }
  // Both lists get a front entry, which keeps each heading over its column.
  fields.insert(fields.begin(), kTagColumn);
  heads.insert(heads.begin(), "\xFB");

  MemvarStore::Frame frame(rt.memvars(), "TAGIT");
  rt.memvars().DeclarePrivate(kTagListVariable) = tags;
  const std::string box = OpenPopup(rt, 4, 5, 22, 75, ToolkitColor(rt, kPopupColor));
  if (title.is_text() && !title.text().empty()) SayOnScreen(console, 4, 6, "[" + title.text() + "]");
  // The 69 characters span columns 6 to 74, the browser's width; the lines in rows 6 and 20
  // enclose its rows 7 to 19.
  SayOnScreen(console, 6, 6, std::string(69, '\xC4'));
  SayOnScreen(console, 20, 6, std::string(69, '\xC4'));
  SayOnScreen(console, 5, 10, std::string("\x18 \x19 \x1A \x1B") + kTagLegend);
  TaggingKeyHandler udf(rt, tags, std::move(search));
  {
    // The inner scope destroys the browser and cursor before the popup closes, and `udf`, captured
    // by reference, outlives both.
    WorkAreaCursor cursor(area);
    TableBrowser browser(rt, cursor, 7, 6, 19, 74, CompileBrowseColumns(rt, fields, {}, heads));
    browser.set_user_function([&udf](Runtime&, BrowseMode mode, int column) { return udf(mode, column); });
    browser.Run();
  }
  ClosePopup(rt, box);
  console.SetCursorOn(true);
  return true;
}

}  // namespace hal::ui
