#include "app/work_area_contacts.h"

#include "runtime/storage/work_area.h"
#include "ui/dialogs/record_change_lock.h"

namespace hal {

bool WorkAreaContacts::HasCurrentRecord() const { return area_.used() && !area_.eof(); }
bool WorkAreaContacts::IsDeleted() const { return HasCurrentRecord() && area_.cursor().deleted(); }

bool WorkAreaContacts::SetDeleted(bool deleted) {
  if (!HasCurrentRecord()) return false;
  ui::RecordChangeLock lock(area_);
  if (!lock.held()) return false;
  if (deleted) {
    area_.changes().Delete();
  } else {
    area_.changes().Recall();
  }
  return true;
}

uint32_t WorkAreaContacts::RecordCount() const { return area_.cursor().Refresh(); }
bool WorkAreaContacts::Eof() const { return area_.eof(); }
bool WorkAreaContacts::Bof() const { return area_.cursor().bof(); }
void WorkAreaContacts::GoTop() { area_.GoTop(); }
void WorkAreaContacts::GoBottom() { area_.cursor().GoBottom(); }
void WorkAreaContacts::Skip(int n) { area_.Skip(n); }

std::string WorkAreaContacts::Text(std::string_view field) const { return area_.GetField(field).text(); }

std::string WorkAreaContacts::Comments() const { return area_.GetField("COMMENTS").text(); }

std::string WorkAreaContacts::CommentsDamage() const {
  if (!HasCurrentRecord()) return "";
  const std::string damage = area_.record().MemoDamage(area_.record().FieldIndex("COMMENTS"));
  return damage.empty() ? damage : "Record " + std::to_string(area_.recno()) + ": " + damage;
}

}  // namespace hal
