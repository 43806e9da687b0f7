/*
 * Answers the record screen's questions about the contact table by passing them on to the work
 * area, its cursor or its deletion mark. No position is kept here, so whatever else moves the work
 * area moves this view of it too.
 */
#include "app/work_area_contacts.h"

#include "runtime/storage/work_area.h"
#include "ui/records/work_area_mark.h"

namespace hal {

// The deletion mark is the work area's, as DELREC takes it everywhere.
bool WorkAreaContacts::HasCurrentRecord() const { return ui::WorkAreaMark(area_).HasCurrentRecord(); }
bool WorkAreaContacts::IsDeleted() const { return ui::WorkAreaMark(area_).IsDeleted(); }
bool WorkAreaContacts::SetDeleted(bool deleted) { return ui::WorkAreaMark(area_).SetDeleted(deleted); }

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
  // The record number goes in front only when there is damage, so an empty result keeps meaning
  // none was found; for record 12 the text starts with "Record 12: ".
  return damage.empty() ? damage : "Record " + std::to_string(area_.recno()) + ": " + damage;
}

}  // namespace hal
