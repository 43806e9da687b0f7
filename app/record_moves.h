// The record screen's own commands: Next and Prev through the controlling
// order, with a pop-up at either end of the table, and Delete.
#ifndef HALDOR_APP_RECORD_MOVES_H_
#define HALDOR_APP_RECORD_MOVES_H_

#include <string_view>

namespace hal {

class Runtime;
struct RecordContext;

// Next: one record forward; past the last record the pointer goes back on
// the last one and "Last Record" pops up.
void NextRecord(RecordContext& context);

// Prev: one record back; before the first the pointer goes back on the
// first one and "First Record" pops up.
void PreviousRecord(RecordContext& context);

// Delete: DELREC on the current record; its result is not needed here.
void DeleteRecord(RecordContext& context);

// The end-of-table pop-up: a box from (10, 30) to (12, 50) in the colour
// XCOLOR, the bell, `text` at (11, 34), then a wait of one second or until
// a key comes (the key is taken); the box is removed again.
void ShowTableEnd(Runtime& rt, std::string_view text);

}  // namespace hal

#endif  // HALDOR_APP_RECORD_MOVES_H_
