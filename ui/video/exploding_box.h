// XBXX: the exploding box. The box grows out of its centre cell, painted in
// its fill character and attribute, one ring per step with a pause between
// steps, then gets its frame characters and its shadow.
#ifndef HALDOR_UI_VIDEO_EXPLODING_BOX_H_
#define HALDOR_UI_VIDEO_EXPLODING_BOX_H_

#include <string_view>

namespace hal {
class Console;
}  // namespace hal

namespace hal::ui {

// Draws the box (frame string as in frame_string.h, empty for the single
// line frame) in `attr` with the shadow of framed_box.h.
//
// The corners are first brought onto the screen, in this order: top > 24
// becomes 0; bottom > 24 or above the (new) top becomes 24; right > 79 or
// left of the given left becomes 79; left > 79 becomes 0. A negative shadow attribute means 7 and a negative speed
// 0. The growing rectangle first widens (or heightens) without pauses until
// it is as far from the box's left edge as from its top edge, then grows by
// one cell on every side not yet on the box's edge per step, pausing
// ceil(speed / 5) delay units after each step (speed 50 gives 10 units).
// The frame characters then go into the border cells without changing their
// attributes: corners 1, 3, 5, 7; top edge 2; bottom edge 6; left edge 8;
// right edge 4 (edges only where the box is at least three cells long).
void DrawExplodingBox(Console& console, int top, int left, int bottom, int right, int attr, int shadow_position,
                      int shadow_attr, std::string_view frame, int speed);

}  // namespace hal::ui

#endif  // HALDOR_UI_VIDEO_EXPLODING_BOX_H_
