#include "find/lookup_list_dialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "find/lookup_list.h"
#include "find/search_line.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437_case.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/helpers/current_colors.h"
#include "ui/helpers/screen_math.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/video/direct_video.h"
#include "ui/windows/popup_window.h"

namespace hal {
namespace {

constexpr int kMaxWidth = 74;

// What the list changes in the run time, put back however it ends: the
// cursor, the colour setting, EXACT, SOFTSEEK, the selected work area and a
// table opened for the list.
class ListSession {
 public:
  explicit ListSession(Runtime& rt)
      : rt_(rt),
        color_(rt.console().SetColor("")),
        exact_(rt.switches().exact),
        area_(rt.work_areas().current_number()) {}
  ~ListSession() {
    try {
      if (!box_.empty()) ui::ClosePopup(rt_, box_);
      if (opened_ != 0) rt_.work_areas().area(opened_).Close();
    } catch (...) {
      // Nothing was written through the list's table; a failing close
      // leaves nothing to save.
    }
    rt_.switches().softseek = false;
    rt_.work_areas().Select(area_);
    ui::RestoreColor(rt_.console(), color_);
    rt_.switches().exact = exact_;
    rt_.console().SetCursorOn(true);
  }
  ListSession(const ListSession&) = delete;
  ListSession& operator=(const ListSession&) = delete;

  void set_opened(int area) { opened_ = area; }
  void set_box(std::string box) { box_ = std::move(box); }
  void CloseBox() {
    ui::ClosePopup(rt_, box_);
    box_.clear();
  }

 private:
  Runtime& rt_;
  std::string color_;
  bool exact_;
  int area_;
  int opened_ = 0;
  std::string box_;
};

// Selects the area the list works on. Returns false when there is none to
// list.
bool SelectListArea(Runtime& rt, const std::optional<Value>& area, ListSession& session) {
  WorkAreas& areas = rt.work_areas();
  if (area && area->is_number()) {
    const double n = area->number();
    if (!(n >= 1 && n <= WorkAreas::kMaxAreas)) return false;
    areas.Select(static_cast<int>(n));
  } else if (area && area->is_text() && !area->text().empty() && area->text()[0] == '%') {
    const std::string_view definition = std::string_view(area->text()).substr(1);
    const size_t mark = definition.find('%');
    const std::string table(definition.substr(0, mark));
    const std::string index = mark == std::string_view::npos ? "" : std::string(definition.substr(mark + 1));
    const int free = areas.FreeArea();
    if (table.empty() || free == 0) return false;
    areas.Select(free);
    if (!areas.current().Use(table)) return false;
    session.set_opened(free);
    if (!index.empty()) areas.current().indexes().SetIndex({index});
  } else if (area && area->is_text() && !area->text().empty()) {
    areas.Select(std::string_view(area->text()));
  }
  return areas.current().used();
}

std::string KeyText(Runtime& rt, Expression& key) { return ValueToText(key.Evaluate(rt)); }

// The text that follows every text beginning with `prefix` in byte order;
// "" when there is none (the prefix is all 0xFF bytes).
std::string PrefixSuccessor(std::string prefix) {
  while (!prefix.empty() && static_cast<unsigned char>(prefix.back()) == 0xFF) prefix.pop_back();
  if (!prefix.empty()) prefix.back() = static_cast<char>(static_cast<unsigned char>(prefix.back()) + 1);
  return prefix;
}

// Soft-seeks `text` and returns the record before the position reached:
// the last record whose key is below `text`; 0 when there is none.
uint32_t LastBelow(Runtime& rt, WorkArea& area, const std::string& text) {
  rt.switches().softseek = true;
  area.cursor().Seek(Value::Chars(text));
  rt.switches().softseek = false;
  if (area.eof()) {
    area.cursor().GoBottom();
    return area.eof() ? 0 : area.recno();
  }
  area.Skip(-1);
  return area.cursor().bof() || area.eof() ? 0 : area.recno();
}

// The range's first record for a key: the first whose key is not below it.
uint32_t FirstFromKey(Runtime& rt, WorkArea& area, const std::string& text) {
  rt.switches().softseek = true;
  area.cursor().Seek(Value::Chars(text));
  rt.switches().softseek = false;
  return area.eof() ? 0 : area.recno();
}

// The range's last record for a key: the last whose key begins with it, or
// else the last whose key is below it. Found by seeking just past the keys
// that begin with it (as the index stores them), so nothing is scanned.
uint32_t LastFromKey(Runtime& rt, Expression& key, WorkArea& area, const std::string& text) {
  rt.switches().softseek = false;
  if (!area.cursor().Seek(Value::Chars(text))) return LastBelow(rt, area, text);
  const std::string stored = KeyText(rt, key).substr(0, text.size());
  const std::string after = PrefixSuccessor(stored);
  if (after.empty()) {
    area.cursor().GoBottom();
    return area.eof() ? 0 : area.recno();
  }
  return LastBelow(rt, area, after);
}

bool ValidRecord(const WorkArea& area, const Value& v) {
  if (!v.is_number()) return false;
  const double n = v.number();
  return n >= 1 && n <= static_cast<double>(area.LastRec()) && n == std::floor(n);
}

// With EXACT off: `key` compared with `bound` over the bound's length.
int CompareToBound(std::string_view key, std::string_view bound) {
  return key.substr(0, std::min(key.size(), bound.size())).compare(bound);
}

// Steps forward up to n records, not past the range's last record.
void StepForward(WorkArea& area, const LookupList& list, int n) {
  for (int i = 0; i < n && area.recno() != list.last; ++i) {
    const uint32_t here = area.recno();
    area.Skip(1);
    if (area.eof()) {
      area.Goto(here);
      return;
    }
  }
}

// Steps back up to n records, not past the range's first record.
void StepBack(WorkArea& area, const LookupList& list, int n) {
  for (int i = 0; i < n && area.recno() != list.first; ++i) {
    const uint32_t here = area.recno();
    area.Skip(-1);
    if (area.cursor().bof() || area.eof()) {
      area.Goto(here);
      return;
    }
  }
}

class ListDialog {
 public:
  ListDialog(Runtime& rt, const LookupListOptions& options, WorkArea& area) : rt_(rt), options_(options), area_(area) {}

  void Run(ListSession& session);

 private:
  void FindRange();
  int CountRange();
  void OpenFrame(ListSession& session, int count);
  void Highlight(int attr);
  void Search(int key);

  Runtime& rt_;
  const LookupListOptions& options_;
  WorkArea& area_;
  LookupList list_;
  std::shared_ptr<Expression> key_;  // the controlling key, when it is a text
  std::string low_ = "0";
  std::string high_ = "Z";
  std::vector<uint32_t> page_;  // the records CountRange() walked, from the range's first
};

void ListDialog::FindRange() {
  const bool indexed = key_ != nullptr;
  const uint32_t start = area_.eof() ? 0 : area_.recno();
  // The last end first: the index cursor then ends on the first record,
  // where the list usually starts.
  bool last_fixed = true;
  if (indexed && options_.last && options_.last->is_text()) {
    list_.last = LastFromKey(rt_, *key_, area_, options_.last->text());
  } else if (options_.last && ValidRecord(area_, *options_.last)) {
    list_.last = static_cast<uint32_t>(options_.last->number());
  } else {
    last_fixed = false;
    area_.cursor().GoBottom();
    list_.last = area_.eof() ? 0 : area_.recno();
  }
  bool first_fixed = true;
  if (indexed && options_.first && options_.first->is_text()) {
    list_.first = FirstFromKey(rt_, area_, options_.first->text());
  } else if (options_.first && ValidRecord(area_, *options_.first)) {
    list_.first = static_cast<uint32_t>(options_.first->number());
  } else {
    first_fixed = false;
    area_.GoTop();
    list_.first = area_.eof() ? 0 : area_.recno();
  }
  if (list_.last == 0) list_.first = 0;
  if (indexed && !list_.empty()) {
    if (first_fixed) {
      area_.Goto(list_.first);
      low_ = KeyText(rt_, *key_);
    }
    if (last_fixed) {
      area_.Goto(list_.last);
      high_ = KeyText(rt_, *key_);
    }
  }
  // The list starts on the current record; at end of file, or when the
  // current record lies outside a range the caller set, on the range's
  // first.
  bool inside = start != 0 && !list_.empty();
  if (inside && (first_fixed || last_fixed)) {
    area_.Goto(start);
    if (indexed) {
      const std::string key = KeyText(rt_, *key_);
      inside = (!first_fixed || key >= low_) && (!last_fixed || key <= high_);
    } else if (area_.indexes().order() == 0) {
      inside = start >= list_.first && start <= list_.last;
    }
  }
  area_.Goto(inside ? start : list_.first);
}

int ListDialog::CountRange() {
  page_.clear();
  if (list_.empty()) return 0;
  const uint32_t start = area_.recno();
  area_.Goto(list_.first);
  page_.push_back(area_.recno());
  int count = 1;
  while (count <= LookupList::kPageRows && area_.recno() != list_.last) {
    area_.Skip(1);
    if (area_.eof()) break;
    page_.push_back(area_.recno());
    ++count;
  }
  area_.Goto(start);
  return count;
}

void ListDialog::OpenFrame(ListSession& session, int count) {
  Console& console = rt_.console();
  list_.area = &area_;
  list_.bottom = std::min(std::max(count, 1) + 6, LookupList::kLastRow);
  const int title_length = static_cast<int>(options_.title.size());
  int width = static_cast<int>(ValueToText(list_.line->Evaluate(rt_)).size()) + 1;
  width = std::min(std::max(width, title_length + 2), kMaxWidth);
  list_.width = width;
  list_.left = ui::IntPart((78 - width) / 2.0);
  list_.right = list_.left + width + 2;
  session.set_box(
      ui::OpenPopup(rt_, 6, list_.left - 1, list_.bottom + 1, list_.right + 1, ui::ToolkitColor(rt_, ui::kPopupColor)));
  console.Say(6, list_.left, options_.title.substr(0, static_cast<size_t>(width + 2)));
  list_.standard = ui::CurrentStandardAttribute(console);
  list_.enhanced = ui::CurrentEnhancedAttribute(console);
  if (list_.enhanced > 255) list_.enhanced = 112;
}

void ListDialog::Highlight(int attr) {
  ui::FillRect(rt_.console().screen(), list_.row, list_.left + 1, list_.row, list_.left + 1 + list_.width, attr);
}

void ListDialog::Search(int key) {
  Keyboard& keyboard = rt_.console().keyboard();
  keyboard.StuffKey(static_cast<unsigned char>(Cp437Upper(static_cast<char>(key))));
  std::string text = ReadSearchLine(rt_, list_);
  text = Cp437Upper(TrimTrailingBlanks(text));

  rt_.switches().softseek = true;
  const uint32_t remembered = area_.recno();
  const bool found = area_.cursor().Seek(Value::Chars(text));
  rt_.switches().softseek = false;
  if (!found) {
    area_.Goto(remembered);
    return;
  }
  const std::string found_key = KeyText(rt_, *key_);
  uint32_t shown = area_.recno();
  if (CompareToBound(found_key, low_) < 0) {
    shown = list_.first;
  } else if (CompareToBound(found_key, high_) > 0) {
    shown = list_.last;
  }
  area_.Goto(shown);
  ClearLookupRows(rt_, list_);
  WriteLookupLine(rt_, list_, LookupList::kTopRow);
  list_.row = LookupList::kTopRow;
  ScrollLookupDown(rt_, list_, LookupList::kPageRows - 1);
  area_.Goto(shown);
  list_.row = LookupList::kTopRow;
}

void ListDialog::Run(ListSession& session) {
  Console& console = rt_.console();
  list_.line = Expression::Compile(rt_, options_.expression);
  const std::string key_text = area_.indexes().IndexKey(0);
  if (!key_text.empty()) {
    auto key = Expression::Compile(rt_, key_text);
    if (key->Evaluate(rt_).is_text()) key_ = key;
  }
  {
    // Opening is one run of reads: each record it shows is read once.
    RecordCursor::ReadRun run(area_.cursor());
    FindRange();
    const int count = CountRange();
    OpenFrame(session, count);

    // The first page, from the start record. When that is the range's
    // first, the count has just walked the page's records: they are drawn
    // from there, not walked to again.
    if (!list_.empty()) {
      const uint32_t start = area_.recno();
      const bool walked = start == list_.first;
      for (int row = LookupList::kTopRow, i = 0; row <= list_.bottom; ++row, ++i) {
        if (walked) {
          if (static_cast<size_t>(i) >= page_.size()) break;
          area_.Goto(page_[static_cast<size_t>(i)]);
        }
        WriteLookupLine(rt_, list_, row);
        if (area_.recno() == list_.last) break;
        if (walked) continue;
        area_.Skip(1);
        if (area_.eof()) break;
      }
      area_.Goto(start);
    }
  }
  list_.row = LookupList::kTopRow;

  for (;;) {
    Highlight(list_.enhanced);
    const int pressed = console.keyboard().Inkey(0);
    Highlight(list_.standard);
    if (pressed == key::kEnter) {
      if (!options_.keys.empty() && !list_.empty()) {
        const Value keys = EvaluateText(rt_, options_.keys);
        if (keys.is_text()) console.keyboard().Stuff(keys.text());
      }
      break;
    }
    if (pressed == key::kEsc) break;
    if (list_.empty()) continue;
    // Each key's moves are one run of reads too; another user's change is
    // seen at the next key.
    RecordCursor::ReadRun run(area_.cursor());
    switch (pressed) {
      case key::kUp: ScrollLookupUp(rt_, list_, 1); break;
      case key::kDown: ScrollLookupDown(rt_, list_, 1); break;
      case key::kPgUp: ScrollLookupUp(rt_, list_, LookupList::kPageRows); break;
      case key::kPgDn: ScrollLookupDown(rt_, list_, LookupList::kPageRows); break;
      case key::kHome:
        area_.Goto(list_.first);
        StepForward(area_, list_, LookupList::kPageRows);
        ClearLookupRows(rt_, list_);
        WriteLookupLine(rt_, list_, LookupList::kTopRow);
        list_.row = LookupList::kTopRow;
        ScrollLookupUp(rt_, list_, LookupList::kPageRows);
        break;
      case key::kEnd:
        ClearLookupRows(rt_, list_);
        area_.Goto(list_.last);
        StepBack(area_, list_, LookupList::kPageRows);
        WriteLookupLine(rt_, list_, LookupList::kTopRow);
        list_.row = LookupList::kTopRow;
        ScrollLookupDown(rt_, list_, LookupList::kPageRows);
        break;
      default:
        if (key_ != nullptr && pressed > 0 && pressed < 128 && std::isalnum(pressed) != 0) Search(pressed);
        break;
    }
  }
  session.CloseBox();
}

}  // namespace

std::string RunLookupList(Runtime& rt, const LookupListOptions& options) {
  ListSession session(rt);
  rt.console().SetCursorOn(false);
  if (auto color = ui::ToolkitColor(rt, ui::kPopupColor)) rt.console().SetColor(*color);
  rt.switches().exact = false;
  if (!SelectListArea(rt, options.area, session)) return "";
  ListDialog dialog(rt, options, rt.work_areas().current());
  dialog.Run(session);
  return "";
}

std::string RunLookupList(Runtime& rt, std::span<const Value> args) {
  auto arg = [&](size_t i) -> std::optional<Value> {
    if (i >= args.size() || args[i].is_nil() || args[i].is_unset()) return std::nullopt;
    return args[i];
  };
  if (args.empty() || !args[0].is_text()) return "";
  LookupListOptions options;
  options.expression = args[0].text();
  if (auto title = arg(1); title && title->is_text()) options.title = title->text();
  options.area = arg(2);
  if (auto keys = arg(3); keys && keys->is_text()) options.keys = keys->text();
  options.first = arg(4);
  options.last = arg(5);
  return RunLookupList(rt, options);
}

}  // namespace hal
