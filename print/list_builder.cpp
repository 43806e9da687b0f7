/*
 * Runs the list builder's menu over the current work area: the user gathers fields into a
 * selection and sends the resulting list to the printer, a text file or the screen. The picker,
 * the stored definitions and the output all share that one selection, and saving or output does
 * nothing while it is empty. An output passes through destination, record choice, settings and a
 * last confirmation before a print job is started. The entry function surrounds the session,
 * noting the record position, F10 binding, screen and colour and putting them back at the end.
 */
#include "print/list_builder.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "find/condition_fault_message.h"
#include "find/query_condition.h"
#include "find/saved_queries.h"
#include "print/list_columns.h"
#include "print/list_definitions.h"
#include "print/list_report.h"
#include "print/port_chooser.h"
#include "print/print_run.h"
#include "runtime/core/ascii_text.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/lang/number_format.h"
#include "runtime/lang/value_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "runtime/widgets/pick_list.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/popup_form.h"
#include "ui/dialogs/prompt_menu.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/replace_question.h"
#include "ui/dialogs/vertical_menu.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/input/hot_key_stuffers.h"
#include "ui/memo/view_text_file.h"
#include "ui/records/record_tagging.h"
#include "ui/video/frame_string.h"
#include "ui/windows/please_wait.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

constexpr int kCaptionTop = 19, kCaptionBottom = 22;
// Four rows of 70 characters show at most 280 characters of the captions; a longer list is cut on
// the screen only, not in the selection.
constexpr size_t kCaptionPiece = 70;
constexpr size_t kTagCapacity = 100;

// The values follow the order of the prompts in Run, counted from 1, so an item added or moved
// there must be added or moved here as well.
enum MenuItem { kPick = 1, kModify, kOutput, kSave, kRestore, kDeleteStored, kPort, kQuit };
// These match the first three prompts of OutputStep; its fourth, "Quit", falls outside the range
// and ends the step.
enum Destination { kPrinter = 1, kTextFile, kScreen };

std::string Color(Runtime& rt, std::string_view name) { return ui::ToolkitColor(rt, name).value_or(""); }

// Repeats `digit` once for each decimal digit of `n`: 1234 with '9' gives "9999", an entry picture
// just wide enough for that number.
std::string Digits(uint64_t n, char digit) { return std::string(std::to_string(n).size(), digit); }

// The temporary file the screen output is written to and shown from: a
// name of its own for each run, so that two users of one directory never
// write into each other's.
class ScreenFile {
 public:
  ScreenFile() {
    char name[] = "_ZERVO_XXXXXX.DED";
    // The 4 is the length of ".DED", which tells mkstemps that the six X stand before it. The call
    // creates the file as well as naming it, so the name is taken from this moment on; the
    // descriptor is closed because the report is written by name.
    const int fd = ::mkstemps(name, 4);
    if (fd >= 0) {
      ::close(fd);
      name_ = name;
    }
  }
  ~ScreenFile() {
    // An empty name means that no file was created, so there is nothing to remove.
    if (!name_.empty()) std::remove(name_.c_str());
  }
  ScreenFile(const ScreenFile&) = delete;
  ScreenFile& operator=(const ScreenFile&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

class ListBuilder {
 public:
  // Members are initialised in the order of their declaration, and the field list is built from
  // `area_`, so `area_` must stay declared before `fields_`. `args` is kept by reference and must
  // outlive the builder.
  ListBuilder(Runtime& rt, const ListerArgs& args)
      : rt_(rt),
        console_(rt.console()),
        area_(rt.work_areas().current()),
        args_(args),
        fields_(ListFieldsFor(rt, args.names, args.descriptions, area_)) {}

  void Run() {
    Draw();
    for (;;) {
      console_.SetColor(Color(rt_, ui::kPopupColor));
      // The query can change during an output, so its state is written anew on each turn of the
      // loop. Both texts have the same length, so one fully covers the other.
      console_.Say(2, 60, TrimBlanks(CurrentQuery(rt_)).empty() ? "[No Query    ]" : "[Query Active]");
      ShowCaptions("]\xC4\xC4");
      console_.SetColor(Color(rt_, ui::kPopupMenuColor));
      const char* items[] = {"Pick fields to list",
                             "Modify fields to list",
                             "Output list ",
                             "Save list definition to disk",
                             "Restore list definition from disk",
                             "Delete stored definitions",
                             "Choose Printer Port",
                             "Quit"};
      for (int i = 0; i < 8; ++i) ui::AddPrompt(rt_, 2 + i, 3, items[i]);
      // The port's item is the seventh, on row 8, and its text is 19 characters long; the note
      // starts right behind it.
      console_.Say(8, 3 + 19, "  (now " + PrinterPort() + ")");
      const int choice = ui::RunPromptMenu(rt_, "LISTER");
      console_.SetColor(Color(rt_, ui::kPopupColor));
      switch (choice) {
        case kPick:
          // Picking starts from an empty selection, while "Modify" opens the same picker on the
          // fields already chosen.
          selection_.Clear();
          Picker();
          break;
        case kModify: Picker(); break;
        case kOutput:
          if (!selection_.empty()) Output();
          break;
        case kSave:
          if (!selection_.empty()) SaveListDefinition(rt_, selection_);
          break;
        case kRestore: RestoreListDefinition(rt_, fields_, &selection_); break;
        case kDeleteStored: DeleteListDefinitions(rt_); break;
        case kPort:
          ChoosePrinterPort(rt_);
          Draw();
          break;
        // "Quit" and any result without a case above end the session.
        default: return;
      }
    }
  }

 private:
  std::string PrinterPort() {
    // The variable may be missing or hold something other than text; the menu then shows an empty
    // port.
    const Value* port = rt_.memvars().Find("_SUPERPRN");
    return port != nullptr && port->is_text() ? port->text() : std::string();
  }

  void Draw() {
    const std::string frame(ui::EffectiveFrame(ui::ToolkitColor(rt_, ui::kFrameCharacters).value_or("")));
    console_.SetColor(Color(rt_, ui::kNormalColor));
    console_.Box(0, 0, 24, 79, frame);
    console_.Say(9, 56, "HALDOR's");
    console_.Say(11, 50, "Name & Address System");
    console_.SetColor(Color(rt_, ui::kPopupColor));
    console_.Box(1, 1, 10, 40, frame);
    console_.Say(1, 5, kListerTitle);
    console_.Box(18, 1, 23, 78, frame);
    console_.Say(18, 2, "Current Fields to List:");
  }

  // SFLI_SHOWL, and the column count on row 23 closed by `tail`.
  void ShowCaptions(std::string_view tail) {
    // The rows are cleared first because a shorter list would otherwise leave the end of the
    // former one standing.
    console_.ClearRegion(kCaptionTop, 2, kCaptionBottom, 77);
    const std::string captions = selection_.DescList();
    for (int r = kCaptionTop; r <= kCaptionBottom; ++r) {
      // Row 19 starts at character 0, row 20 at 70, row 21 at 140. Rows past the end of the
      // captions stay blank.
      const size_t at = static_cast<size_t>(r - kCaptionTop) * kCaptionPiece;
      if (at < captions.size()) console_.Say(r, 3, captions.substr(at, kCaptionPiece));
    }
    const std::string color = console_.SetColor(Color(rt_, ui::kPopupMenuColor));
    console_.Say(23, 2,
                 "[ # of columns needed: " + FormatNumber(static_cast<double>(selection_.CharCount()), 10, 0) +
                     std::string(tail));
    console_.SetColorTo(color);
  }

  void Picker() {
    rt_.switches().exact = true;
    const std::string box = ui::OpenPopup(rt_, 1, 20, 17, 55, Color(rt_, ui::kPopupMenuColor));
    console_.Say(1, 22, "[Enter - Select/Deselect Fields]");
    console_.Say(17, 22, "[Press F10 when done           ]");
    Keyboard& keyboard = console_.keyboard();
    // The handler found here is put back when the picker ends. Until then F10 acts as Esc, which
    // ends the loop below through a result of 0 or less.
    const HotKeyHandler f10 = keyboard.HotKey(key::kF10);
    ui::BindKeyToEsc(rt_, key::kF10);
    std::vector<std::string> captions;
    for (const ListField& f : fields_) captions.push_back(f.caption);
    // The list is built again on each turn, so the last choice is remembered to bring the bar back
    // to the field just toggled.
    int last = 1;
    for (;;) {
      ShowCaptions("]\xC4\xC4\xC4");
      console_.SetColor(Color(rt_, ui::kPopupMenuColor));
      PickList list(rt_, 2, 21, 16, 49, captions);
      list.set_initial(last, last - 1);
      const int chosen = list.Run();
      if (chosen <= 0) break;
      last = chosen;
      // The list counts from 1 and the vector from 0. Choosing a field that is already selected
      // takes it out again.
      selection_.Toggle(fields_[static_cast<size_t>(chosen - 1)]);
    }
    if (f10) {
      keyboard.SetHotKey(key::kF10, f10);
    } else {
      keyboard.RemoveHotKey(key::kF10);
    }
    // The switch is off after picking, whatever it was before, so code that runs later must not
    // rely on its earlier setting.
    rt_.switches().exact = false;
    ui::ClosePopup(rt_, box);
    ShowCaptions("]\xC4\xC4");
  }

  // Gives one property of each field as a runtime array, in the order of `fields_`, so that the
  // arrays of names, captions and types match by position. `types` wins over `captions`; with
  // neither set the names are returned.
  Value FieldArray(bool captions, bool types) const {
    Value array = Value::NewArray(fields_.size());
    for (size_t i = 0; i < fields_.size(); ++i) {
      const ListField& f = fields_[i];
      // Runtime arrays count from 1, hence the shift.
      array.array().at(i + 1) = Value::Chars(types ? f.type : (captions ? f.caption : f.name));
    }
    return array;
  }

  void Output() {
    // Saving and restoring around the step covers each of its early returns, so none of them has
    // to tidy the screen itself.
    const std::string screen = console_.screen().Save(0, 0, 24, 79);
    OutputStep();
    console_.screen().Restore(0, 0, 24, 79, screen);
  }

  void OutputStep() {
    const std::string box = ui::OpenPopup(rt_, 10, 25, 17, 40, Color(rt_, ui::kPopupColor));
    console_.Say(10, 27, "[Send to: ]");
    const char* places[] = {"Printer", "Text File", "Screen", "Quit"};
    for (int i = 0; i < 4; ++i) ui::AddPrompt(rt_, 12 + i, 28, places[i]);
    const int where = ui::RunPromptMenu(rt_, "LISTER");
    ui::ClosePopup(rt_, box);
    if (where < kPrinter || where > kScreen) return;

    area_.GoTop();
    const std::string ways[] = {"All Records           ", "Query Matches      ", "Tagged Records         "};
    const int which = ui::VerticalMenu(rt_, "[Record Selection]", ways);
    std::unique_ptr<GuardedCondition> query;
    Value tags;
    if (which == 2) {
      const bool have = !TrimBlanks(CurrentQuery(rt_)).empty();
      // Without a query the builder opens at once; with one, the user is asked first and may keep
      // it as it is.
      if (!have || ui::AskQuestion(rt_, "Modify current Query ?")) {
        BuildQuery(rt_, {FieldArray(false, false), FieldArray(true, false), FieldArray(false, true), ""},
                   args_.query_hooks);
      }
      // Read again because the query builder may have changed it. If it is still blank, `query`
      // stays null and the report is given no condition.
      const std::string text = CurrentQuery(rt_);
      if (!TrimBlanks(text).empty()) {
        // The text may have been written for another table, so it is checked against this one
        // before it is used.
        if (!ConditionFitsTable(rt_, text)) {
          ui::ShowMessage(rt_, {kQueryDoesNotFit});
          return;
        }
        query = std::make_unique<GuardedCondition>(rt_, text);
      }
    } else if (which == 3) {
      // The tag array has a fixed size of 100 elements. It exists only for this choice, and its
      // being an array later tells the report to go by tags.
      tags = Value::NewArray(kTagCapacity);
      ui::TagRecords(rt_, tags, FieldArray(false, false), FieldArray(true, false));
    }

    ListSettings settings;
    // At least 78 columns: a selection needing 40 still gets 78, one needing 120 gets 120.
    settings.line_length = std::max<int>(static_cast<int>(selection_.CharCount()), 78);
    settings.max_records = area_.LastRec();
    if (!AskSettings(where, &settings)) return;
    if (!ui::AskQuestion(rt_, kPrintNowQuestion)) return;

    ListRecords records;
    // The report only borrows the query and the tags, so both locals must live until the job has
    // ended.
    records.query = query.get();
    records.tags = tags.is_array() ? &tags : nullptr;
    std::string fault;
    auto body = [&](PrintJob& job) {
      // The result is kept outside the job, so that the message can wait until printing is over.
      fault = WriteListReport(rt_, area_, job, selection_, settings, records, where == kPrinter);
    };
    if (where == kPrinter) {
      Print(PrintTarget{}, body);
    } else if (where == kTextFile) {
      std::optional<std::string> file = AskFileName();
      if (!file) return;
      Print(PrintTarget{*file}, body);
    } else {
      // The file is removed when this object goes out of scope, so the viewer has to run inside
      // this branch.
      ScreenFile temporary;
      if (temporary.name().empty()) {
        ui::ShowMessage(rt_, {"No temporary file could be made for the screen."});
        return;
      }
      // The text is shown only if the job started and the report met no fault; otherwise there is
      // nothing complete to view.
      if (Print(PrintTarget{temporary.name()}, body) != PrintOutcome::kNotStarted && fault.empty()) {
        ui::ViewTextFile(rt_, ui::ViewerWindow{1, 1, 23, 79}, temporary.name());
      }
    }
    if (!fault.empty()) {
      // A fault of the query has its own message, taken from the condition; any other is shown as
      // text, cut to 60 characters.
      if (query && query->failed()) {
        ShowConditionFault(rt_, *query);
      } else {
        ui::ShowMessage(rt_, {std::string(GuardedCondition::kFaultTitle), fault.substr(0, 60)});
      }
    }
  }

  PrintOutcome Print(const PrintTarget& target, const std::function<void(PrintJob&)>& body) {
    ui::PleaseWait wait(rt_);
    wait.On(kBuildingReport);
    // The job runs entirely between the two notices, so the waiting box is gone before the caller
    // shows a message or the viewer.
    const PrintOutcome outcome = RunPrint(rt_, target, body);
    wait.Off();
    return outcome;
  }

  // The settings form; false when it was left with Esc.
  bool AskSettings(int where, ListSettings* settings) {
    // Screen output keeps the defaults: the computed line length and as many records as the table
    // holds.
    if (where == kScreen) return true;
    Value length = Value::Number(settings->line_length);
    Value spacing = Value::Number(settings->spacing);
    Value records = Value::Number(static_cast<double>(settings->max_records));
    Value lines = Value::Number(settings->lines_page);
    // For a table of 250 records the picture is "999".
    const std::string record_picture = Digits(settings->max_records, '9');
    bool kept;
    if (where == kPrinter) {
      const ui::PopupFormField form[] = {{"Maximum line length to print: ", length, "999"},
                                         {"Spaces between columns (fields) ", spacing, "9"},
                                         {"Maximum records to print (default = ALL) ", records, record_picture},
                                         {"Lines per page to print ", lines, "99"}};
      kept = ui::RunPopupForm(rt_, false, form);
    } else {
      const ui::PopupFormField form[] = {{"Maximum line length: ", length, "999"},
                                         {"Spaces between columns (fields) ", spacing, "9"},
                                         {"Maximum records (default = ALL): ", records, record_picture}};
      kept = ui::RunPopupForm(rt_, false, form);
    }
    if (!kept) return false;
    // An entry that no longer holds a number falls back to the given default.
    auto number = [](const Value& v, double fallback) { return v.is_number() ? v.number() : fallback; };
    settings->line_length = static_cast<int>(number(length, 78));
    settings->spacing = static_cast<int>(number(spacing, 1));
    settings->max_records = static_cast<uint64_t>(std::max(0.0, number(records, 0)));
    // A page has at least 5 lines, however small the number entered.
    settings->lines_page = std::max(5, static_cast<int>(number(lines, 60)));
    return true;
  }

  // The text file's name, ".TXT" added when it has no ".", after the
  // replace question; absent when blank or declined.
  std::optional<std::string> AskFileName() {
    Value name = Value::Chars(std::string(12, ' '));
    ui::PopupFormField field{"File name to write to: ", name, "@!"};
    if (!ui::RunPopupForm(rt_, false, std::span<const ui::PopupFormField>(&field, 1))) return std::nullopt;
    std::string file = AsciiUpper(TrimBlanks(TextOrEmpty(name)));
    if (file.empty()) return std::nullopt;
    // "LIST" becomes "LIST.TXT", while "LIST." already has its dot and stays as typed.
    if (file.find('.') == std::string::npos) {
      file += ".TXT";
      ui::ShowMessage(rt_, {"File will be sent to disk as " + file});
    }
    // Asked after the extension is added, so the question concerns the file that will really be
    // written.
    if (ui::AskReplaceFile(rt_, file) != ui::ReplaceAnswer::kWrite) return std::nullopt;
    return file;
  }

  Runtime& rt_;
  Console& console_;
  WorkArea& area_;
  const ListerArgs& args_;
  std::vector<ListField> fields_;
  ListSelection selection_;
};

}  // namespace

std::string RunLister(Runtime& rt, const ListerArgs& args) {
  ui::StartToolkit(rt);
  // The query variable is created here if it is missing, before the LISTER frame is opened, so
  // that the session and the returned value have one to read.
  if (rt.memvars().Find(kQueryVariable) == nullptr) SetCurrentQuery(rt, "");
  WorkArea& area = rt.work_areas().current();
  // Without an open table there are no fields to list; the function returns before the screen or
  // the keys are touched.
  if (!area.used()) return CurrentQuery(rt);
  Console& console = rt.console();
  const std::string screen = console.screen().Save(0, 0, 24, 79);
  const std::string color = console.SetColor("");
  // An output moves through the table, so the record the caller stood on is noted here.
  const uint32_t recno = area.recno();
  const HotKeyHandler f10 = console.keyboard().HotKey(key::kF10);
  {
    // The inner block ends the builder first and then the frame, before the caller's state is put
    // back.
    MemvarStore::Frame frame(rt.memvars(), "LISTER");
    ListBuilder(rt, args).Run();
  }
  area.Goto(recno);
  rt.switches().exact = false;
  // An empty handler means F10 was unbound on entry, so the key is freed instead of being given an
  // empty binding.
  if (f10) {
    console.keyboard().SetHotKey(key::kF10, f10);
  } else {
    console.keyboard().RemoveHotKey(key::kF10);
  }
  console.screen().Restore(0, 0, 24, 79, screen);
  console.SetColorTo(color);
  // Read at the end, so the caller receives the query as the session left it.
  return CurrentQuery(rt);
}

}  // namespace hal
