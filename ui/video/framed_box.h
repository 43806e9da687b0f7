// BXX: a framed, filled box drawn straight into the screen cells in one go,
// and the one-cell drop shadow it and the exploding box share.
#ifndef HALDOR_UI_VIDEO_FRAMED_BOX_H_
#define HALDOR_UI_VIDEO_FRAMED_BOX_H_

#include <string_view>

namespace hal {
class ScreenBuffer;
}  // namespace hal

namespace hal::ui {

// Paints the shadow of the box (top, left) - (bottom, right) toward the
// corner `position` names as on a numeric keypad: 1 lower-left, 3
// lower-right, 7 upper-left, 9 upper-right. The shadow covers the box's
// rectangle moved one row and one column that way, less the box itself;
// only attributes change, so the characters beneath stay readable. Any other
// position paints nothing. Cells off the screen are skipped.
void PaintBoxShadow(ScreenBuffer& screen, int top, int left, int bottom, int right, int position, int attr);

// BXX: draws the box with `frame` (frame_string.h; empty for the single
// line frame) in `attr`: the corners, both horizontal edges with frame
// character 6, both vertical edges with character 4 and the interior with
// the fill, then the shadow (a negative shadow attribute means 7). Every
// cell gets both character and attribute. The drawing order makes a one-row
// box end with the bottom-row characters and a one-column box with the
// right-hand corners. Cells off the screen are skipped.
void DrawFramedBox(ScreenBuffer& screen, int top, int left, int bottom, int right, int attr, int shadow_position,
                   int shadow_attr, std::string_view frame);

}  // namespace hal::ui

#endif  // HALDOR_UI_VIDEO_FRAMED_BOX_H_
