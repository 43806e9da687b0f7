#include "find/lookup_list.h"

#include <algorithm>

#include "runtime/lang/expression.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/storage/work_area.h"
#include "ui/video/direct_video.h"

namespace hal {

void WriteLookupLine(Runtime& rt, const LookupList& list, int row) {
  std::string text = ValueToText(list.line->Evaluate(rt));
  text.resize(static_cast<size_t>(std::max(list.width, 0)), ' ');
  ui::WriteCells(rt.console().screen(), row, list.left + 1, text, list.standard);
}

void ClearLookupRows(Runtime& rt, const LookupList& list) {
  rt.console().screen().Fill(LookupList::kTopRow, list.left, list.bottom, list.right, ' ',
                             static_cast<uint8_t>(list.standard));
}

void ScrollLookupUp(Runtime& rt, LookupList& list, int n) {
  WorkArea& area = *list.area;
  for (int i = 0; i < n; ++i) {
    if (list.empty() || area.eof() || area.recno() == list.first) return;
    const uint32_t here = area.recno();
    area.Skip(-1);
    // A record that can no longer be reached (hidden meanwhile) ends the
    // move where it was, so the highlight keeps showing the current record.
    if (area.cursor().bof() || area.eof()) {
      area.Goto(here);
      return;
    }
    if (list.row == LookupList::kTopRow) {
      rt.console().screen().Scroll(LookupList::kTopRow, list.left, list.bottom, list.right, -1,
                                   static_cast<uint8_t>(list.standard));
      WriteLookupLine(rt, list, LookupList::kTopRow);
    } else {
      WriteLookupLine(rt, list, list.row - 1);
    }
    list.row = std::max(LookupList::kTopRow, list.row - 1);
  }
}

void ScrollLookupDown(Runtime& rt, LookupList& list, int n) {
  WorkArea& area = *list.area;
  for (int i = 0; i < n; ++i) {
    if (list.empty() || area.eof() || area.recno() == list.last) return;
    const uint32_t here = area.recno();
    area.Skip(1);
    if (area.eof()) {
      area.Goto(here);
      return;
    }
    // The list area ends at its last row, which is row 16 once a page is
    // full; a shorter list never scrolls because its range ends first.
    if (list.row >= list.bottom) {
      rt.console().screen().Scroll(LookupList::kTopRow, list.left, list.bottom, list.right, 1,
                                   static_cast<uint8_t>(list.standard));
      WriteLookupLine(rt, list, list.bottom);
    } else {
      WriteLookupLine(rt, list, list.row + 1);
    }
    list.row = std::min(list.bottom, list.row + 1);
  }
}

}  // namespace hal
