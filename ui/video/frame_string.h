// Frame strings of the direct box primitives: nine characters by position,
// 1 top-left corner, 2 top edge, 3 top-right corner, 4 right edge,
// 5 bottom-right corner, 6 bottom edge, 7 bottom-left corner, 8 left edge,
// 9 the fill of the interior.
#ifndef HALDOR_UI_VIDEO_FRAME_STRING_H_
#define HALDOR_UI_VIDEO_FRAME_STRING_H_

#include <cstdint>
#include <string_view>

namespace hal::ui {

// The single-line frame with a blank fill, used for an empty frame string.
inline constexpr std::string_view kDefaultFrame = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 ";

// The frame string to draw with: the default frame when `frame` is empty.
inline std::string_view EffectiveFrame(std::string_view frame) { return frame.empty() ? kDefaultFrame : frame; }

// The character at `position` (1-9) of a frame string. A frame without a
// ninth character fills with character 0, which shows as a blank; any other
// position the string is too short for reads as a blank.
inline uint8_t FrameCharacter(std::string_view frame, int position) {
  const size_t index = static_cast<size_t>(position - 1);
  if (index < frame.size()) return static_cast<uint8_t>(frame[index]);
  return position == 9 ? 0 : ' ';
}

}  // namespace hal::ui

#endif  // HALDOR_UI_VIDEO_FRAME_STRING_H_
