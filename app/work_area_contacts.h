// The contact table of a work area as the record screen walks it.
#ifndef HALDOR_APP_WORK_AREA_CONTACTS_H_
#define HALDOR_APP_WORK_AREA_CONTACTS_H_

#include "app/contact_cursor.h"

namespace hal {

class WorkArea;

class WorkAreaContacts : public ContactCursor {
 public:
  // The table open in `area` (work area 1 while the record screen runs);
  // the area must outlive this object.
  explicit WorkAreaContacts(WorkArea& area) : area_(area) {}
  WorkAreaContacts(const WorkAreaContacts&) = delete;
  WorkAreaContacts& operator=(const WorkAreaContacts&) = delete;

  bool HasCurrentRecord() const override;
  bool IsDeleted() const override;
  bool SetDeleted(bool deleted) override;
  uint32_t RecordCount() const override;
  bool Eof() const override;
  bool Bof() const override;
  void GoTop() override;
  void GoBottom() override;
  void Skip(int n) override;
  std::string Text(std::string_view field) const override;
  std::string Comments() const override;
  std::string CommentsDamage() const override;

 private:
  WorkArea& area_;
};

}  // namespace hal

#endif  // HALDOR_APP_WORK_AREA_CONTACTS_H_
