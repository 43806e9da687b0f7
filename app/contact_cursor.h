// The contact table as the record screen walks it: the record pointer of
// work area 1 in the controlling order, the current record's fields and its
// deletion mark. The record screen and its commands see the table only
// through this, so the screens stay apart from how the table is kept.
#ifndef HALDOR_APP_CONTACT_CURSOR_H_
#define HALDOR_APP_CONTACT_CURSOR_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/records/record_deletion.h"

namespace hal {

class ContactCursor : public ui::CurrentRecordMark {
 public:
  // LASTREC(): the records in the table, marked ones included, as the table
  // holds them now (other users' additions count).
  virtual uint32_t RecordCount() const = 0;

  // EOF() and BOF() as the last move left them.
  virtual bool Eof() const = 0;
  virtual bool Bof() const = 0;

  // GO TOP, GO BOTTOM, SKIP n in the controlling order. On an empty table
  // each leaves the pointer at end of file (and GO TOP / SKIP also at the
  // beginning).
  virtual void GoTop() = 0;
  virtual void GoBottom() = 0;
  virtual void Skip(int n) = 0;

  // The text of a character field of the current record, blank-padded to
  // the field's width; blanks of that width at end of file.
  virtual std::string Text(std::string_view field) const = 0;
  // The text of the memo field COMMENTS of the current record; "" at end of
  // file.
  virtual std::string Comments() const = 0;
  // Why COMMENTS of the current record cannot be read whole, naming the
  // record ("Record 5: memo block 99 is past the end of NAME.DBT"); "" when
  // it can (and at end of file).
  virtual std::string CommentsDamage() const { return ""; }
};

}  // namespace hal

#endif  // HALDOR_APP_CONTACT_CURSOR_H_
