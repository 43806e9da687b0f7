/*
 * Checks the code in the field being edited against a lookup table and, when it is not there, lets
 * the user pick one from a browse. CheckCodeOrPickCall turns positional arguments into options.
 * CheckCodeOrPick resolves the edited field, selects the table, searches it with FindCode and
 * opens the browse only after a miss. A picked code is written into the edited field and Enter is
 * queued behind it.
 */
#include "ui/dialogs/help_browse.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437_case.h"
#include "runtime/core/fault.h"
#include "runtime/lang/get_field.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "runtime/widgets/table_browser.h"
#include "ui/dialogs/browse_search.h"
#include "ui/dialogs/error_box.h"
#include "ui/helpers/current_colors.h"
#include "ui/helpers/screen_math.h"
#include "ui/helpers/screen_text.h"
#include "ui/windows/shadow_box.h"

namespace hal::ui {

namespace {

constexpr int kBrowseTop = 6;
constexpr int kBrowseBottom = 18;
constexpr int kLastMessageRow = 21;
constexpr std::string_view kDefaultBoxColor = "+w/b";

// Codes compare whole: texts byte for byte, trailing blanks included.
bool SameCode(const Value& a, const Value& b) {
  if (a.is_text() && b.is_text()) return a.text() == b.text();
  return a == b;
}

// Looks the value up as the table's order allows; the pointer ends on the
// record found.
bool FindCode(WorkArea& area, int code_field, const Value& value) {
  // Without a controlling index the table is read from the top; after a miss the pointer is at the
  // end of the file.
  if (area.indexes().order() == 0) {
    Value code;
    for (area.GoTop(); !area.eof(); area.Skip(1)) {
      area.record().ReadField(code_field, &code);
      if (SameCode(code, value)) return true;
    }
    return false;
  }
  // An index built on UPPER() holds upper-case keys, so a code typed as "ca" must be sought as
  // "CA". The key text is upper-cased first to find the call in either spelling.
  if (value.is_text() && AsciiUpper(area.indexes().IndexKey(0)).find("UPPER(") != std::string::npos) {
    return area.cursor().Seek(Value::Chars(Cp437Upper(value.text())));
  }
  return area.cursor().Seek(value);
}

// The edited field: READVAR() resolved as the form resolved it, in the work
// area that was current. Empty when there is none (outside a READ).
std::optional<GetField> EditedField(Runtime& rt) {
  const std::string& name = rt.console().read_state().readvar;
  if (name.empty()) return std::nullopt;
  try {
    return GetField::Resolve(rt, name, 0, 0, {}, {});
  } catch (const RuntimeFault&) {
    return std::nullopt;
  }
}

}  // namespace

// Returns true when the code is found, when nothing is being edited, and also after the error box
// for a wrong alias or field name. After a browse the result is false even when a code was picked,
// since the field has only then received it.
bool CheckCodeOrPick(Runtime& rt, const CheckCodeOrPickOptions& options) {
  Console& console = rt.console();
  WorkAreas& areas = rt.work_areas();
  // Must come before the table is selected below: a name resolved afterwards could be found in the
  // lookup table instead of the area the form works in.
  const std::optional<GetField> edited = EditedField(rt);
  const int lookup = areas.FindAlias(options.alias);
  if (lookup == 0) {
    ShowErrorBox(rt, kCodeCheckError);
    return true;
  }
  WorkAreas::ScopedSelect select(areas, lookup);
  WorkArea& area = areas.current();
  const int code_index = area.record().FieldIndex(options.code_field);
  const bool with_name = !options.name_field.empty();
  const int name_index = with_name ? area.record().FieldIndex(options.name_field) : -1;
  if (code_index < 0 || (with_name && name_index < 0)) {
    ShowErrorBox(rt, kCodeCheckError);
    return true;
  }
  if (!edited) return true;  // nothing is being edited: nothing to check

  if (FindCode(area, code_index, edited->Read(rt))) {
    if (options.say_at && with_name) {
      Value name;
      area.record().ReadField(name_index, &name);
      SayOnScreen(console, options.say_at->row, options.say_at->col, ValueToText(name));
    }
    return true;
  }

  // The browse: one column of the code (as text, padded to the wider of its
  // field and heading) and, when asked, a blank and the name.
  const std::span<const DbfField> fields = area.record().fields();
  const DbfField& code_def = fields[static_cast<size_t>(code_index)];
  const size_t code_width = std::max(static_cast<size_t>(code_def.width), options.code_heading.size());
  double total = 6 + static_cast<double>(code_width);
  BrowseColumn column;
  const int area_number = area.number();
  if (with_name) {
    const DbfField& name_def = fields[static_cast<size_t>(name_index)];
    total += static_cast<double>(std::max(static_cast<size_t>(name_def.width), options.name_heading.size()));
    column.heading = std::string(options.code_heading) + " " + std::string(options.name_heading);
    // The work area is looked up by number on each call and the other values are copied in,
    // because the function is kept in the column and runs after this block has ended.
    column.value = [area_number, code_index, name_index, code_width](Runtime& r) {
      WorkArea& a = r.work_areas().area(area_number);
      Value code, name;
      a.record().ReadField(code_index, &code);
      a.record().ReadField(name_index, &name);
      std::string text = code.is_text() ? code.text() : ValueToText(code);
      if (text.size() < code_width) text.resize(code_width, ' ');
      return Value::Chars(text + " " + ValueToText(name));
    };
  } else {
    column.heading = std::string(options.code_heading);
    column.value = [area_number, code_index](Runtime& r) {
      Value code;
      r.work_areas().area(area_number).record().ReadField(code_index, &code);
      return code;
    };
  }

  ScreenRect box;
  if (options.rect) {
    box = *options.rect;
  } else {
    // Widths of 4 and 30 give a total of 40 and a margin of 20: columns 20 to 59. A total of 41
    // gives a margin of 19.5, cut to 19 on the left and 59 on the right. A total above 80 gets
    // margin 0 and the full row.
    const double margin = std::max(IntPart(80 - total) / 2.0, 0.0);
    box = ScreenRect{kBrowseTop, IntPart(margin), kBrowseBottom, IntPart(79 - margin)};
  }
  const int message_row = options.message_row ? std::min(*options.message_row, kLastMessageRow) : kLastMessageRow;

  // A failed lookup moves the pointer, so the browse is given a fixed start.
  area.GoTop();
  const std::string box_color =
      options.box_color.empty() ? std::string(kDefaultBoxColor) : std::string(options.box_color);
  const std::string previous = console.SetColor(box_color);
  ExpandingBoxOptions shadowed;
  shadowed.shadow = true;
  const std::string browse_box = OpenExpandingBox(rt, box.top, box.left, box.bottom, box.right, 3, 0, shadowed);
  const std::string hint_box = OpenExpandingBox(rt, message_row - 1, 12, message_row + 1, 66, 3, 0, shadowed);
  SayOnScreen(console, message_row, 14, kCodePickHint);
  std::vector<BrowseColumn> columns;
  columns.push_back(std::move(column));
  // The browser lies one cell inside the frame, and its search field goes on the frame's bottom
  // row. For columns 20 to 59 the centre passed is 20 + 19 - 4 = 35.
  const bool chosen = BrowseWithSearch(rt, box.top + 1, box.left + 1, box.bottom - 1, box.right - 1, std::move(columns),
                                       box.bottom, box.left + IntPart((box.right - box.left) / 2.0) - 4);
  RestoreColor(console, previous);
  // The hint box was opened last and may overlap the browse box, so it is closed first.
  CloseShadowBox(rt, hint_box);
  CloseShadowBox(rt, browse_box);

  if (chosen) {
    Value code;
    area.record().ReadField(code_index, &code);
    edited->Write(rt, code);
    console.keyboard().StuffKey(key::kEnter);
  }
  return false;
}

Value CheckCodeOrPickCall(Runtime& rt, std::span<const Value> args) {
  auto text = [&](size_t i) -> std::string_view {
    return i < args.size() && args[i].is_text() ? std::string_view(args[i].text()) : std::string_view();
  };
  auto number = [&](size_t i) -> std::optional<int> {
    if (i >= args.size() || !args[i].is_number()) return std::nullopt;
    return IntPart(args[i].number());
  };
  for (size_t i = 0; i < 3; ++i) {
    if (i >= args.size() || !args[i].is_text()) {
      throw RuntimeFault(FaultKind::kTypeMismatch, "HELPBROW() needs an alias, a code field and a heading");
    }
  }
  CheckCodeOrPickOptions options;
  // The options hold views into args, which stay valid because the check finishes before this
  // function returns.
  options.alias = text(0);
  options.code_field = text(1);
  options.code_heading = text(2);
  options.name_field = text(3);
  options.name_heading = text(4);
  options.box_color = text(5);
  // A position counts only when both row and column are numbers; likewise the rectangle needs all
  // four sides, and otherwise the box is centred.
  if (auto row = number(6), col = number(7); row && col) options.say_at = ScreenSpot{*row, *col};
  if (auto t = number(8), l = number(9), b = number(10), r = number(11); t && l && b && r) {
    options.rect = ScreenRect{*t, *l, *b, *r};
  }
  options.message_row = number(12);
  return Value::Logical(CheckCodeOrPick(rt, options));
}

}  // namespace hal::ui
