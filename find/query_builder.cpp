/*
 * Lets a user put together a condition on the current table's records from menus and keeps it in
 * one public variable. Run saves the screen, colour, index order and record, loops in the main
 * menu and puts them back at the end. A term goes from field to operator to value, is turned into
 * text by BuildTerm, joined by AppendTerm and stored with SetCurrentQuery. The steps read the
 * query afresh through CurrentQuery, and one older copy is kept for a build that is abandoned.
 * BuildQuery starts the toolkit and checks for an open table before it constructs the builder.
 */
#include "find/query_builder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "find/condition_fault_message.h"
#include "find/lookup_list_dialog.h"
#include "find/match_viewer.h"
#include "find/query_condition.h"
#include "find/query_fields.h"
#include "find/query_scan.h"
#include "find/query_terms.h"
#include "find/saved_queries.h"
#include "runtime/core/ascii_text.h"
#include "runtime/forms/form_reader.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/storage/dbf/dbf_field.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "runtime/widgets/pick_list.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/popup_form.h"
#include "ui/dialogs/prompt_menu.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/vertical_menu.h"
#include "ui/helpers/color_attribute.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/input/edit_picture.h"
#include "ui/video/direct_video.h"
#include "ui/video/frame_string.h"
#include "ui/windows/please_wait.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

// The builder's window and its menu.
constexpr int kBoxTop = 3, kBoxLeft = 15, kBoxBottom = 18, kBoxRight = 50;
// The eleven prompts take rows 5 to 15, which leaves the status text on row 17, just above the
// border on row 18. One more menu entry would reach row 16, a second one the status row.
constexpr int kMenuCol = 18, kMenuTop = 5;
constexpr int kStatusRow = 17, kStatusCol = 18;

// clang-format off
constexpr std::array<std::string_view, 11> kMenu = {
    "Build a new query", "Add to current query", "Count matching records", "Zap (remove) existing query",
    "Save current query to disk", "Restore query from disk", "Delete stored queries", "What is current query",
    "Edit current query", "View records matching query", "Quit this Query"};

// Twelve texts stand in fourteen places, so the last two views are empty. EditAsText puts the
// first on row 4, which brings the warning to row 15.
constexpr std::array<std::string_view, 14> kEditHelp = {
    "    A query expression may contain several different operators.",
    "    Each operation is performed by the computer in a particular order,",
    "    with precedence being as follows:",
    "",
    "    1. Operations within parentheses                ()",
    "    2. Concatenation of character expressions       + -",
    "    3. Mathematical operations (in this order)      ^*/%-+",
    "    4. Comparison operations                        = < > != $ ==",
    "    5. Logical operations (in this order)           .NOT. .AND. .OR.",
    "",
    "    To ensure an operation is performed first, enclose it in parentheses.",
    "     MAKE SURE YOU KNOW WHAT YOU ARE DOING BEFORE YOU EDIT THIS QUERY!"};
// clang-format on

enum Choice {
  // The numbers are the 1-based positions of the prompts in kMenu, as RunPromptMenu reports them.
  // Moving a text in kMenu without its entry here would start the wrong action.
  kBuild = 1,
  kAdd,
  kCount,
  kZap,
  kSave,
  kRestore,
  kDelete,
  kShow,
  kEdit,
  kView,
  kQuit,
};

// The connective menu's rows and what each gives; DONE gives nothing.
constexpr std::array<std::string_view, 5> kConnectiveItems = {"DONE", "AND", "OR ", "AND NOT", "OR NOT"};

// The variables the entries edit (private to the builder's activation).
constexpr std::string_view kValueVariable = "SFQ_VALUE";
constexpr std::string_view kQueryTextVariable = "SFQ_TEXT";
constexpr std::string_view kSpacesVariable = "SFQ_SPACES";

// Text values are entered from column 10 in a box with borders at columns 9 and 70. Forty columns
// end at 49, and the 60 of kContainsWidth end at 69, the last column inside the frame.
constexpr size_t kMaxValueWidth = 40;
constexpr size_t kContainsWidth = 60;
constexpr size_t kShowSlice = 60;

std::string Color(Runtime& rt, std::string_view name) { return ui::ToolkitColor(rt, name).value_or(""); }

// What building one term came to.
enum class TermStep { kNextTerm, kStop };

// Holds references to the runtime, the work area and the hooks, so an object must not outlive the
// BuildQuery call that made it. The area is fixed at construction: record moves and index changes
// made through area_ go to that table even if another area is selected meanwhile.
class QueryBuilder {
 public:
  // fields_ is built from area_, so area_ must stay declared before it: members are initialised in
  // the order of their declaration, whatever the order of this list.
  QueryBuilder(Runtime& rt, const QueryBuilderArgs& args, const QueryBuilderHooks& hooks)
      : rt_(rt),
        console_(rt.console()),
        area_(rt.work_areas().current()),
        fields_(QueryFieldsFor(args.names, args.descriptions, args.types, area_)),
        hooks_(hooks) {}

  std::string Run() {
    // The entry variables are declared private inside this frame, so it has to be open before the
    // first DeclarePrivate in a menu choice.
    MemvarStore::Frame frame(rt_.memvars(), "QUERY");
    const std::string screen = console_.screen().Save(0, 0, 24, 79);
    const std::string old_color = console_.SetColor(Color(rt_, ui::kNormalColor));
    // Exact comparison stays on after the builder, as the program has always
    // left it: Count and the viewer then compare "=" over whole strings,
    // while the lists switch EXACT off for their run, so a query with "="
    // may count fewer records than a list prints (a field that merely
    // begins with the value).
    rt_.switches().exact = true;
    // Noted before MainMenu, which goes to the top of the table on its first turn and would lose
    // the caller's record.
    const int area_number = area_.number();
    const uint32_t recno = area_.recno();
    const int order = area_.indexes().order();

    {
      ui::PleaseWait wait(rt_);
      wait.On();
      wait.Off();
    }
    console_.SetColor(Color(rt_, ui::kPopupColor));
    console_.Box(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, FrameChars());
    console_.Say(kBoxTop, kBoxLeft + 1, "[Ad-Hoc Query Builder]");
    // Must follow the change to the popup colour, because the attribute is worked out from the
    // colours in force. The status line is painted with it.
    standard_ = ui::StandardAttribute(console_.colors().ToString());

    MainMenu();

    // The area is selected again first, and the record is set last, when the caller's index order
    // is already back.
    rt_.work_areas().Select(area_number);
    area_.indexes().SetOrder(order);
    area_.Goto(recno);
    console_.screen().Restore(0, 0, 24, 79, screen);
    console_.SetColorTo(old_color);
    return CurrentQuery(rt_);
  }

 private:
  std::string FrameChars() const {
    return std::string(ui::EffectiveFrame(ui::ToolkitColor(rt_, ui::kFrameCharacters).value_or("")));
  }

  void MainMenu() {
    for (;;) {
      // Starts each turn from the first record, wherever the last choice left the table. An
      // expression measured for the width of an entry is evaluated on the record the table stands
      // on.
      area_.GoTop();
      // BuildTerms falls back on this copy when a new build ends without a term.
      old_query_ = CurrentQuery(rt_);
      const bool active = !TrimBlanks(old_query_).empty();
      if (active) {
        // Adding 128 sets the top bit of the attribute, the blink bit of PC text mode: 0x07
        // becomes 0x87. Both status texts are 16 characters long, so either one fully covers the
        // other.
        ui::WriteCells(console_.screen(), kStatusRow, kStatusCol, "Query Active    ", standard_ + 128);
      } else {
        ui::WriteCells(console_.screen(), kStatusRow, kStatusCol, "No Query Active ", standard_);
      }
      console_.SetColor(Color(rt_, ui::kPopupMenuColor));
      for (size_t i = 0; i < kMenu.size(); ++i) {
        ui::AddPrompt(rt_, kMenuTop + static_cast<int>(i), kMenuCol, kMenu[i]);
      }
      const int choice = ui::RunPromptMenu(rt_, "QUERY");
      console_.SetColor(Color(rt_, ui::kPopupColor));
      // These four need a condition to work on; without one the menu is simply shown again. Zap,
      // show and edit accept an empty query.
      if (!active && (choice == kAdd || choice == kCount || choice == kSave || choice == kView)) continue;
      switch (choice) {
        case kBuild:
          // Cleared first so that the new term is not joined to the old query. Leaving the field
          // list at once still keeps the old one, since BuildTerms puts it back.
          SetCurrentQuery(rt_, "");
          BuildTerms("");
          break;
        case kAdd:
          if (std::optional<std::string_view> connective = AskConnective()) BuildTerms(*connective);
          break;
        case kCount: Count(); break;
        // Empties the variable only; queries stored on disk stay as they are.
        case kZap: SetCurrentQuery(rt_, ""); break;
        case kSave: SaveQuery(rt_, area_.alias(), CurrentQuery(rt_)); break;
        case kRestore:
          if (std::optional<std::string> restored = RestoreQuery(rt_, area_.alias())) {
            SetCurrentQuery(rt_, *restored);
          }
          break;
        case kDelete: DeleteStoredQueries(rt_); break;
        case kShow: ShowQuery(); break;
        case kEdit: EditAsText(); break;
        case kView: View(); break;
        default: return;  // Quit, Esc
      }
    }
  }

  // --- building --------------------------------------------------------------

  void BuildTerms(std::string_view connective) {
    std::string joint(connective);
    // The joint belongs to the term about to be built. After Build the first term gets an empty
    // one; choosing AND in the menu then hands AND to the second term.
    while (BuildOneTerm(joint) == TermStep::kNextTerm) {
      std::optional<std::string_view> next = AskConnective();
      if (!next) break;
      joint = *next;
    }
    // An empty query here means that no term was stored, so the text from the start of this menu
    // turn returns.
    if (TrimBlanks(CurrentQuery(rt_)).empty()) SetCurrentQuery(rt_, old_query_);
  }

  // Steps 1 to 9 for one term, joined to the query by `connective`.
  TermStep BuildOneTerm(std::string_view connective) {
    // There are two ways back from a step. Leaving the field list, the operator list or a typed
    // entry ends the building, while leaving the "Compare to" menu or bringing no value from a
    // list starts this term again at the field.
    for (;;) {
      std::optional<size_t> field = PickField();
      if (!field) return TermStep::kStop;
      const std::string& name = fields_.names[*field];
      const std::string& type = fields_.types[*field];
      std::optional<std::string_view> op = PickOperator(type);
      if (!op) return TermStep::kStop;

      // Logical and memo fields get no menu of sources and go straight to TypedValue with source
      // 1.
      int source = 1;
      if (type == "C" || type == "N" || type == "D") {
        const std::vector<std::string> ways = {"Type in a value to compare ",
                                               "Select a single value from the database (scroll) ",
                                               "Compare to another field in the same record"};
        source = ui::VerticalMenu(rt_, "Compare to ", ways);
        if (source == 0) continue;
      }
      std::optional<TermValue> value;
      if (source == 1) {
        bool stop = false;
        value = TypedValue(name, type, *op, &stop);
        if (stop) return TermStep::kStop;
      } else if (source == 2) {
        value = PickedValue(name, type);
      } else {
        value = OtherField(type);
      }
      if (!value) continue;

      bool ignore_case = false;
      if (AsksAboutCase(type, *value)) {
        ignore_case = ui::AskQuestion(rt_, "Ignore Case-Sensitivity? - YES Recommended");
      }
      std::string query = CurrentQuery(rt_);
      // The term is added to a local copy, and QUERY_EXP changes only when AppendTerm accepts it.
      // A refused term leaves the stored query whole, and the connective menu still follows.
      if (AppendTerm(&query, connective, *op, BuildTerm(name, type, *op, *value, ignore_case))) {
        SetCurrentQuery(rt_, query);
      } else {
        ui::ShowMessage(rt_, {"QUERY HAS REACHED LENGTH LIMIT"});
      }
      return TermStep::kNextTerm;
    }
  }

  std::optional<size_t> PickField() {
    // The right border follows the longest description within limits that keep the box on an
    // 80-column screen: 10 characters count as 23 and give column 69, 40 count as 31 and give
    // column 77.
    const int right = 46 + static_cast<int>(std::clamp<size_t>(fields_.LongestDescription(), 23, 31));
    const std::string box = ui::OpenPopup(rt_, 7, 45, 22, right, Color(rt_, ui::kPopupMenuColor));
    console_.Say(7, 46, "[Database Field List]");
    console_.Say(20, 46, std::string(static_cast<size_t>(right - 46), '\xC4'));
    console_.Say(21, 47, "ENTER to select ");
    PickList list(rt_, 8, 47, 19, right - 1, fields_.descriptions);
    const int chosen = list.Run();
    ui::ClosePopup(rt_, box);
    if (chosen <= 0) return std::nullopt;
    // The list counts from 1 and the field vectors from 0, so the first row gives index 0, the
    // entry QueryFieldsFor puts ahead of the table's fields.
    return static_cast<size_t>(chosen - 1);
  }

  std::optional<std::string_view> PickOperator(std::string_view type) {
    const std::span<const QueryOperator> ops = OperatorsForType(type);
    // A type without operators ends the building just as Esc in the list does.
    if (ops.empty()) return std::nullopt;
    size_t longest = 0;
    std::vector<std::string> shown;
    for (const QueryOperator& op : ops) {
      shown.emplace_back(op.shown);
      longest = std::max(longest, op.shown.size());
    }
    const int count = static_cast<int>(ops.size());
    // The box grows with its contents but keeps its right border at column 63 or beyond. Six
    // operators, the longest of 20 characters, give a right border at 67 and a bottom at row 14.
    const int right = std::max(45 + static_cast<int>(longest) + 2, 63);
    const std::string box = ui::OpenPopup(rt_, 6, 45, 6 + count + 2, right, Color(rt_, ui::kPopupMenuColor));
    console_.Say(6, 46, "[Pick Operation]");
    PickList list(rt_, 7, 46, count + 7, right - 1, shown);
    const int chosen = list.Run();
    ui::ClosePopup(rt_, box);
    if (chosen <= 0) return std::nullopt;
    return ops[static_cast<size_t>(chosen - 1)].code;
  }

  // The width of the value entry for a character field: the field's width
  // (an expression's, as evaluated for the current record), at most 40.
  size_t CharacterWidth(const std::string& name) const {
    // A negative index means that the name is not a field of the table but an expression. A field
    // 25 wide gets 25 columns, one 80 wide gets 40.
    const int index = area_.record().FieldIndex(name);
    if (index >= 0) return std::min<size_t>(static_cast<size_t>(area_.record().fields()[index].width), kMaxValueWidth);
    // An expression that faults, gives no text or gives an empty one falls through to the full 40
    // columns, so a bad expression does not end the builder here.
    try {
      const Value v = EvaluateText(rt_, name);
      if (v.is_text() && !v.text().empty()) return std::min(v.text().size(), kMaxValueWidth);
    } catch (const std::exception&) {
    }
    return kMaxValueWidth;
  }

  // Step 4. `*stop` tells that an entry was left with Esc.
  std::optional<TermValue> TypedValue(const std::string& name, const std::string& type, std::string_view op,
                                      bool* stop) {
    // These tests need no typed value, so they return before the box is opened and leave *stop as
    // it was. The flag given to EmptyTest asks for the opposite test, as "<>" does in BlankOrText.
    if (type == "L") return LogicalValue(name, op == "#");
    if (type == "M" && op != "$") return EmptyTest(name, op == "N");
    MemvarStore& vars = rt_.memvars();
    const std::string box = ui::OpenPopup(rt_, 18, 9, 23, 70, Color(rt_, ui::kPopupColor));
    console_.SetCursorOn(true);
    const bool contains = op == "$" || op == "!";
    std::optional<TermValue> value;
    // Stays false until an entry is confirmed, and the check at the end turns false into *stop.
    bool read = false;
    if (type == "M") {
      console_.Say(19, 10, "Where " + name.substr(0, 60) + " Contains ");
      // The entry takes its kind and width from the value the variable starts with, so the
      // variable is set before ReadAt in each branch.
      vars.DeclarePrivate(kValueVariable) = Value::Chars(std::string(kContainsWidth, ' '));
      ContainsHints();
      read = ReadAt(20, 10, kValueVariable, "");
      if (read) {
        const std::string typed = TextOf(kValueVariable);
        value = TrimBlanks(typed).empty() ? EmptyTest(name, false) : TextValue(typed);
      }
    } else if (type == "C") {
      console_.Say(19, 10, "VALUE TO COMPARE     (TYPE CHARACTER)");
      const size_t width = contains ? kContainsWidth : CharacterWidth(name);
      vars.DeclarePrivate(kValueVariable) = Value::Chars(std::string(width, ' '));
      if (contains) ContainsHints();
      // The wildcard hints share rows 21 and 22 with ContainsHints. The two cannot meet, because
      // the operator is either "*" or one of the contains pair.
      if (op == "*") {
        console_.Say(21, 10, "Wildcard match. Use ? to represent any single");
        console_.Say(22, 10, "character, * to represent any group of characters");
      }
      read = ReadAt(20, 10, kValueVariable, "");
      // BlankOrText may set read back to false when its own form is left, which then counts as
      // leaving this entry.
      if (read) value = BlankOrText(name, op, TextOf(kValueVariable), &read);
    } else if (type == "N") {
      console_.Say(19, 10, "VALUE TO COMPARE ");
      vars.DeclarePrivate(kValueVariable) = Value::Number(0);
      console_.Say(20, 10, "(NUMBER)");
      // The prompt is 17 characters long from column 10, so the entry starts right behind it at
      // column 27. The date entry uses the same place.
      read = ReadAt(19, 27, kValueVariable, ui::EditPicture(rt_, name));
      if (read) value = NumberValue(*vars.Find(kValueVariable));
    } else {
      console_.Say(19, 10, "VALUE TO COMPARE ");
      vars.DeclarePrivate(kValueVariable) = Value::BlankDate();
      console_.Say(20, 10, "(DATE)");
      read = ReadAt(19, 27, kValueVariable, "");
      const Value* date = vars.Find(kValueVariable);
      // Anything but a date in the variable is passed on as day 0.
      if (read) value = DateValue(date != nullptr && date->is_date() ? date->day() : 0);
    }
    console_.SetCursorOn(false);
    ui::ClosePopup(rt_, box);
    if (!read) *stop = true;
    return value;
  }

  void ContainsHints() {
    console_.Say(21, 10, "Use ; to seperate multiple items to check");
    console_.Say(22, 10, "i.e. Alder;Pine;Elm;Maple   - up to 10 items");
  }

  // An empty character entry asks what it means: a test for empty content
  // or for a number of blanks.
  std::optional<TermValue> BlankOrText(const std::string& name, std::string_view op, const std::string& typed,
                                       bool* read) {
    // The text goes on as typed, with its trailing blanks; trimming serves just for the test.
    if (!TrimBlanks(typed).empty()) return TextValue(typed);
    ui::AskQuestionOptions choices;
    choices.first_prompt = "Test for empty (null)";
    choices.second_prompt = "Test for space(s)";
    if (!ui::AskQuestion(rt_, "Value to compare left blank", choices)) {
      // The form field is made from this reference, and the number is read back through it once
      // the form is confirmed.
      Value& spaces = rt_.memvars().DeclarePrivate(kSpacesVariable);
      spaces = Value::Number(1);
      ui::PopupFormField field{"Number of spaces to look for", spaces, "99"};
      if (!ui::RunPopupForm(rt_, true, std::span<const ui::PopupFormField>(&field, 1))) {
        *read = false;
        return std::nullopt;
      }
      console_.SetCursorOn(true);
      const double n = spaces.is_number() ? spaces.number() : 0;
      // The clamp keeps the count within the two digits of the "99" picture before it is cut to an
      // int.
      return SpacesValue(static_cast<int>(std::clamp(n, 0.0, 99.0)));
    }
    // Equal and not equal become tests for empty content; the other operators compare with an
    // empty text.
    if (op == "=") return EmptyTest(name, false);
    if (op == "<>") return EmptyTest(name, true);
    return TextValue("");
  }

  bool ReadAt(int row, int col, std::string_view variable, std::string_view picture) {
    // Pending entries are cleared before and after, so the reader sees just this one and the next
    // read does not find it again.
    console_.ClearGets();
    DeclareGet(rt_, row, col, variable, picture);
    const bool kept = FormReader(rt_).Read();
    console_.ClearGets();
    return kept;
  }

  std::string TextOf(std::string_view variable) {
    const Value* v = rt_.memvars().Find(variable);
    return v != nullptr && v->is_text() ? v->text() : std::string();
  }

  // Step 5: a value picked from the table with the lookup list.
  std::optional<TermValue> PickedValue(const std::string& name, const std::string& type) {
    LookupListOptions options;
    // Numbers and dates are turned into text for the list. The "Compare to" menu is offered for C,
    // N and D only, so the last case is a number.
    options.expression = type == "C" ? name : (type == "D" ? "dtoc(" + name + ")" : "str(" + name + ")");
    RunLookupList(rt_, options);
    // Enter as the last key is the sign that a row was chosen. The value is then evaluated on the
    // record the list stopped at, from the name itself and not the listed text, so a number stays
    // a number.
    if (console_.keyboard().last_key() != key::kEnter) return std::nullopt;
    const Value v = EvaluateText(rt_, name);
    if (v.is_text()) return TextValue(v.text());
    if (v.is_number()) return NumberValue(v);
    if (v.is_date()) return DateValue(v.day());
    return std::nullopt;
  }

  // Step 6: another field of the same type.
  std::optional<TermValue> OtherField(const std::string& type) {
    // The list also contains the field being compared when its type matches.
    const std::vector<std::string> names = fields_.NamesOfType(type);
    Value items = Value::NewArray(names.size());
    // The array counts from 1, the vector from 0.
    for (size_t i = 0; i < names.size(); ++i) items.array().at(i + 1) = Value::Chars(names[i]);
    ui::PickFromArrayOptions options;
    options.title = "[Pick Field]";
    const int chosen = ui::PickFromArray(rt_, items, 5, 30, 15, 60, options);
    console_.SetCursorOn(false);
    if (chosen <= 0) return std::nullopt;
    return OtherFieldValue(names[static_cast<size_t>(chosen - 1)]);
  }

  // The connective menu; absent for DONE or Esc.
  std::optional<std::string_view> AskConnective() {
    const std::string box = ui::OpenPopup(rt_, 8, 45, 14, 58, Color(rt_, ui::kPopupMenuColor));
    for (size_t i = 0; i < kConnectiveItems.size(); ++i) {
      ui::AddPrompt(rt_, 9 + static_cast<int>(i), 47, kConnectiveItems[i]);
    }
    const int choice = ui::RunPromptMenu(rt_, "QUERY");
    ui::ClosePopup(rt_, box);
    // 0 or less is Esc and 1 is DONE. AND is choice 2 and takes kConnectives[0], so that table
    // must keep the order of the menu rows after DONE.
    if (choice < 2) return std::nullopt;
    return kConnectives[static_cast<size_t>(choice - 2)];
  }

  // --- the other choices -----------------------------------------------------

  void Count() {
    const int order = area_.indexes().order();
    // Order 0 is the table's natural order, so the count does not follow an index. The old order
    // returns below on each of the three outcomes.
    area_.indexes().SetOrder(0);
    area_.GoTop();
    const std::string box = ui::OpenPopup(rt_, 18, 15, 23, 50, Color(rt_, ui::kPopupColor));
    console_.Say(18, 18, "[Count matches for Query:]");
    console_.Say(19, 18, "Counting  ");
    GuardedCondition query(rt_, CurrentQuery(rt_));
    auto show = [&](const CountResult& progress) {
      console_.Say(20, 18, std::to_string(progress.counted) + " records counted");
      console_.Say(21, 18, std::to_string(progress.matches) + " matches found");
    };
    CountResult result;
    // A text that does not compile skips the scan. The second check catches that fault as well as
    // one met during the scan.
    if (!query.failed()) result = CountMatches(rt_, area_, query, show);
    if (query.failed()) {
      ShowConditionFault(rt_, query);
    } else if (result.end == ScanEnd::kAborted) {
      ui::ShowMessage(rt_, {kUserAbortedProcess});
    } else {
      // Writes the final figures over whatever progress was drawn last.
      console_.Say(20, 18, std::to_string(result.counted) + " records counted");
      console_.Say(21, 18, std::to_string(result.matches) + " matches found  ");
      console_.Say(22, 18, "Press a key");
      console_.keyboard().WaitKey();
    }
    area_.indexes().SetOrder(order);
    ui::ClosePopup(rt_, box);
  }

  void ShowQuery() {
    const std::string query = CurrentQuery(rt_);
    std::vector<std::string> lines = {"Current QUERY "};
    // Four slices of 60 cover 240 characters. A query of 130 gives 60, 60, 10 and an empty line;
    // the test matters because substr throws when it starts past the end.
    for (size_t i = 0; i < 4; ++i)
      lines.push_back(i * kShowSlice < query.size() ? query.substr(i * kShowSlice, kShowSlice) : "");
    std::vector<Value> args;
    for (const std::string& line : lines) args.push_back(Value::Chars(line));
    ui::ShowMessage(rt_, args);
  }

  void EditAsText() {
    rt_.switches().insert = true;
    const std::string box = ui::OpenPopup(rt_, 2, 1, 20, 78, Color(rt_, ui::kPopupColor));
    console_.Say(2, 3, "[Evaluation of Query Expressions]");
    for (size_t i = 0; i < kEditHelp.size(); ++i) console_.Say(4 + static_cast<int>(i), 3, kEditHelp[i]);
    // Runs from column 2 to 77, between the borders at 1 and 78. The title goes over its left end,
    // so the rule has to be drawn first.
    console_.Say(17, 2, std::string(76, '\xC4'));
    console_.Say(17, 2, "[Edit Query]");
    console_.Say(18, 3, "Query:");
    const std::string query = CurrentQuery(rt_);
    // The entry has a fixed length, so the query is cut to the limit and then filled up with
    // blanks, which are trimmed off again after the read.
    std::string padded = query.substr(0, kMaxQueryLength);
    padded.resize(kMaxQueryLength, ' ');
    rt_.memvars().DeclarePrivate(kQueryTextVariable) = Value::Chars(padded);
    console_.SetCursorOn(true);
    // The picture shows the long text through a window of 65 columns that scrolls. The text left
    // in the variable decides what follows, not the answer of ReadAt.
    ReadAt(19, 3, kQueryTextVariable, "@S65");
    console_.SetCursorOn(false);
    const std::string edited(TrimTrailingBlanks(TextOf(kQueryTextVariable)));
    // An emptied or unchanged text asks nothing and keeps the query. A changed one is checked
    // against the table after the user agrees to save, and a refused text leaves QUERY_EXP alone.
    if (!edited.empty() && edited != TrimTrailingBlanks(query) && ui::AskQuestion(rt_, "Save ?")) {
      if (ConditionFitsTable(rt_, edited)) {
        SetCurrentQuery(rt_, edited);
      } else {
        ui::ShowMessage(rt_, {kQueryDoesNotFit, "Or an invalid expression has been used"});
      }
    }
    ui::ClosePopup(rt_, box);
  }

  void View() {
    const int order = area_.indexes().order();
    area_.indexes().SetOrder(0);
    area_.GoTop();
    // The viewer paints the whole screen: the contact record screen is left
    // around the builder's window, as the program has always done; a field
    // list of another table is cleared away.
    const bool contacts = static_cast<bool>(hooks_.show_contact);
    // Save and Restore must use the same rectangle, so both depend on the one flag.
    const std::string image = contacts ? console_.screen().Save(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight)
                                       : console_.screen().Save(0, 0, 24, 79);
    ViewMatches(rt_, CurrentQuery(rt_), hooks_.show_contact);
    if (contacts) {
      console_.screen().Restore(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, image);
    } else {
      console_.screen().Restore(0, 0, 24, 79, image);
    }
    console_.SetCursorOn(false);
    area_.indexes().SetOrder(order);
  }

  Runtime& rt_;
  Console& console_;
  WorkArea& area_;
  QueryFields fields_;
  // Refers to the caller's object. The default argument of BuildQuery lives until that call ends,
  // which is long enough for Run.
  const QueryBuilderHooks& hooks_;
  int standard_ = 0x07;
  // The query as it was when the main menu last appeared.
  std::string old_query_;
};

}  // namespace

std::string CurrentQuery(Runtime& rt) {
  const Value* v = rt.memvars().Find(kQueryVariable);
  return v != nullptr && v->is_text() ? v->text() : std::string();
}

void SetCurrentQuery(Runtime& rt, std::string_view query) {
  if (Value* v = rt.memvars().Find(kQueryVariable)) {
    *v = Value::Chars(query);
    return;
  }
  // Public, so that the query outlives the frame opened in Run.
  rt.memvars().DeclarePublic(kQueryVariable) = Value::Chars(query);
}

std::string BuildQuery(Runtime& rt, const QueryBuilderArgs& args, const QueryBuilderHooks& hooks) {
  ui::StartToolkit(rt);
  // Comes before the constructor, which may read the field list of the open table.
  if (!rt.work_areas().current().used()) return CurrentQuery(rt);
  return QueryBuilder(rt, args, hooks).Run();
}

}  // namespace hal
