// DELREC: the small two-choice box that marks the current record for
// deletion, or takes the mark off a record that carries it.
#ifndef HALDOR_UI_RECORDS_RECORD_DELETION_H_
#define HALDOR_UI_RECORDS_RECORD_DELETION_H_

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The deletion mark of the current record of the current work area, as
// DELREC sees it. The work areas (and test tables) provide it.
class CurrentRecordMark {
 public:
  virtual ~CurrentRecordMark() = default;

  // Whether a table is open and positioned on a record (not at end of file).
  virtual bool HasCurrentRecord() const = 0;
  // DELETED(): whether the current record is marked.
  virtual bool IsDeleted() const = 0;
  // DELETE (true) or RECALL (false) on the current record, under its lock
  // in shared use. False, with nothing changed, when another user holds it.
  virtual bool SetDeleted(bool deleted) = 0;
};

// What AskDeleteOrRecall() did.
enum class DeletionResult { kRecalled = -1, kNothing = 0, kDeleted = 1 };

// DELREC(): opens MAKEBOX(12, 25, 14, 55, "W+/R,N/W,,,W/N") with the prompts
// "Delete Record" ("Un-Delete Record" for a marked record) at (13, 27) and
// "No Action" at (13, 45), and runs the light-bar menu. The first prompt
// marks or un-marks the record; the second, or Esc, leaves it alone. The box
// is removed and the cursor switched on again. When another user holds the
// record, kRecordInUse (ui/dialogs/record_change_lock.h) is shown and the
// mark stays as it was (kNothing). Without a current record
// (no table, or end of file) nothing is shown and kNothing returned: there
// is nothing to mark, and callers adjust their counts by the result.
DeletionResult AskDeleteOrRecall(Runtime& rt, CurrentRecordMark& mark);

}  // namespace hal::ui

#endif  // HALDOR_UI_RECORDS_RECORD_DELETION_H_
