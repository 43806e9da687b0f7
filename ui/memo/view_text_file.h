// FILEREAD: the text file viewer. Pages through a text file of any size in
// a window, reading it from disk as it goes.
#ifndef HALDOR_UI_MEMO_VIEW_TEXT_FILE_H_
#define HALDOR_UI_MEMO_VIEW_TEXT_FILE_H_

#include <optional>
#include <string_view>

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The viewer's window, frame included.
struct ViewerWindow {
  int top = 2;
  int left = 2;
  int bottom = 22;
  int right = 78;
};

// The prompt for a file name when none is given.
inline constexpr std::string_view kViewFilePrompt = "File to list (ENTER or *Wildcards for picklist - ESC to exit)";

// FILEREAD([top, left, bottom, right [, file]]): runs INITSUP. Without a
// file asks for one with ONE_READ (12 characters); a blank answer stands for
// "*.*", and a blank answer or one with "*" is chosen from the file pick
// list. Without a window, rows 2-22 and columns 2-78; a window that does not
// lie on the screen or has no room for one line of text is replaced by that
// one too. Opens the file read-only ("Error opening file : " + name when it
// cannot) and shows it in a frame (C_POPCOL, no shadow) with the upper-cased
// name at the top, a separator on row bottom-2 and the key legend on row
// bottom-1, the text on rows top+1 .. bottom-3 between the side frames.
// The keys of TextFileViewer page through it; Esc leaves. A file that is
// not a text (a line over 1,024 characters without a CR) gets the three-line
// message and the viewer leaves. The file is always closed, the cursor
// shown and the window closed at the end.
// Returns false when nothing was shown: Esc at the name prompt or in the
// pick list, or no such file. True otherwise (also after the open error).
bool ViewTextFile(Runtime& rt, std::optional<ViewerWindow> window = std::nullopt,
                  std::optional<std::string_view> file = std::nullopt);

}  // namespace hal::ui

#endif  // HALDOR_UI_MEMO_VIEW_TEXT_FILE_H_
