#include "print/label_designer.h"

#include <cstring>
#include <string>
#include <vector>

#include "find/query_builder.h"
#include "print/label_designer_state.h"
#include "print/label_file.h"
#include "print/label_printing.h"
#include "print/port_chooser.h"
#include "print/print_run.h"
#include "runtime/core/ascii_text.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/function_registry.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/output/file_ops.h"
#include "runtime/output/printer.h"
#include "runtime/output/printer_ports.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/array_pick.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/prompt_menu.h"
#include "ui/dialogs/question_box.h"
#include "ui/dialogs/upper_text_prompt.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/input/hot_key_stuffers.h"
#include "ui/records/record_tagging.h"

namespace hal {

namespace {

// The values follow the order of the prompts in MainMenu, from 1, so the two lists must be changed
// together. kDimensions to kGenerate must stay next to each other, because RunLabelDesigner tests
// them as a range.
enum Item {
  kOpen = 1,
  kNew,
  kErase,
  kDimensions,
  kContents,
  kTestPattern,
  kGenerate,
  kSetPort,
  kQuit,
  kTag,
  kQuery,
  kLaserInfo,
};

// Number of elements the TAGGED array is made with.
constexpr size_t kTagCapacity = 100;

// Stops at the first unset or nil element, so NAME, CITY, nil, ZIP gives two names. An element of
// another type becomes an empty string instead of being skipped, which keeps parallel arrays in
// step.
std::vector<std::string> TextElements(const Value& array) {
  std::vector<std::string> out;
  if (!array.is_array()) return out;
  for (const Value& v : array.array().elements()) {
    if (v.is_unset() || v.is_nil()) break;
    out.push_back(v.is_text() ? v.text() : "");
  }
  return out;
}

// Goes the other way from TextElements, for callees that take a Value; its positions count from 1.
Value ArrayOf(const std::vector<std::string>& texts) {
  Value array = Value::NewArray(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) array.array().at(i + 1) = Value::Chars(texts[i]);
  return array;
}

// Leaves the colour in force when the named setting is absent.
void SetColorVariable(Runtime& rt, std::string_view name) {
  if (std::optional<std::string> color = ui::ToolkitColor(rt, name)) rt.console().SetColor(*color);
}

std::string FrameString(Runtime& rt) {
  const Value* frame = rt.memvars().Find(ui::kFrameCharacters);
  return frame != nullptr && frame->is_text() ? frame->text() : "";
}

std::string DefaultPrinterPort(Runtime& rt) {
  const Value* port = rt.memvars().Find("_SUPERPRN");
  return port != nullptr && port->is_text() ? port->text() : "";
}

// Trimmed, so that a query of blanks counts as no query in ShowStatus.
std::string QueryText(Runtime& rt) {
  const Value* query = rt.memvars().Find("QUERY_EXP");
  return query != nullptr && query->is_text() ? std::string(TrimBlanks(query->text())) : "";
}

// SFLB_DRAW.
void DrawBackground(Runtime& rt) {
  Console& console = rt.console();
  SetColorVariable(rt, ui::kNormalColor);
  console.Box(0, 0, 24, 79, FrameString(rt));
  SetColorVariable(rt, ui::kPopupMenuColor);
  console.Box(1, 1, 16, 40, FrameString(rt));
  ui::SayOnScreen(console, 9, 56, "HALDOR's");
  ui::SayOnScreen(console, 11, 50, "Name & Address System");
  console.Box(18, 1, 23, 78, FrameString(rt));
  ui::SayOnScreen(console, 1, 5, "[Labels/Rolodex]");
  ui::SayOnScreen(console, 18, 2, "[Label File:]");
}

void ShowStatus(Runtime& rt, const LabelDesignerState& state) {
  Console& console = rt.console();
  SetColorVariable(rt, ui::kPopupMenuColor);
  ui::SayOnScreen(console, 2, 60, QueryText(rt).empty() ? "[No Query    ]" : "[Query Active]");
  ui::SayOnScreen(console, 19, 2, "Label file in use  : [" + state.current_file + "]" + std::string(25, ' '));
  ui::SayOnScreen(console, 20, 2, "Dbf file in use    : [" + rt.work_areas().current().alias() + "]");
  ui::SayOnScreen(console, 21, 2, "Default Printer    : [" + DefaultPrinterPort(rt) + "]" + std::string(5, ' '));
}

int MainMenu(Runtime& rt) {
  struct Prompt {
    int row;
    const char* text;
  };
  static constexpr Prompt kPrompts[] = {
      {2, "Open Label File"},          {3, "New Label File"},         {4, "Erase Label File"},
      {5, "Dimensions of Label File"}, {6, "Contents of Label File"}, {7, "Print Test Pattern"},
      {8, "Generate Mailing Labels"},  {9, "Set Printer Port"},       {10, "Quit"},
      {12, "Tag Records to Print"},    {13, "Build or Modify Query"}, {15, "Info on using Laser Printers *"},
  };
  // The order in this table, not the row, matches the Item values: Quit is on row 10 but ninth in
  // the table, as kQuit is 9.
  for (const Prompt& p : kPrompts) ui::AddPrompt(rt, p.row, 3, p.text);
  return ui::RunPromptMenu(rt, "CLABEL");
}

// The label files of the current directory in directory order; "" after a
// message when there are none, or when the pick list is left.
std::string PickLabelFile(Runtime& rt, int left, int right, std::string_view title) {
  std::vector<std::string> names;
  for (const DirEntry& entry : ListFiles("*.lbl")) names.push_back(entry.name);
  if (names.empty()) {
    ui::ShowMessage(rt, {"No label files (.LBL) found in this directory."});
    return "";
  }
  ui::PickFromArrayOptions options;
  options.title = title;
  const int choice = ui::PickFromArray(rt, ArrayOf(names), 5, left, 10, right, options);
  // The choice counts from 1 and the vector from 0; 0 means the list was left.
  return choice > 0 ? names[static_cast<size_t>(choice) - 1] : "";
}

void OpenLabelFile(Runtime& rt, LabelDesignerState& state) {
  const std::string name = PickLabelFile(rt, 40, 55, "Label Files");
  if (name.empty()) return;
  // Reads into a copy, so a file that cannot be read or does not fit the table leaves the
  // definition in use untouched. The definition and the file name change together at the end.
  LabelDefinition loaded = state.def;
  int error = 0;
  const LabelFileResult result = ReadLabelFile(name, &loaded, &error);
  if (result != LabelFileResult::kOk) {
    ui::ShowMessage(rt, {LabelFileMessage(result, name, error)});
    return;
  }
  // A layout may name fields the open table lacks, so it is checked before it replaces the current
  // one.
  if (!LabelMatchesTable(rt, loaded)) {
    ui::ShowMessage(rt, {"That label file doesn't match this Database"});
    return;
  }
  state.def = loaded;
  state.current_file = name;
}

void NewLabelFile(Runtime& rt, LabelDesignerState& state) {
  const std::string stem = ui::AskUpperText(rt, false, "Name of label file:", 8);
  // An empty name ends the command before anything is changed.
  if (stem.empty()) return;
  const std::string name = stem + ".lbl";
  const bool exists = FileExists(name);
  if (exists && !ui::AskQuestion(rt, "Replace existing label file?")) return;
  // The defaults of LabelDefinition: 5 lines of 35 characters, one label across, with blank
  // contents.
  LabelDefinition fresh;
  // A new name is written to disk at once, and only when that works does the state change; after a
  // failure the earlier definition and file stay in use.
  if (!exists) {
    int error = 0;
    const LabelFileResult result = CreateLabelFile(name, fresh, &error);
    if (result != LabelFileResult::kOk) {
      ui::ShowMessage(rt, {LabelFileMessage(result, name, error)});
      return;
    }
  }
  // An existing file is rewritten only when the user saves.
  state.def = fresh;
  state.current_file = exists ? TypedFileName(name) : name;
}

void EraseLabelFile(Runtime& rt, LabelDesignerState& state) {
  const std::string name = PickLabelFile(rt, 5, 30, "Label File to Erase:");
  if (name.empty()) return;
  if (!ui::AskQuestion(rt, "Erase :" + name + "?")) return;
  // The result is 0 or a system error number, which strerror turns into text. After a failure the
  // state is left alone.
  const int error = EraseFile(name);
  if (error != 0) {
    ui::ShowMessage(rt, {name + ": " + std::strerror(error)});
    return;
  }
  // The definition stays on screen, but no longer as a file in use.
  if (AsciiUpper(name) == AsciiUpper(state.current_file)) state.current_file.clear();
}

void LaserAdvice(Runtime& rt) {
  // The blank after \xAB ends the hex escape; a digit or a letter from A to F in its place would
  // be read as part of it.
  ui::ShowMessage(rt, {"  If you are using an HP Laser Printer or equivalent",
                       "you should use Laser Labels (from Avery and others)",
                       "and NOT regular Copy Machine labels. Laser labels have",
                       "a \xAB inch space at the top and bottom of the sheet to ",
                       "allow for the HP margins. If you are using regular Copy",
                       "Machine labels (not recommended), try the Single Sheet ", "options."});
}

// The field arrays: the caller's, or made from the open table.
void TakeFields(Runtime& rt, LabelDesignerState& state, const Value& names, const Value& descriptions,
                const Value& types) {
  if (names.is_array() && descriptions.is_array() && types.is_array()) {
    state.field_names = TextElements(names);
    state.field_descriptions = TextElements(descriptions);
    state.field_types = TextElements(types);
  } else {
    for (const DbfField& field : rt.work_areas().current().record().fields()) {
      state.field_names.push_back(field.name);
      state.field_descriptions.push_back(field.name);
      state.field_types.push_back(std::string(1, field.type));
    }
  }
  state.field_names_array = ArrayOf(state.field_names);
}

}  // namespace

// A failure is shown to the user but not reported to the caller, and the definition in memory
// keeps its changes.
void SaveLabelDefinition(Runtime& rt, const LabelDesignerState& state) {
  int error = 0;
  const LabelFileResult result = SaveLabelFile(state.current_file, state.def, &error);
  if (result != LabelFileResult::kOk) {
    ui::ShowMessage(rt, {"Label file not saved:", LabelFileMessage(result, state.current_file, error)});
  }
}

void RunLabelDesigner(Runtime& rt, const Value& fields, const Value& descriptions, const Value& types) {
  ui::StartToolkit(rt);
  if (rt.functions().Find("SFLB_PARSE") == nullptr) RegisterLabelFunctions(rt.functions());
  MemvarStore::Frame frame(rt.memvars(), "CLABEL");
  LabelDesignerState state;
  TakeFields(rt, state, fields, descriptions, types);
  Keyboard& keyboard = rt.console().keyboard();
  ui::BindKeyToCtrlW(rt, key::kF10);
  // The tag list is named by the condition of a tagged run.
  Value& tagged = rt.memvars().DeclarePrivate("TAGGED");
  tagged = Value::NewArray(kTagCapacity);

  Console& console = rt.console();
  const std::string screen = console.screen().Save(0, 0, 24, 79);
  const std::string color = console.SetColor("");
  DrawBackground(rt);
  const std::string port = PrinterPorts::PortName(DefaultPrinterPort(rt));
  if (!port.empty()) rt.printer().SetPrinterTo(port);

  for (;;) {
    ShowStatus(rt, state);
    const int choice = MainMenu(rt);
    SetColorVariable(rt, ui::kNormalColor);
    if (choice == 0 || choice == kQuit) break;
    if (choice >= kDimensions && choice <= kGenerate && state.current_file.empty()) {
      ui::ShowMessage(rt, {"You need to either -", "  -select a label file", "  -create a new label file"});
      continue;
    }
    switch (choice) {
      case kOpen: OpenLabelFile(rt, state); break;
      case kNew: NewLabelFile(rt, state); break;
      case kErase: EraseLabelFile(rt, state); break;
      case kDimensions: RunLabelDimensionsDialog(rt, state); break;
      case kContents: RunLabelContentsEditor(rt, state); break;
      case kTestPattern:
        rt.work_areas().current().GoTop();
        RunPrint(rt, PrintTarget{}, [&](PrintJob& job) { PrintLabelTestPattern(job, state.def); });
        DrawBackground(rt);
        break;
      case kGenerate: RunGenerateLabels(rt, state); break;
      case kSetPort: ChoosePrinterPort(rt); break;
      case kTag:
        ui::TagRecords(rt, *rt.memvars().Find("TAGGED"), state.field_names_array, state.field_names_array);
        break;
      case kQuery:
        BuildQuery(rt, QueryBuilderArgs{state.field_names_array, ArrayOf(state.field_descriptions),
                                        ArrayOf(state.field_types), " to Labels "});
        DrawBackground(rt);
        break;
      case kLaserInfo: LaserAdvice(rt); break;
      default: break;
    }
  }
  keyboard.RemoveHotKey(key::kF10);
  console.SetCursorOn(true);
  console.screen().Restore(0, 0, 24, 79, screen);
  console.SetColor(color);
}

void RegisterLabelFunctions(FunctionRegistry& registry) {
  // The check behind the content lines: it answers true to accept the line and false to refuse it,
  // after a message.
  registry.Register(FunctionInfo{"SFLB_PARSE",
                                 [](Runtime& rt, std::span<Value> args) {
                                   const std::string line = !args.empty() && args[0].is_text() ? args[0].text() : "";
                                   // Unused label lines are blank, so a blank line must pass.
                                   if (TrimBlanks(line).empty()) return Value::Logical(true);
                                   const std::string type = TypeOfText(rt, line);
                                   // As with TYPE in Clipper, U stands for something undefined,
                                   // such as an unknown field name, and UE for a syntax error.
                                   // Other answers pass, so NAME+' ' is accepted as text when NAME
                                   // is a text field.
                                   if (type != "U" && type != "UE") return Value::Logical(true);
                                   ui::ShowMessage(rt, {"Not a valid expression"});
                                   return Value::Logical(false);
                                 },
                                 FunctionKind::kProgram, 1, 1});
  // Lets expressions call CleanLabelLine by name. An argument that is not text is handled as an
  // empty line and raises no fault.
  registry.Register(FunctionInfo{"SFLB_21",
                                 [](Runtime&, std::span<Value> args) {
                                   return Value::Chars(
                                       CleanLabelLine(!args.empty() && args[0].is_text() ? args[0].text() : ""));
                                 },
                                 FunctionKind::kBuiltin, 1, 1});
}

}  // namespace hal
