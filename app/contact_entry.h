// Adding and updating a contact on the record screen: the values shown
// become entry fields, the user edits them, confirms, and the edit buffer
// goes to the contact table in one write.
//
//   AddContact     a new contact: the buffer blanked, appended on save,
//                  MNUMREC raised by one;
//   UpdateContact  the current contact: the buffer as the record screen
//                  loaded it, written over the record on save.
//
// Both work on the table of the current work area (the contact table in
// area 1 while the record screen runs) and leave the pointer on the record
// to show: the new one after an add, the old one when nothing was saved.
// A table open for reading only because of damage is said so instead of
// opening the form. A save the disk refuses (or that finds damage) is said
// so with the reason, and the form comes back with what was typed; a save
// whose index could not be written is kept and said so.
#ifndef HALDOR_APP_CONTACT_ENTRY_H_
#define HALDOR_APP_CONTACT_ENTRY_H_

#include <string_view>

namespace hal {

class Runtime;

// The texts of the hint box and the questions.
inline constexpr std::string_view kEntryHint = "Enter data and press ENTER";
inline constexpr std::string_view kEntryKeys = "Press PGDN to save - ESC to abort";
inline constexpr std::string_view kSavingNotice = "Updating database. Just a moment...";
inline constexpr std::string_view kAddQuestion = "Save this record?";
inline constexpr std::string_view kAddMemoQuestion = "Attach a memo to this record?";
inline constexpr std::string_view kUpdateQuestion = "Save this data?";
inline constexpr std::string_view kUpdateMemoQuestion = "Add/Update Memo for this record?";
// Shown when the table refuses a save; the form comes back with the typed
// values so nothing is lost.
inline constexpr std::string_view kSaveRefused = "The record could not be saved. Please try again.";
// Under the reason when the disk refused a save.
inline constexpr std::string_view kNotSavedConsequence =
    "What you typed is still in the form: save it again once there is room on the disk, or press Esc to give it "
    "up.";
// Shown by Update when there is no current record (an empty table, or the
// pointer at the end of the file).
inline constexpr std::string_view kNoRecordToUpdate = "There is no record to update.";

// X_SAY4: opens the hint box (rows 20-23, columns 20-60, in XCOLOR), blanks
// the edit buffer and the memo indicator, runs the entry form. Esc, or a
// form with last name, first name and company all blank, closes the box
// without a word. Otherwise "Save this record?": no returns to the form
// with the typed values; yes appends the contact in one write under the
// "Updating database" notice, offers "Attach a memo to this record?" (the
// memo pad on the new record) and raises MNUMREC by one. The box then
// closes, giving back the screen and colour under it.
void AddContact(Runtime& rt);

// X_SAY5: as AddContact over the current record: the buffer is not blanked,
// the memo indicator stays, the question is "Save this data?", the save
// writes over the current record (DATE stamped even when nothing changed),
// the memo offer is "Add/Update Memo for this record?", MNUMREC is unchanged.
// With no current record (no table, an empty one, or the pointer at the end
// of the file) it says so in a message and opens no form.
void UpdateContact(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_APP_CONTACT_ENTRY_H_
