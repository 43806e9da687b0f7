// Direct writes into the screen cells: text in a given attribute, attribute
// and character fills of rectangles, and the cursor's shape. They bypass the
// cursor position, the colour setting and the output device (SET DEVICE,
// SET CONSOLE): they always paint the screen buffer the run time's own output
// uses, so SAVESCREEN/RESTSCREEN keep and restore what they wrote. Cells
// outside rows 0-24 and columns 0-79 are never written. Attributes are the
// low byte of the number given (background x 16 + foreground, + 128 blinks).
#ifndef HALDOR_UI_VIDEO_DIRECT_VIDEO_H_
#define HALDOR_UI_VIDEO_DIRECT_VIDEO_H_

#include <optional>
#include <string_view>

namespace hal {
class ScreenBuffer;
}  // namespace hal

namespace hal::ui {

// PRNT: writes the characters of `text`, control characters included, into
// consecutive cells from (row, col), each in `attr`. A text running past
// column 79 goes on in the next row (the buffer is row-major); what would
// fall beyond row 24, column 79 is dropped. Without an attribute the text is
// black on black.
void WriteCells(ScreenBuffer& screen, int row, int col, std::string_view text, int attr = 0);

// ATT: sets the attribute of every cell of the rectangle and, when `ch` is
// given, also its character: the first character of `ch`, or character 0
// when it is empty. Nothing happens when top > bottom or left > right.
void FillRect(ScreenBuffer& screen, int top, int left, int bottom, int right, int attr,
              std::optional<std::string_view> ch = std::nullopt);

// GFATTR: sets the attribute of every cell of the rectangle, characters
// untouched; nothing when top > 24, left > 79, bottom < top or right < left.
// Drop shadows are painted with it in attribute 8.
void SetRectAttribute(ScreenBuffer& screen, int top, int left, int bottom, int right, int attr);

// CURS_TOP / CURS_BOT: the cursor's start and end scan lines.
int CursorStartLine(const ScreenBuffer& screen);
int CursorEndLine(const ScreenBuffer& screen);

// NEWCURS: sets the start and end scan lines (low byte of each). A start of
// 32 hides the cursor; setting the values CursorStartLine/CursorEndLine read
// restores the shape they were read from.
void SetCursorLines(ScreenBuffer& screen, int start, int end);

}  // namespace hal::ui

#endif  // HALDOR_UI_VIDEO_DIRECT_VIDEO_H_
