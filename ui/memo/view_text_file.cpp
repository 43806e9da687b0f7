/*
 * Shows a text file in a framed popup until Esc, asking for the name first when the caller gave
 * none. Control runs straight down through name, window, existence check, open and frame to a key
 * loop, where the viewer pages through lines the reader takes from the open handle. Returns before
 * the popup opens leave the cursor and screen frame untouched. After that, both ways out of the
 * loop meet at the code that shows the cursor and closes the popup, and the handle is closed by
 * then.
 */
#include "ui/memo/view_text_file.h"

#include <algorithm>
#include <string>

#include "runtime/core/ascii_text.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/output/file_handles.h"
#include "runtime/output/file_ops.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/named_variable_form.h"
#include "ui/helpers/current_colors.h"
#include "ui/helpers/screen_text.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/memo/file_pick_list.h"
#include "ui/memo/text_file_viewer.h"
#include "ui/memo/text_line_reader.h"
#include "ui/windows/popup_window.h"

namespace hal::ui {

namespace {

constexpr size_t kNameWidth = 12;
constexpr std::string_view kNameVariable = "RF_NAME";
constexpr std::string_view kLegend = "[\x18\x19\x1A\x1B PGUP PGDN HOME END] [ESC to quit]";

// Asks for the file; "" when the user left the prompt or the pick list.
std::string AskFileName(Runtime& rt) {
  MemvarStore::Frame frame(rt.memvars(), "FILEREAD");
  rt.memvars().DeclarePrivate(kNameVariable) = Value::Chars(std::string(kNameWidth, ' '));
  const NamedVariableField field{kViewFilePrompt, kNameVariable, ""};
  EditNamedVariables(rt, std::span(&field, 1));
  // Esc has to be tested before the blank check below, or leaving an empty prompt would turn into
  // "*.*" and open the pick list.
  if (rt.console().keyboard().last_key() == key::kEsc) return "";
  std::string name(TrimBlanks(rt.memvars().Find(kNameVariable)->text()));
  if (name.empty()) name = "*.*";
  if (name.find('*') != std::string::npos) name = PickFile(rt, name);
  return name;
}

// Closes the file when the viewer unwinds before closing it itself.
class OpenFile {
 public:
  OpenFile(FileHandleTable& files, int handle) : files_(files), handle_(handle) {}
  ~OpenFile() { Close(); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int handle() const { return handle_; }
  // Resetting the handle to -1 makes a second call harmless: the destructor still runs after an
  // explicit Close() and must not close a number that may have been reused.
  void Close() {
    if (handle_ >= 0) files_.Close(handle_);
    handle_ = -1;
  }

 private:
  FileHandleTable& files_;
  int handle_;
};

// The text occupies rows top+1 to bottom-3 and columns left+1 to right-1. The default window gives
// 22-2-3 = 17 rows and 78-2-1 = 75 columns.
bool Usable(const ViewerWindow& w) {
  return w.top >= 0 && w.left >= 0 && w.bottom <= 24 && w.right <= 79 && w.bottom - w.top - 3 >= 1 &&
         w.right - w.left - 1 >= 1;
}

}  // namespace

bool ViewTextFile(Runtime& rt, std::optional<ViewerWindow> window, std::optional<std::string_view> file) {
  StartToolkit(rt);
  const std::string name = file ? std::string(*file) : AskFileName(rt);
  if (name.empty()) return false;
  ViewerWindow w = window.value_or(ViewerWindow{});
  if (!Usable(w)) w = ViewerWindow{};

  // Looked up before opening so that a missing file returns false silently, while one that exists
  // but cannot be opened gets a message and returns true.
  const std::optional<DirEntry> found = StatFile(name);
  if (!found) return false;
  FileHandleTable& files = rt.files();
  const int handle = files.Open(name, FileHandleTable::kRead);
  if (handle < 0) {
    ShowMessage(rt, {"Error opening file : " + name});
    return true;
  }

  Console& console = rt.console();
  console.SetCursorOn(false);
  const std::string box = OpenPopup(rt, w.top, w.left, w.bottom, w.right, ToolkitColor(rt, kPopupColor), 0);
  const int attr = CurrentStandardAttribute(console);
  ScreenBuffer& screen = console.screen();
  const int separator = w.bottom - 2;
  screen.Fill(separator, w.left, separator, w.right, 0xC4, static_cast<uint8_t>(attr));
  screen.Put(separator, w.left, 0xC3, static_cast<uint8_t>(attr));
  screen.Put(separator, w.right, 0xB4, static_cast<uint8_t>(attr));
  // The title and the legend stay inside the frame of a narrow window, so
  // closing it leaves nothing behind.
  const size_t room = static_cast<size_t>(std::max(w.right - w.left - 2, 0));
  // Both texts start at left+2, so `room` characters end at right-1, just inside the frame: 74
  // characters in the default window.
  SayOnScreen(console, w.top, w.left + 2, std::string("[").append(AsciiUpper(name)).append("]").substr(0, room));
  SayOnScreen(console, w.bottom - 1, w.left + 2, kLegend.substr(0, room));

  {
    OpenFile open_file(files, handle);
    TextLineReader reader(files, handle);
    // Must come before Fill(), which already reads and converts the first screen of lines.
    reader.DetectEncoding();
    TextFileViewer viewer(screen, reader, TextArea{w.top + 1, w.left + 1, w.bottom - 3, w.right - 1}, attr);
    viewer.Fill();
    for (;;) {
      // Tested at the top of the loop so that it covers the first Fill() as well as lines read by
      // the previous key.
      if (viewer.not_text()) {
        open_file.Close();
        ShowMessage(rt, {"---- Unable to read this file ----", "---- (It does not appear to   ----",
                         "----   be a TEXT file)        ----"});
        break;
      }
      const int key = console.keyboard().Inkey(0);
      if (key == key::kEsc) {
        open_file.Close();
        break;
      }
      viewer.HandleKey(key);
    }
  }
  console.SetCursorOn(true);
  ClosePopup(rt, box);
  return true;
}

}  // namespace hal::ui
