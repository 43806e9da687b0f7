/*
 * Runs a table browser in which typed letters seek in the controlling index. BrowseWithSearch
 * works out the search field from the index key, queues a first key and starts the browser, which
 * then calls BrowseSearchKeyHandler. Both share one BrowseSearch, whose text grows or shrinks with
 * the keys and is drawn by ShowSearchField. The choice itself is handed back through the work
 * area, whose pointer is left on the chosen record.
 */
#include "ui/dialogs/browse_search.h"

#include <cstdint>

#include "runtime/core/ascii_text.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "runtime/widgets/work_area_cursor.h"
#include "ui/helpers/current_colors.h"
#include "ui/helpers/screen_math.h"
#include "ui/helpers/screen_text.h"

namespace hal::ui {

namespace {

constexpr double kMissTone = 440;
constexpr double kMissTicks = 1;

// The text as far as it is not trailing blanks.
size_t TrimmedLength(const std::string& text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

// Whether the browser has a row for a record: headings, when any is given,
// take the window's first row and a separator the second.
bool HasRecordRow(int top, int left, int bottom, int right, const std::vector<BrowseColumn>& columns) {
  if (columns.empty() || left > right) return false;
  bool headings = false;
  for (const BrowseColumn& c : columns) headings = headings || !c.heading.empty();
  // With a heading, a window on rows 7 to 9 just suffices: heading, separator and one record.
  return static_cast<long>(bottom) - top + 1 >= (headings ? 3 : 1);
}

}  // namespace

void ShowSearchField(Runtime& rt, const BrowseSearch& search) {
  Console& console = rt.console();
  std::string field = search.text;
  if (static_cast<int>(field.size()) < search.key_length) field.resize(static_cast<size_t>(search.key_length), ' ');
  const std::string previous = console.SetColor(search.color);
  SayOnScreen(console, search.row, search.column, "[ " + field + " ]");
  RestoreColor(console, previous);
}

int BrowseSearchKeyHandler(Runtime& rt, BrowseSearch& search, BrowseMode mode, int /*column*/) {
  Console& console = rt.console();
  if (static_cast<int>(mode) < static_cast<int>(BrowseMode::kException) && search.active) {
    // The 2 skips "[ ". Blanks typed at the end are not counted, so with "AB " in a field at
    // column 30 the cursor goes to 34.
    console.SetPosition(search.row, search.column + 2 + static_cast<int>(TrimmedLength(search.text)));
    return kBrowseContinue;
  }
  const int key = console.keyboard().last_key();
  if (key == key::kEsc || key == key::kEnter) return kBrowseEnd;
  if (!search.active) return kBrowseContinue;
  const bool backspace = key == key::kBackspace;
  if (!backspace && (key < 32 || key > 122)) return kBrowseContinue;

  if (backspace) {
    if (!search.text.empty()) search.text.pop_back();
  } else if (static_cast<int>(search.text.size()) < search.key_length) {
    search.text += AsciiUpper(static_cast<char>(key));
  }
  WorkArea& area = rt.work_areas().current();
  // A failed seek can leave the pointer elsewhere, so the record is noted first and restored
  // below.
  const uint32_t before = area.recno();
  int action = kBrowseRefresh;
  if (!area.cursor().Seek(Value::Chars(search.text))) {
    console.Tone(kMissTone, kMissTicks);
    area.Goto(before);
    if (!search.text.empty()) search.text.pop_back();
    action = kBrowseContinue;
  }
  ShowSearchField(rt, search);
  return action;
}

bool BrowseWithSearch(Runtime& rt, int top, int left, int bottom, int right, std::vector<BrowseColumn> columns,
                      int message_row, int centre_column) {
  Console& console = rt.console();
  WorkArea& area = rt.work_areas().current();
  const uint32_t start = area.recno();
  if (!HasRecordRow(top, left, bottom, right, columns)) return false;

  BrowseSearch search;
  const std::string key_text = area.indexes().order() > 0 ? area.indexes().IndexKey(0) : std::string();
  if (!key_text.empty()) {
    const Value key = EvaluateText(rt, key_text);
    if (key.is_text()) {
      search.active = true;
      search.key_length = static_cast<int>(key.text().size());
      search.row = message_row;
      // A key of 10 characters around column 40 starts at 40 - 5 + 2 = 37; one of 5 starts at 40 -
      // 2 + 2 = 40, as the half is cut to 2.
      search.column = IntPart(centre_column - IntPart(search.key_length / 2.0) + 2.0);
      search.color = console.IsColor() ? "+W/R" : "I";
      ShowSearchField(rt, search);
    }
  }

  // The code lies above the handler's limit of 122, so it is not added to the search text. An
  // Enter left as the last key would otherwise end a browse without a search field at once.
  console.keyboard().StuffKey(kBrowseNudgeKey);
  WorkAreaCursor cursor(area);
  TableBrowser browser(rt, cursor, top, left, bottom, right, std::move(columns));
  // The function holds search by reference; search is declared before the browser and so outlives
  // it.
  browser.set_user_function(
      [&search](Runtime& r, BrowseMode mode, int column) { return BrowseSearchKeyHandler(r, search, mode, column); });
  browser.Run();
  if (console.keyboard().last_key() == key::kEsc) {
    area.Goto(start);
    return false;
  }
  return !area.eof();
}

}  // namespace hal::ui
