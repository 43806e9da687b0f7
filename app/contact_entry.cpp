#include "app/contact_entry.h"

#include <optional>
#include <string>

#include "app/contact_entry_form.h"
#include "app/damage_notice.h"
#include "app/overwrite_question.h"
#include "app/record_screen.h"
#include "app/work_area_contacts.h"
#include "contacts/contact_changes.h"
#include "contacts/contact_save.h"
#include "runtime/core/fault.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/record_change_lock.h"
#include "ui/dialogs/yes_no_buttons.h"
#include "ui/memo/memo_pad.h"
#include "ui/windows/popup_window.h"
#include "ui/windows/wait_notice.h"

namespace hal {

namespace {

// What differs between an add and an update.
struct EntryKind {
  SaveTarget target;
  std::string_view save_question;
  std::string_view memo_question;
};

constexpr EntryKind kAdd{SaveTarget::kNewRecord, kAddQuestion, kAddMemoQuestion};
constexpr EntryKind kUpdate{SaveTarget::kCurrentRecord, kUpdateQuestion, kUpdateMemoQuestion};

// The colour of the record screen's small boxes, private to the program.
std::string BoxColor(Runtime& rt) {
  const Value* color = rt.memvars().Find("XCOLOR");
  return color != nullptr && color->is_text() ? color->text() : std::string("W+/R");
}

bool IsBlank(Runtime& rt, std::string_view variable) {
  const Value* value = rt.memvars().Find(variable);
  return value == nullptr || value->IsEmpty();
}

// A contact needs a name or a company.
bool HasNameOrCompany(Runtime& rt) {
  return !IsBlank(rt, "MLAST") || !IsBlank(rt, "MFIRST") || !IsBlank(rt, "MCOMPANY");
}

// Whether the update may write over the record: yes when it is as the form
// read it (`seen`), else when the user, shown what changed, says so. The
// form then takes what it was shown as read, so the next save asks again
// only about newer changes.
bool MayOverwrite(Runtime& rt, ContactSnapshot* seen) {
  WorkArea& area = rt.work_areas().current();
  if (seen->empty() || area.eof()) return true;
  ContactSnapshot now = ReadContactSnapshot(area);
  const std::vector<std::string> changes = DescribeContactChanges(*seen, now);
  if (changes.empty()) return true;
  *seen = std::move(now);
  return ConfirmOverwrite(rt, changes);
}

// Runs the form until it is abandoned or saved; true when saved. `seen` is
// the record as an update's form read it (empty for an add).
bool EditAndSave(Runtime& rt, const EntryKind& kind, ContactSnapshot* seen) {
  for (;;) {
    const bool read = ReadEntryFields(rt);
    if (!read || rt.console().keyboard().last_key() == key::kEsc || !HasNameOrCompany(rt)) return false;
    if (!ui::AskWithButtons(rt, kind.save_question)) continue;
    if (!MayOverwrite(rt, seen)) continue;
    bool saved = false;
    std::string failure;
    {
      ui::WaitNotice notice(rt);
      ui::WaitOptions options;
      options.message = kSavingNotice;
      notice.On(options);
      try {
        saved = SaveEditBuffer(rt, rt.work_areas().current(), kind.target);
      } catch (const RuntimeFault& fault) {
        // A disk that refused the write, or damage found while writing: the
        // table is as it was and the form keeps what was typed.
        failure = fault.description();
      }
      notice.Off();
    }
    if (!failure.empty()) {
      const bool damaged = !rt.work_areas().current().damage().empty();
      ShowDataMessage(rt, failure + ".", damaged ? kReadOnlyConsequence : kNotSavedConsequence, damaged);
      continue;
    }
    if (saved) {
      const std::string notice = rt.work_areas().current().indexes().TakeWriteNotice();
      if (!notice.empty()) ShowDataMessage(rt, notice, "", false);
      return true;
    }
    ui::ShowMessage(rt, {kSaveRefused});
  }
}

void OfferMemo(Runtime& rt, const EntryKind& kind) {
  ui::AskWithButtonsOptions question;
  question.top = 8;
  if (!ui::AskWithButtons(rt, kind.memo_question, question)) return;
  ui::EditMemoOptions memo;
  memo.window = ui::MemoPadWindow{5, 5, 15, 75};
  memo.edit = true;
  memo.line_length = 65;
  ui::EditMemo(rt, "COMMENTS", memo);
}

void RunEntry(Runtime& rt, const EntryKind& kind) {
  // Nothing typed into a table that cannot take it.
  if (ReportTableDamage(rt, rt.work_areas().current_number())) return;
  Console& console = rt.console();
  WorkArea& area = rt.work_areas().current();
  // An update holds the record's lock from the moment its form opens, and
  // reads the record again under it: the form starts from what the table
  // holds, not from what the screen showed before the lock. A record that
  // another user holds is not opened at all.
  std::optional<ui::RecordChangeLock> lock;
  ContactSnapshot seen;
  if (kind.target == SaveTarget::kCurrentRecord) {
    lock.emplace(rt, area);
    if (!lock->held()) return;
    if (area.used() && !area.eof()) {
      seen = ReadContactSnapshot(area);
      LoadEditBuffer(rt, WorkAreaContacts(area));
    }
  }
  const std::string box = ui::OpenPopup(rt, 20, 20, 23, 60, BoxColor(rt));
  console.Say(21, 27, kEntryHint);
  console.Say(22, 23, kEntryKeys);
  if (kind.target == SaveTarget::kNewRecord) {
    BlankEntryFields(rt);
    console.Say(18, 20, std::string(13, ' '));
  }
  if (EditAndSave(rt, kind, &seen)) {
    OfferMemo(rt, kind);
    if (kind.target == SaveTarget::kNewRecord) {
      const Value* count = rt.memvars().Find("MNUMREC");
      const double before = count != nullptr && count->is_number() ? count->number() : 0;
      rt.memvars().Assign("MNUMREC", Value::Number(before + 1));
      // Saved with its memo: other users may change the new contact now.
      if (area.used() && !area.eof()) area.changes().UnlockRecord(area.recno());
    }
  }
  ui::ClosePopup(rt, box);
}

}  // namespace

void AddContact(Runtime& rt) { RunEntry(rt, kAdd); }

void UpdateContact(Runtime& rt) {
  const WorkArea& area = rt.work_areas().current();
  if (!area.used() || area.eof()) {
    ui::ShowMessage(rt, {kNoRecordToUpdate});
    return;
  }
  RunEntry(rt, kUpdate);
}

}  // namespace hal
