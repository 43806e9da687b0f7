/*
 * Prints the current contact or one of its memo fields, to a printer or a text file. The questions
 * of what and where come first, in a loop; then the content is gathered into lines, and only then
 * does the print run start. Shared variables such as FLDSX and DE_MEMOS describe the content, and
 * small helpers read them, falling back to a default when one is missing or of another type.
 */
#include "app/hardcopy.h"

#include <string>
#include <vector>

#include "app/contact_cursor.h"
#include "app/hardcopy_pages.h"
#include "print/port_chooser.h"
#include "print/print_run.h"
#include "runtime/core/ascii_text.h"
#include "runtime/lang/field_access.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/popup_form.h"
#include "ui/dialogs/replace_question.h"
#include "ui/dialogs/vertical_menu.h"

namespace hal {

namespace {

constexpr size_t kFileNameWidth = 12;

// Null when the name is unknown or holds no array. The pointer leads into the variable's own
// value, so it must not be kept past a change to that variable.
const ArrayValue* ArrayVariable(Runtime& rt, std::string_view name) {
  const Value* v = rt.memvars().Find(name);
  return v != nullptr && v->is_array() ? &v->array() : nullptr;
}

// The cast cuts off a fraction: 15.7 gives 15.
int NumberVariable(Runtime& rt, std::string_view name, int fallback) {
  const Value* v = rt.memvars().Find(name);
  return v != nullptr && v->is_number() ? static_cast<int>(v->number()) : fallback;
}

// Counts from 1. A null array, index 0, an index past the end and an element that is not text all
// give an empty text, so callers need no checks of their own.
std::string TextAt(const ArrayValue* array, size_t i) {
  if (array == nullptr || i < 1 || i > array->size() || !array->at(i).is_text()) return "";
  return array->at(i).text();
}

// The DB_SIZE fields of the current record as FLDSX, DESX, TYPX and DE_PICS
// describe them.
std::vector<HardcopyField> CurrentFields(Runtime& rt) {
  const ArrayValue* names = ArrayVariable(rt, "FLDSX");
  const ArrayValue* labels = ArrayVariable(rt, "DESX");
  const ArrayValue* types = ArrayVariable(rt, "TYPX");
  const ArrayValue* pictures = ArrayVariable(rt, "DE_PICS");
  // DB_SIZE decides the count, and the length of FLDSX stands in when it is missing. With DB_SIZE
  // 30 and arrays of 28 elements, TextAt gives empty texts for the last two.
  const int count = NumberVariable(rt, "DB_SIZE", names != nullptr ? static_cast<int>(names->size()) : 0);
  std::vector<HardcopyField> fields;
  FieldAccess* access = rt.field_access();
  for (int i = 1; i <= count; ++i) {
    // The value starts out empty, so a name that cannot be resolved still gives a field with its
    // label.
    HardcopyField field{TextAt(labels, i), AsciiUpper(TextAt(types, i)), TextAt(pictures, i), Value::Chars("")};
    FieldBinding binding;
    if (access != nullptr && access->ResolveField("", TrimBlanks(TextAt(names, i)), &binding)) {
      access->ReadField(binding, &field.value);
    }
    fields.push_back(std::move(field));
  }
  return fields;
}

// The memo field to print: the only one, or the user's pick among several;
// "" on Esc.
std::string ChooseMemoField(Runtime& rt) {
  const ArrayValue* memos = ArrayVariable(rt, "DE_MEMOS");
  size_t filled = 0;
  if (memos != nullptr) {
    // Only text elements count, so slots of another type do not bring up the pick list.
    for (const Value& v : memos->elements()) filled += v.is_text() ? 1 : 0;
  }
  // Element 1 is taken without asking; a missing array or a blank element gives COMMENTS.
  if (filled <= 1) return TrimBlanks(TextAt(memos, 1)).empty() ? "COMMENTS" : std::string(TrimBlanks(TextAt(memos, 1)));
  ui::PickFromArrayOptions options;
  options.title = "Memo field to print";
  const int choice = ui::PickFromArray(rt, Value::Chars("DE_MEMOS"), 8, 27, 15, 54, options);
  // The pick is a position counted from 1, which TextAt takes as it is.
  return choice > 0 ? std::string(TrimBlanks(TextAt(memos, static_cast<size_t>(choice)))) : "";
}

std::string MemoText(Runtime& rt, const ContactCursor& contacts, const std::string& field) {
  // COMMENTS, in either letter case, comes from the cursor. Other names go through the field
  // access, where an unresolved name or a value that is not text gives an empty text, which the
  // caller reports as an empty memo.
  if (AsciiUpper(field) == "COMMENTS") return contacts.Comments();
  FieldAccess* access = rt.field_access();
  FieldBinding binding;
  Value memo;
  if (access == nullptr || !access->ResolveField("", field, &binding)) return "";
  access->ReadField(binding, &memo);
  return memo.is_text() ? memo.text() : "";
}

enum class Where { kCancelled, kAgain, kChosen };

// Asks where the hardcopy goes and fills `target`; kAgain when the user
// declined to replace a file (the first question comes back).
Where ChooseTarget(Runtime& rt, PrintTarget* target) {
  const std::vector<std::string> places = {"Printer           ", "Text File"};
  const int where = ui::VerticalMenu(rt, "Send hardcopy to:", places);
  if (where == 0) return Where::kCancelled;
  if (where == 1) {
    // No port means the user backed out, which ends the hardcopy instead of asking again.
    if (ChoosePrinterPort(rt).empty()) return Where::kCancelled;
    // An empty file name stands for the printer.
    target->file.clear();
    return Where::kChosen;
  }
  // The blanks set the typing width: CONTACTS.TXT, with 12 characters, just fits.
  Value name = Value::Chars(std::string(kFileNameWidth, ' '));
  const ui::PopupFormField field{"File to send output to ", name, "@N"};
  ui::RunPopupForm(rt, false, std::span(&field, 1));
  const std::string typed(TrimBlanks(name.text()));
  if (typed.empty()) return Where::kCancelled;
  const std::string question = "File " + name.text() + " exists, and will be overwritten. Continue ?";
  // An answer other than kWrite leads back to the first question, and the target's file name is
  // set only after consent.
  if (ui::AskReplaceFile(rt, typed, ui::ReplaceQuestion{question, {}}) != ui::ReplaceAnswer::kWrite)
    return Where::kAgain;
  target->file = typed;
  return Where::kChosen;
}

}  // namespace

void PrintHardcopy(Runtime& rt, const ContactCursor& contacts) {
  const bool has_memos = NumberVariable(rt, "NBRMEMOS", 0) > 0;
  PrintTarget target;
  bool memo = false;
  while (true) {
    // Reset in each round, since the user may choose differently after declining to replace a
    // file.
    memo = false;
    if (has_memos) {
      const std::vector<std::string> what = {"Current record   ", "Attached Memo field "};
      const int choice = ui::VerticalMenu(rt, "Hardcopy of:", what);
      if (choice == 0) return;
      memo = choice == 2;
    }
    const Where where = ChooseTarget(rt, &target);
    if (where == Where::kCancelled) return;
    if (where == Where::kChosen) break;
  }

  if (!memo) {
    const int label_width = NumberVariable(rt, "DESC_LEN", 15);
    // The field values are read into lines before the print run starts.
    const std::vector<std::string> lines = RecordHardcopyLines(CurrentFields(rt), label_width);
    RunPrint(rt, target, [&](PrintJob& job) { PrintHardcopyPages(job, {}, lines); });
    return;
  }
  // Asked after the target is chosen; Esc here still ends without output, as the print run has not
  // started.
  const std::string field = ChooseMemoField(rt);
  if (field.empty()) return;
  const std::string text = MemoText(rt, contacts, field);
  const std::vector<std::string> lines = MemoHardcopyLines(text);
  // Found before the output is opened, so an existing file stays as it was.
  if (lines.empty()) {
    ui::ShowMessage(rt, {"This memo field is empty"});
    return;
  }
  // Memo pages carry the contact's name and account number as a heading; the record hardcopy
  // passes an empty one.
  const std::vector<std::string> heading =
      MemoHeadingLines(contacts.Text("FIRST"), contacts.Text("LAST"), contacts.Text("ACCT"));
  RunPrint(rt, target, [&](PrintJob& job) { PrintHardcopyPages(job, heading, lines); });
}

}  // namespace hal
