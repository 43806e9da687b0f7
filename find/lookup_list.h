// The lookup list's geometry and state while SMALLS runs: the rows and
// columns of its list area, the highlighted row, the records that bound its
// range and the attributes its lines are written in. The scrolling steps
// (SC_UPARR, SC_DNARR), the search line (SMALREAD) and the key loop all work
// on one of these, passed explicitly.
#ifndef HALDOR_FIND_LOOKUP_LIST_H_
#define HALDOR_FIND_LOOKUP_LIST_H_

#include <cstdint>
#include <memory>
#include <string>

namespace hal {

class Expression;
class Runtime;
class WorkArea;

struct LookupList {
  // The first list row and the most rows a page holds.
  static constexpr int kTopRow = 7;
  static constexpr int kPageRows = 10;
  static constexpr int kLastRow = kTopRow + kPageRows - 1;

  WorkArea* area = nullptr;          // the table listed, in its controlling order
  std::shared_ptr<Expression> line;  // makes each record's line
  int bottom = kLastRow;             // the last list row
  int left = 0;                      // the title's column; lines start at left + 1
  int right = 0;                     // left + width + 2
  int width = 0;                     // characters of a line
  int row = kTopRow;                 // the highlighted row
  uint32_t first = 0;                // the range's first record; 0: the range is empty
  uint32_t last = 0;                 // the range's last record
  int standard = 0x07;               // attribute of the lines
  int enhanced = 0x70;               // attribute of the highlight and the search line

  bool empty() const { return first == 0; }
};

// Writes the current record's line at `row`: the line expression's value as
// text, cut or blank-padded to the list width, from column left + 1 in the
// standard attribute.
void WriteLookupLine(Runtime& rt, const LookupList& list, int row);

// Blanks the list area (rows 7 to bottom, columns left to right) in the
// standard attribute.
void ClearLookupRows(Runtime& rt, const LookupList& list);

// SC_UPARR: n times, unless the current record is the range's first, skips
// one record back and shows it on the row above the highlight, scrolling the
// list area down one line when the highlight is on the first row.
void ScrollLookupUp(Runtime& rt, LookupList& list, int n);

// SC_DNARR: n times, unless the current record is the range's last, skips
// one record forward and shows it on the row under the highlight, scrolling
// the list area up one line when the highlight is on the last row.
void ScrollLookupDown(Runtime& rt, LookupList& list, int n);

}  // namespace hal

#endif  // HALDOR_FIND_LOOKUP_LIST_H_
