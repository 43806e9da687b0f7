/*
 * Runs one interactive record search from the first question to the final position of the record
 * pointer. SearchForRecord prepares the field list and the public variables, then a Search object
 * either repeats the remembered condition or shows the menu. The menu's branches collect a
 * condition and pass it to Scan, which looks for it, remembers it for the work area and sets
 * LF_CONT_ for the next call. Next tells the menu loop whether to show the menu again or finish.
 */
#include "find/record_search.h"

#include <algorithm>
#include <string>
#include <vector>

#include "find/memo_field_names.h"
#include "find/search_condition.h"
#include "find/search_memory.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437_case.h"
#include "runtime/lang/exact_comparison.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/popup_form.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/vertical_menu.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/input/edit_picture.h"
#include "ui/windows/please_wait.h"

namespace hal {

namespace {

// The width the value prompts are padded to.
constexpr size_t kPromptWidth = 70;
// The most columns a character value's entry field shows before it scrolls.
constexpr int kMaxValueColumns = 65;
// The memo text a memo search reads.
constexpr size_t kMemoValueWidth = 60;

// Numbered from 1 in the order of kSearchMenu, because Menu casts the picked position straight to
// this type; an entry added or moved there must be changed here too.
enum class MenuChoice { kFieldMatch = 1, kEndOfFile, kBeginningOfFile, kDeleted, kMemo, kNeverMind };

// Where a step of the search leaves it.
enum class Next { kMenu, kDone };

// Only lengthens: a text already wider than `width` is returned uncut.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// `count` may be smaller than the list, which is how numeric and date fields are offered only the
// first six of the nine operators.
template <typename Texts>
Value ArrayOf(const Texts& texts, size_t count) {
  Value array = Value::NewArray(count);
  // Through a plain pointer: GCC 12 folds the instances for lists of
  // different lengths into one and then flags the shorter list's reads as
  // outside its bounds (a false -Warray-bounds from std::array).
  const auto* text = std::data(texts);
  // Elements of the language's arrays are numbered from 1, hence i + 1.
  for (size_t i = 0; i < count; ++i) array.array().at(i + 1) = Value::Chars(std::string_view(text[i]));
  return array;
}

ui::PickFromArrayOptions Titled(std::string_view title) {
  ui::PickFromArrayOptions options;
  options.title = title;
  return options;
}

// Lives for one call of SearchForRecord and holds what the steps share: the work area, the field
// list and the record to go back to. What must outlast the call goes into the public variables and
// the SearchMemory.
class Search {
 public:
  Search(Runtime& rt, SearchMemory& memory, SearchFields fields, bool list_descriptions)
      : rt_(rt),
        memory_(memory),
        area_(rt.work_areas().current()),
        fields_(std::move(fields)),
        list_descriptions_(list_descriptions),
        start_(area_.recno()) {}

  void Run() {
    ui::AskQuestionOptions choices;
    choices.first_prompt = kContinueChoice;
    choices.second_prompt = kNewSearchChoice;
    // The flag is tested first, so the question appears only after a search that found something;
    // declining it falls through to the menu.
    if (Flag("LF_CONT_") && ui::AskQuestion(rt_, kContinueQuestion, choices)) {
      ContinueLast();
      return;
    }
    while (Menu() == Next::kMenu) {
    }
  }

 private:
  // A variable that is missing or holds something other than a logical value reads as false.
  bool Flag(std::string_view name) const {
    const Value* v = rt_.memvars().Find(name);
    return v != nullptr && v->is_logical() && v->logical();
  }
  void SetFound(bool found) { rt_.memvars().Assign("LF_CONT_", Value::Logical(found)); }

  void ContinueLast() {
    SwitchExactComparison(rt_, false);
    // Conditions are kept for each work area but LF_CONT_ is shared by them, so there may be none
    // for this area; that case ends like a search without a match.
    const SearchCondition* condition = memory_.Last(area_);
    bool found = false;
    {
      ui::PleaseWait wait(rt_);
      wait.On(kLooking);
      if (condition != nullptr) {
        // Starting on the current record would find the last match again.
        found = area_.cursor().Find(RecordCursor::FindFrom::kAfterCurrent, [&] { return condition->Matches(area_); }) ==
                RecordCursor::FindResult::kFound;
      }
      wait.Off();
    }
    if (!found) {
      area_.Goto(start_);
      ui::ShowMessage(rt_, {kNoMoreMatches});
    }
    SetFound(found);
  }

  Next Menu() {
    std::vector<std::string> options(kSearchMenu.begin(), kSearchMenu.end());
    switch (static_cast<MenuChoice>(ui::VerticalMenu(rt_, kSearchMenuTitle, options))) {
      case MenuChoice::kFieldMatch: return FieldSearch();
      case MenuChoice::kEndOfFile:
        area_.cursor().GoBottom();
        // A plain move has no condition to repeat, so the next call must not offer to continue.
        // The same holds for the beginning of the file.
        SetFound(false);
        return Next::kDone;
      case MenuChoice::kBeginningOfFile:
        area_.GoTop();
        SetFound(false);
        return Next::kDone;
      case MenuChoice::kDeleted: Scan(SearchCondition::DeletedRecord()); return Next::kDone;
      case MenuChoice::kMemo: return MemoSearch();
      default: return Next::kDone;  // Esc, "Never Mind"
    }
  }

  Next FieldSearch() {
    const std::vector<std::string>& list = list_descriptions_ ? fields_.descriptions : fields_.names;
    // The pick is a position from 1 in whichever list is shown. Names, descriptions, types and
    // widths run in parallel, so the same index serves all of them even when descriptions are on
    // screen.
    const int pick = ui::PickFromArray(rt_, ArrayOf(list, list.size()), 5, 20, 20, 50, Titled(kFieldTitle));
    if (pick <= 0) return Next::kDone;
    const size_t i = static_cast<size_t>(pick - 1);
    const std::string& name = fields_.names[i];
    const std::string& type = fields_.types[i];
    if (type == "M") {
      ui::ShowMessage(rt_, {kUseMemoSearch});
      return Next::kMenu;
    }
    if (type != "C" && type != "N" && type != "D" && type != "L") return Next::kMenu;

    SearchOperator op = SearchOperator::kEqual;
    if (type != "L") {
      const size_t offered = type == "C" ? kFieldOperators.size() : kNumberOperatorCount;
      const std::string title = "[ Locate record where" + name + ": ] ";
      const int chosen = ui::PickFromArray(rt_, ArrayOf(kFieldOperators, offered), 5, 20, 15, 60, Titled(title));
      // The last entry, number 9, is "Quit this". Only character fields are offered it, since the
      // other types stop at 6.
      if (chosen <= 0 || rt_.console().keyboard().last_key() == key::kEsc ||
          chosen == static_cast<int>(kFieldOperators.size())) {
        return Next::kDone;
      }
      // SearchOperator must be numbered from 1 in the order of kFieldOperators: picking "$
      // contains" gives 7, and ReadValue subtracts 1 to find its text at index 6.
      op = static_cast<SearchOperator>(chosen);
    }

    std::optional<Value> value = ReadValue(name, type, fields_.widths[i], op);
    if (!value) return Next::kDone;
    rt_.memvars().Assign("LK_FLD_", Value::Chars(type == "C" ? AsciiUpper(name) : name));
    // Must come before the scan below, which moves the value away.
    rt_.memvars().Assign("LK_LOOKR_", *value);
    Scan(SearchCondition::FieldMatch(area_.record().FieldIndex(name), op, std::move(*value)));
    return Next::kDone;
  }

  // The value prompt; absent when it was left with Esc.
  std::optional<Value> ReadValue(const std::string& name, const std::string& type, int width, SearchOperator op) {
    const std::string op_text(kFieldOperators[static_cast<size_t>(op) - 1]);
    const std::string lead = "Locate for " + name + " ";
    std::string prompt;
    std::string picture;
    Value variable;
    if (type == "C") {
      // At least one column, so that a zero or negative width cannot turn into a huge string size
      // in the cast below.
      const int columns = std::max(width, 1);
      prompt = Padded(lead + op_text + "   ", kPromptWidth);
      variable = Value::Chars(std::string(static_cast<size_t>(columns), ' '));
      // A field 30 wide gets "@S30", one 200 wide "@S65"; the variable keeps the full width in
      // both cases.
      picture = "@S" + std::to_string(std::min(columns, kMaxValueColumns));
    } else if (type == "N") {
      prompt = lead + op_text + "  : " + std::string(15, ' ');
      variable = Value::Number(0);
      picture = ui::EditPicture(rt_, name);
    } else if (type == "L") {
      prompt = lead + "=" + "  : " + " ";
      variable = Value::Logical(false);
    } else {
      prompt = lead + op_text + "  : " + " ";
      variable = Value::BlankDate();
    }
    ui::PopupFormField field{prompt, variable, picture};
    if (!ui::RunPopupForm(rt_, true, std::span<const ui::PopupFormField>(&field, 1))) return std::nullopt;
    if (type == "C" && variable.is_text()) {
      const std::string& typed = variable.text();
      // For "is equal to" the blanks that fill the field stay in the value; the other operators
      // get it trimmed, or "contains" would look for the padding as well. In a field of 10,
      // "Smith" becomes "SMITH" plus five blanks for "=", and just "SMITH" for "$".
      return Value::Chars(Cp437Upper(op == SearchOperator::kEqual ? std::string_view(typed) : TrimBlanks(typed)));
    }
    return variable;
  }

  Next MemoSearch() {
    // The list may come from the caller and differ in length from the table's structure. The
    // smaller size keeps the count below within both.
    const size_t walk = std::min(fields_.size(), static_cast<size_t>(area_.record().FieldCount()));
    if (std::count(fields_.types.begin(), fields_.types.begin() + static_cast<long>(walk), "M") == 0) {
      ui::ShowMessage(rt_, {kNoMemoFields});
      return Next::kMenu;
    }
    std::vector<std::string> memos;
    CollectMemoFieldNames(memos, fields_, area_.record().FieldCount());
    Console& console = rt_.console();
    console.SetCursorOn(true);
    // Needs a list that is not empty, so the check for memo fields has to stay ahead of it. With a
    // single memo field this is the choice and no list is shown.
    std::string memo = memos.front();
    if (memos.size() > 1) {
      const int pick = ui::PickFromArray(rt_, ArrayOf(memos, memos.size()), 2, 50, 9, 77, Titled(kMemoFieldTitle));
      // Leaving this list goes back to the menu, whereas leaving the list of tests below ends the
      // search.
      if (pick <= 0) return Next::kMenu;
      memo = memos[static_cast<size_t>(pick - 1)];
    }
    console.SetCursorOn(false);
    const std::string title = "Locate record where memo" + memo + ":";
    const int test =
        ui::PickFromArray(rt_, ArrayOf(kMemoOperators, kMemoOperators.size()), 5, 20, 13, 60, Titled(title));
    if (test <= 0) return Next::kDone;
    const int field = area_.record().FieldIndex(memo);
    // The picks follow kMemoOperators: 1 contains, 2 is empty, 3 is not empty. Only the first
    // needs a text.
    if (test == 1) {
      Value variable = Value::Chars(std::string(kMemoValueWidth, ' '));
      const std::string prompt = Padded("Locate for " + memo + " contains  : ", kPromptWidth);
      ui::PopupFormField entry{prompt, variable, ""};
      if (!ui::RunPopupForm(rt_, true, std::span<const ui::PopupFormField>(&entry, 1))) return Next::kDone;
      std::string text = variable.is_text() ? std::string(TrimBlanks(variable.text())) : std::string();
      // A blank entry returns to the menu before LK_LOOKR_ is assigned, so the previous value
      // stays.
      if (text.empty()) return Next::kMenu;
      rt_.memvars().Assign("LK_LOOKR_", Value::Chars(text));
      Scan(SearchCondition::MemoMatch(field, MemoTest::kContains, std::move(text)));
    } else {
      Scan(SearchCondition::MemoMatch(field, test == 2 ? MemoTest::kEmpty : MemoTest::kNotEmpty, ""));
    }
    return Next::kDone;
  }

  // Finds the first record in the controlling order that meets the
  // condition, the keyboard polled as the records are read so that Esc
  // stops the scan.
  void Scan(SearchCondition condition) {
    // ContinueLast makes the same switch before matching, so a condition is tested under the same
    // setting when it is continued.
    SwitchExactComparison(rt_, false);
    bool found = false;
    bool aborted = false;
    {
      ui::PleaseWait wait(rt_);
      wait.On(kLooking);
      Keyboard& keyboard = rt_.console().keyboard();
      // The second callback is the stop test; when it returns true the result is kStopped, which
      // is kept apart from not found so that the right message is shown.
      const RecordCursor::FindResult result = area_.cursor().Find(
          RecordCursor::FindFrom::kTop, [&] { return condition.Matches(area_); },
          [&] { return keyboard.Poll() == key::kEsc; });
      found = result == RecordCursor::FindResult::kFound;
      aborted = result == RecordCursor::FindResult::kStopped;
      wait.Off();
    }
    // Done after the find because the condition is moved away here. It is stored whatever the
    // result, but continuing is offered only when LF_CONT_ is true.
    memory_.Remember(area_, std::move(condition));
    if (!found) {
      // An unsuccessful scan has moved the pointer, so it is put back on the record noted when the
      // search began.
      area_.Goto(start_);
      ui::ShowMessage(rt_, {aborted ? kUserAborted : kNoMatch});
    }
    SetFound(found);
  }

  Runtime& rt_;
  SearchMemory& memory_;
  WorkArea& area_;
  SearchFields fields_;
  bool list_descriptions_;
  // Read from area_ in the constructor, so it must stay declared after area_, and taken before any
  // step moves the pointer.
  uint32_t start_;
};

// Leaves an existing variable alone, which is what carries the last search's values into the next
// call.
void CreatePublicFlag(Runtime& rt, std::string_view name) {
  if (rt.memvars().Find(name) == nullptr) rt.memvars().DeclarePublic(name) = Value::Logical(false);
}

}  // namespace

void SearchForRecord(Runtime& rt, SearchMemory& memory, std::optional<SearchFields> fields) {
  ui::StartToolkit(rt);
  WorkArea& area = rt.work_areas().current();
  const bool given = fields.has_value();
  SearchFields list = given ? std::move(*fields) : SearchFieldsFromTable(area);
  // Worked out before the list is moved into the Search. In the work area with alias "APPT" the
  // field names are shown even if descriptions were given.
  const bool descriptions = given && list.has_descriptions() && area.alias() != "APPT";
  for (const char* name : {"LF_CONT_", "LK_FLD_", "LK_LOOKR_"}) CreatePublicFlag(rt, name);
  rt.console().SetCursorOn(true);
  Search(rt, memory, std::move(list), descriptions).Run();
  // MemoSearch switches the cursor off on its way, so it is switched on again here whichever way
  // the search ended.
  rt.console().SetCursorOn(true);
}

}  // namespace hal
