// Screen coordinates as the direct primitives and windows take them: 16-bit
// integers, so that no arithmetic near a box (a shadow one cell beyond it, a
// region two columns wider) can overflow whatever number a caller passes.
#ifndef HALDOR_UI_VIDEO_VIDEO_COORDINATES_H_
#define HALDOR_UI_VIDEO_VIDEO_COORDINATES_H_

#include <cstdint>

namespace hal::ui {

// `n` taken as a 16-bit integer (modulo 65,536, as the video services take
// their arguments).
inline int Coordinate(int n) { return static_cast<int16_t>(n); }

}  // namespace hal::ui

#endif  // HALDOR_UI_VIDEO_VIDEO_COORDINATES_H_
