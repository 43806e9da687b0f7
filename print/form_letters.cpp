/*
 * Runs the form letter screen: a menu for choosing, writing, editing, deleting and printing letter
 * templates over the table open in the current work area. RunFormLetters prepares the screen,
 * opens the template table in a free work area and hands both areas to FormLetterUtility, whose
 * menu loop runs until the user quits. The menu actions share one LetterSettings, which carries
 * the current form, width, output and filter to the printing. The current form is remembered by
 * its description and looked up again before use, since records can move or vanish. On the way out
 * the template table is closed and the data area selected again.
 */
#include "print/form_letters.h"

#include <algorithm>
#include <string>
#include <vector>

#include "find/query_builder.h"
#include "print/letter_editor.h"
#include "print/letter_run.h"
#include "print/letter_settings.h"
#include "print/port_chooser.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/core/file_names.h"
#include "runtime/core/scope_guard.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/output/file_ops.h"
#include "runtime/output/user_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/screen/screen_state_guard.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/popup_form.h"
#include "ui/dialogs/prompt_menu.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/vertical_menu.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/memo/file_pick_list.h"
#include "ui/records/build_table.h"
#include "ui/records/record_purge.h"
#include "ui/records/record_tagging.h"
#include "ui/video/framed_box.h"
#include "ui/windows/please_wait.h"

namespace hal {

namespace {

// Size of the TAG array, both for the empty one made at the start and for the one made at each new
// tagging.
constexpr int kTagCapacity = 100;

// Keys the utility takes over while it runs, and gives back on leaving.
class HotKeysAside {
 public:
  // Only keys that have a handler are saved; the others are simply left without one at the end.
  explicit HotKeysAside(Keyboard& keyboard) : keyboard_(keyboard) {
    for (int k : kKeys) {
      if (keyboard.HasHotKey(k)) saved_.push_back({k, keyboard.HotKey(k)});
      keyboard.RemoveHotKey(k);
    }
  }
  // The keys are cleared before the saved handlers return, so a handler set while the utility ran
  // does not outlive it on a key that had none before.
  ~HotKeysAside() {
    for (int k : kKeys) keyboard_.RemoveHotKey(k);
    for (const auto& [k, handler] : saved_) keyboard_.SetHotKey(k, handler);
  }
  // A copy would put the handlers back a second time, at the end of its own life.
  HotKeysAside(const HotKeysAside&) = delete;
  HotKeysAside& operator=(const HotKeysAside&) = delete;

 private:
  static constexpr int kKeys[] = {key::kF1, key::kF2, key::kF10};
  Keyboard& keyboard_;
  std::vector<std::pair<int, HotKeyHandler>> saved_;
};

// The menu loop and its actions. Both work areas are held by reference and must stay open while
// Run is active. Actions that need a certain area selected switch to it for their own duration,
// and the data area is the selected one between them.
class FormLetterUtility {
 public:
  FormLetterUtility(Runtime& rt, WorkArea& data, WorkArea& forms, std::vector<LetterField> fields, const Value& names,
                    const Value& descriptions, const Value& types)
      : rt_(rt),
        data_(data),
        forms_(forms),
        fields_(std::move(fields)),
        names_(names),
        descriptions_(descriptions),
        types_(types) {}

  void Run() {
    for (;;) {
      // The captions and prompts are built anew each round, which is how a changed setting gets
      // onto the screen.
      ShowCaptions();
      const int choice = Menu();
      rt_.console().SetColor(ui::ToolkitColor(rt_, ui::kPopupColor).value_or(""));
      // The case numbers follow the order of the AddPrompt calls in Menu, so a prompt added or
      // moved there shifts them here. Quit, and whatever else the menu returns, ends the loop.
      switch (choice) {
        case 1: SelectForm(); break;
        case 2: CreateForm(); break;
        case 3: DeleteForms(); break;
        case 4: EditForm(); break;
        case 5: PrintLetters(); break;
        case 6: AskWidth(); break;
        case 7: settings_.to_file = !settings_.to_file; break;
        case 8: ChoosePrinterPort(rt_); break;
        case 9: ChooseFilter(); break;
        default: return;
      }
    }
  }

 private:
  // Blank counts as none: the name is reset to 50 blanks and not to an empty string.
  bool HasCurrentForm() const { return !TrimBlanks(settings_.current_form).empty(); }

  void ShowCaptions() {
    Console& console = rt_.console();
    console.SetColor(ui::ToolkitColor(rt_, ui::kPopupMenuColor).value_or(""));
    const Value* query = rt_.memvars().Find("QUERY_EXP");
    const bool active = query != nullptr && query->is_text() && !TrimBlanks(query->text()).empty();
    // Both captions are 14 characters long, so each covers the other completely.
    ui::SayOnScreen(console, 1, 65, active ? "[Query Active]" : "[No Query    ]");
    // A cleared name is 50 blanks, which wipes the previous description off the screen.
    ui::SayOnScreen(console, 21, 4, "CURRENT FORM ->" + settings_.current_form);
    ui::SayOnScreen(console, 22, 4, "DATAFILE     ->" + data_.alias());
    data_.GoTop();
  }

  int Menu() {
    char width[8];
    // Limiting the number to 0 to 999 keeps it at three characters, so it fits the buffer and the
    // prompt keeps its length: 65 shows as " 65".
    std::snprintf(width, sizeof width, "%3d", std::clamp(settings_.width, 0, 999));
    ui::AddPrompt(rt_, 2, 8, "Select form");
    ui::AddPrompt(rt_, 3, 8, "Create new Form");
    ui::AddPrompt(rt_, 4, 8, "Delete Forms");
    ui::AddPrompt(rt_, 5, 8, "Edit current form");
    ui::AddPrompt(rt_, 6, 8, "Print form letters");
    ui::AddPrompt(rt_, 7, 8, std::string("Width of Form :") + width);
    // FILE is padded to the seven characters of PRINTER, so switching leaves no letters behind.
    ui::AddPrompt(rt_, 8, 8, std::string("Output to :") + (settings_.to_file ? "FILE   " : "PRINTER"));
    ui::AddPrompt(rt_, 9, 8, "Assign Printer Port");
    ui::AddPrompt(rt_, 10, 8, "Filter :" + settings_.filter_caption);
    ui::AddPrompt(rt_, 12, 8, "Quit");
    return ui::RunPromptMenu(rt_, "FORMLETR");
  }

  // SFFL_PICK: the templates' descriptions in record order; the chosen
  // record number, 0 on Esc.
  int PickForm() {
    // Both lists are filled in step, so a position in one belongs to the same position in the
    // other. The walk leaves the template table past its last record, and callers have to move to
    // the record they want.
    std::vector<uint32_t> records;
    std::vector<std::string> texts;
    for (forms_.GoTop(); !forms_.eof(); forms_.Skip(1)) {
      records.push_back(forms_.recno());
      texts.push_back(forms_.GetField("DESCRIPT").text());
    }
    if (records.empty()) return 0;
    Value items = Value::NewArray(texts.size());
    // The toolkit array counts from 1 and the vectors from 0. A choice of 2 therefore leads to
    // `records[1]`, the record number of the second template.
    for (size_t k = 0; k < texts.size(); ++k) items.array().at(k + 1) = Value::Chars(texts[k]);
    const int chosen = ui::PickFromArray(rt_, items, 6, 10, 16, 65);
    return chosen >= 1 ? static_cast<int>(records[static_cast<size_t>(chosen) - 1]) : 0;
  }

  void SelectForm() {
    // PickForm moves the record pointer, so the old position is kept to return to when nothing is
    // chosen.
    const uint32_t before = forms_.recno();
    forms_.GoTop();
    if (forms_.eof()) {
      ui::ShowMessage(rt_, {"No forms on file"});
      return;
    }
    const int chosen = PickForm();
    forms_.Goto(chosen > 0 ? static_cast<uint32_t>(chosen) : before);
    settings_.current_form = forms_.eof() ? std::string(50, ' ') : forms_.GetField("DESCRIPT").text();
  }

  // The shell a new template starts from: another template's text or a
  // text file's first characters.
  std::string Shell() {
    // "No" is the first prompt, so a true answer means no. False can be Yes or Esc, and the last
    // key pressed tells them apart, which is why both questions below look at it.
    ui::AskQuestionOptions no_first;
    no_first.first_prompt = "No";
    no_first.second_prompt = "Yes";
    if (!ui::AskQuestion(rt_, "Use another form letter as a shell ?", no_first) &&
        rt_.console().keyboard().last_key() != key::kEsc) {
      const int chosen = PickForm();
      if (chosen > 0) forms_.Goto(static_cast<uint32_t>(chosen));
      return chosen > 0 ? forms_.GetField("MEMO_ORIG").text() : std::string();
    }
    if (ui::AskQuestion(rt_, "Import a text file as a shell ?", no_first) ||
        rt_.console().keyboard().last_key() == key::kEsc) {
      return "";
    }
    // Twelve blanks give room for a name such as LETTER01.TXT. The entry is read back from `name`
    // after the form closes.
    Value name = Value::Chars(std::string(12, ' '));
    const ui::PopupFormField field{"File to import (ENTER or *Wildcards for picklist - ESC to exit)", name, ""};
    if (!ui::RunPopupForm(rt_, true, std::span(&field, 1))) return "";
    std::string file(TrimBlanks(name.text()));
    // A blank entry stands for "*.*", and a name with an asterisk opens the pick list. An empty
    // result from the list means no file was picked, and the template starts blank.
    if (file.empty()) file = "*.*";
    if (file.find('*') != std::string::npos) file = ui::PickFile(rt_, file);
    if (file.empty()) return "";
    const std::optional<DirEntry> entry = StatFile(file);
    if (!entry) return "";
    const Value free_kb = EvaluateText(rt_, "MEMORY(0)");
    // MEMORY(0) counts in kilobytes, taken here as 1000 bytes each: with 200 free, a file of
    // 250000 bytes is refused before it is read.
    if (free_kb.is_number() && free_kb.number() * 1000 < static_cast<double>(entry->size)) {
      ui::ShowMessage(rt_, {"File is too big to import"});
      return "";
    }
    std::string text = ReadUserTextFile(file);
    if (text.size() > kImportLimit) {
      // The beginning of the text is kept. The number in the message is fixed text and has to
      // follow kImportLimit if that changes.
      text.resize(kImportLimit);
      ui::ShowMessage(rt_, {"Only the first 4000 characters of", "the file were imported"});
    }
    return text;
  }

  void CreateForm() {
    // The entry becomes the current form's name and is later compared with DESCRIPT character for
    // character, blanks included, so its length has to agree with what the table gives back.
    Value description = Value::Chars(std::string(50, ' '));
    for (;;) {
      const ui::PopupFormField field{"Enter a description for the form letter", description, "@!"};
      ui::RunPopupForm(rt_, true, std::span(&field, 1));
      if (!TrimBlanks(description.text()).empty()) break;
      // A blank description is not accepted: the user either gives up here or gets the entry form
      // again, so the code after the loop can count on a name.
      if (ui::AskQuestion(rt_, "You've left the name blank - abandon the process?")) return;
    }
    std::string text = Shell();
    // Nothing has been written up to this point, so leaving the editor without saving needs no
    // undoing.
    if (!EditLetterTemplate(rt_, &text, settings_.width, fields_)) return;
    // Description and text are handed over in one call with the new record, not added to an empty
    // one afterwards.
    if (!forms_.changes().AppendRecordWith({{"DESCRIPT", description}, {"MEMO_ORIG", Value::Memo(text)}})) {
      ui::ShowMessage(rt_, {"The form could not be saved"});
      return;
    }
    forms_.changes().Unlock();
    settings_.current_form = description.text();
  }

  void DeleteForms() {
    {
      // The purge is given no work area and acts on the selected one, so the template table is
      // selected for this block alone. Packing renumbers the records, which is why the check below
      // searches by description and not by record number.
      WorkAreas::ScopedSelect select(rt_.work_areas(), forms_.number());
      ui::PurgeOptions options;
      options.pack = true;
      options.pack_memo = true;
      ui::PurgeTaggedRecords(rt_, options);
    }
    // The current form is cleared when it is no longer on file.
    if (!HasCurrentForm()) return;
    for (forms_.GoTop(); !forms_.eof(); forms_.Skip(1)) {
      if (!forms_.cursor().deleted() && forms_.GetField("DESCRIPT").text() == settings_.current_form) return;
    }
    settings_.current_form = std::string(50, ' ');
  }

  // The current template, under the pointer of FORM; false when there is
  // none (none chosen, or deleted meanwhile).
  bool OnCurrentForm() {
    if (!HasCurrentForm()) return false;
    // The record under the pointer is tried first. If two templates share a description, the one
    // last worked on is kept; only when the pointer is elsewhere does the search take the first in
    // record order.
    if (!forms_.eof() && forms_.GetField("DESCRIPT").text() == settings_.current_form) return true;
    for (forms_.GoTop(); !forms_.eof(); forms_.Skip(1)) {
      if (forms_.GetField("DESCRIPT").text() == settings_.current_form) return true;
    }
    return false;
  }

  void EditForm() {
    if (!OnCurrentForm()) return;
    // `seen` keeps the text as it was before editing and `text` is the working copy. The
    // comparison under the lock needs the first, the saving the second.
    const uint32_t recno = forms_.recno();
    const std::string seen = forms_.GetField("MEMO_ORIG").text();
    std::string text = seen;
    if (!EditLetterTemplate(rt_, &text, settings_.width, fields_)) return;
    forms_.Goto(recno);
    // The lock has to come before the second reading. Without it another user could save between
    // the comparison and the Replace. Each way out after this point unlocks again.
    if (!forms_.changes().Lock()) {
      ui::ShowMessage(rt_, {"The form is in use by another user;", "the changes were not saved"});
      return;
    }
    // The form as it is now, under the lock: a change another user saved
    // while it was edited here is not overwritten.
    forms_.Goto(recno);
    if (forms_.cursor().deleted() || forms_.GetField("MEMO_ORIG").text() != seen) {
      forms_.changes().Unlock();
      ui::ShowMessage(rt_, {"Another user changed this form meanwhile;", "the changes were not saved"});
      return;
    }
    if (!forms_.changes().Replace("MEMO_ORIG", Value::Memo(text)))
      ui::ShowMessage(rt_, {"The form could not be saved"});
    forms_.changes().Unlock();
  }

  void PrintLetters() {
    if (!OnCurrentForm()) return;
    const std::string text = forms_.GetField("MEMO_ORIG").text();
    PrintFormLetters(rt_, data_, text, settings_);
    // The menu expects the data area to be selected, whichever one the printing leaves behind.
    rt_.work_areas().Select(data_.number());
  }

  void AskWidth() {
    for (;;) {
      // Each round starts from the stored width, so a refused 0 does not stay in the entry.
      // Leaving the form changes nothing.
      Value width = Value::Number(settings_.width);
      const ui::PopupFormField field{"Form width ", width, "999"};
      if (!ui::RunPopupForm(rt_, false, std::span(&field, 1))) return;
      if (width.number() >= 1) {
        settings_.width = static_cast<int>(width.number());
        // The left margin must stay below the width. Going to width 40 with a margin of 45 brings
        // the margin down to 39, and width 1 leaves a margin of 0.
        settings_.left_margin = std::min(settings_.left_margin, settings_.width - 1);
        return;
      }
      ui::ShowMessage(rt_, {"The form must be at least 1 wide"});
    }
  }

  void ChooseFilter() {
    // Choices 2 and 3 return from their own branches. Any other result, not only 1, ends at the
    // bottom and sets the condition back to all records.
    const std::string options[] = {"None - All records", "Query Matches", "Tagged Records"};
    const int choice = ui::VerticalMenu(rt_, "Filter type", options);
    if (choice == 2) {
      settings_.filter_caption = kQueryCaption;
      if (ui::AskQuestion(rt_, "Modify query now?")) {
        WorkAreas::ScopedSelect select(rt_.work_areas(), data_.number());
        BuildQuery(rt_, QueryBuilderArgs{names_, descriptions_, types_, "To Lister"});
      }
      // The query is read whether or not it was just modified, so an earlier one is taken over as
      // it stands. A blank query becomes ".t.", which lets every record through.
      const std::string query = CurrentQuery(rt_);
      settings_.condition = TrimBlanks(query).empty() ? ".t." : query;
      return;
    }
    if (choice == 3) {
      settings_.filter_caption = kTaggedCaption;
      settings_.condition = kTaggedCondition;
      if (ui::AskQuestion(rt_, "Tag records now?")) {
        // A new tagging starts from an empty array, which replaces the one in TAG. Answering no
        // keeps the earlier tags.
        Value tags = Value::NewArray(kTagCapacity);
        rt_.memvars().Assign("TAG", tags);
        WorkAreas::ScopedSelect select(rt_.work_areas(), data_.number());
        ui::TagRecords(rt_, tags, names_, descriptions_);
      }
      return;
    }
    settings_.filter_caption = kNoFilterCaption;
    settings_.condition = ".t.";
  }

  Runtime& rt_;
  WorkArea& data_;
  WorkArea& forms_;
  std::vector<LetterField> fields_;
  // The arrays as the caller passed them, kept beside `fields_` because the query and tagging
  // dialogs take them in this form.
  Value names_, descriptions_, types_;
  LetterSettings settings_;
};

std::vector<LetterField> FieldsFrom(const WorkArea& data, const Value& names, const Value& descriptions,
                                    const Value& types) {
  // Uses the caller's three arrays when all of them are arrays, else the structure of the table.
  // Arrays whose first name is not text give an empty list, without turning to the table.
  std::vector<LetterField> fields;
  if (names.is_array() && descriptions.is_array() && types.is_array()) {
    const size_t n = names.array().size();
    for (size_t k = 1; k <= n; ++k) {
      const Value& name = names.array().at(k);
      // The first element that is not text ends the list, so an array may be larger than the names
      // it holds.
      if (!name.is_text()) break;
      const Value* d = k <= descriptions.array().size() ? &descriptions.array().at(k) : nullptr;
      const Value* t = k <= types.array().size() ? &types.array().at(k) : nullptr;
      // A missing description falls back to the name and a missing type to "C". Names "last ",
      // "ZIP" with the single description "Last name" and no types give LAST / Last name / C and
      // ZIP / ZIP / C.
      fields.push_back({AsciiUpper(TrimBlanks(name.text())), d != nullptr && d->is_text() ? d->text() : name.text(),
                        t != nullptr && t->is_text() ? AsciiUpper(t->text()) : "C"});
    }
    return fields;
  }
  for (const DbfField& f : data.record().fields()) fields.push_back({f.name, f.name, std::string(1, f.type)});
  return fields;
}

// The frames and the title of the utility's screen.
void DrawScreen(Runtime& rt) {
  // The outer frame spans the whole 25 by 80 screen and is drawn first, because the other two lie
  // inside it.
  Console& console = rt.console();
  console.SetColor(ui::ToolkitColor(rt, ui::kNormalColor).value_or(""));
  ui::DrawFramedBox(console.screen(), 0, 0, 24, 79, console.colors().standard(), 0, 0, "");
  console.SetColor(ui::ToolkitColor(rt, ui::kPopupColor).value_or(""));
  ui::DrawFramedBox(console.screen(), 1, 4, 13, 35, console.colors().standard(), 0, 0, "");
  ui::DrawFramedBox(console.screen(), 20, 1, 23, 78, console.colors().standard(), 0, 0, "");
  ui::SayOnScreen(console, 1, 5, "[Form Letters Utility]");
}

}  // namespace

// Entry point, called with the data table in the current work area; without an open table it
// returns before anything is changed. Screen, colors and hot keys are put back by guards, so the
// early returns below restore them as well.
void RunFormLetters(Runtime& rt, const Value& names, const Value& descriptions, const Value& types) {
  WorkAreas& areas = rt.work_areas();
  // Held as a reference because the current area changes below, and this is the one to come back
  // to.
  WorkArea& data = areas.current();
  if (!data.used()) return;
  ui::StartToolkit(rt);
  Console& console = rt.console();
  ScreenStateGuard restore(rt, kScreenImage | kScreenColor);
  console.SetCursorOn(false);
  HotKeysAside keys(console.keyboard());

  const int free_area = areas.FreeArea();
  if (free_area == 0) {
    ui::ShowMessage(rt, {"No work area is free for the forms"});
    return;
  }
  areas.Select(free_area);
  WorkArea& forms = areas.current();
  // The table is made on first use, and has to exist before Use opens it.
  if (FindFileAnyCase(kFormTable).empty()) ui::CreateTableFromFieldList(rt, kFormTable, Value::Chars(kFormFields));
  WorkArea::UseOptions use;
  use.alias = kFormAlias;
  if (!forms.Use(kFormTable, use)) {
    areas.Select(data.number());
    ui::ShowMessage(rt, {"FORM.DBF is in use by another user"});
    return;
  }
  // From here on leaving the function, also through a fault, closes the templates and selects the
  // data area again. The Run call at the end does so on the normal way out, before the cursor is
  // switched on.
  ScopeGuard close_forms([&] {
    forms.Close();
    areas.Select(data.number());
  });
  areas.Select(data.number());
  console.SetCursorOn(true);
  std::vector<LetterField> fields;
  {
    ui::PleaseWait wait(rt);
    wait.On();
    fields = FieldsFrom(data, names, descriptions, types);
    wait.Off();
  }
  const Value* query = rt.memvars().Find("QUERY_EXP");
  // A text already in QUERY_EXP is kept, so an earlier query is still active. It is declared
  // public, ahead of the frame below, so it outlasts this function.
  if (query == nullptr || !query->is_text()) rt.memvars().DeclarePublic("QUERY_EXP") = Value::Chars("");
  MemvarStore::Frame frame(rt.memvars(), "FORMLETR");
  // TAG is private to the frame opened just above, so the tags end with this run. It must be
  // declared before the menu starts, as ChooseFilter only assigns to it.
  rt.memvars().DeclarePrivate("TAG") = Value::NewArray(kTagCapacity);
  DrawScreen(rt);
  FormLetterUtility(rt, data, forms, std::move(fields), names, descriptions, types).Run();
  close_forms.Run();
  console.SetCursorOn(true);
}

}  // namespace hal
