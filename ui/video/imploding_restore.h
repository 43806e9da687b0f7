// IMBOX: puts a saved screen image back into its rectangle converging from
// the edges: the top row, the bottom row, the leftmost column, the
// rightmost column, then the next ones inward, with a pause after each cell.
#ifndef HALDOR_UI_VIDEO_IMPLODING_RESTORE_H_
#define HALDOR_UI_VIDEO_IMPLODING_RESTORE_H_

#include <string_view>

namespace hal {
class Console;
}  // namespace hal

namespace hal::ui {

// Restores `image`, the SAVESCREEN text of exactly this rectangle (clipped
// to the screen as SAVESCREEN clips it), character and attribute of every
// cell. Cycles of four passes repeat while rows remain unrestored: the
// topmost unrestored row left to right, then (if rows remain) the bottommost,
// then the next column from the left and the next from the right, each over
// the full height, top to bottom, while that column lies in the rectangle.
// A row pass pauses `speed` delay units after each cell, a column pass speed
// / 2; a negative speed counts as 0. Cells the image is too short for are
// left as they are.
void RestoreImploding(Console& console, int top, int left, int bottom, int right, std::string_view image, int speed);

}  // namespace hal::ui

#endif  // HALDOR_UI_VIDEO_IMPLODING_RESTORE_H_
