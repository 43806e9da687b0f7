/*
 * Draws titled boxes with a drop shadow and later puts back what they covered. Both opening
 * functions save the region first, then draw, and return a handle that CloseShadowBox() takes
 * apart. OpenExpandingBox() adds a choice of fill character, an optional shadow and an opening
 * animation before the final box. The colour setting is left alone throughout.
 */
#include "ui/windows/shadow_box.h"

#include <algorithm>
#include <cstdint>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/screen_buffer.h"
#include "ui/video/delay_units.h"
#include "ui/video/direct_video.h"
#include "ui/video/video_coordinates.h"
#include "ui/windows/box_style.h"

namespace hal::ui {

namespace {

constexpr uint8_t kShadowAttribute = 8;  // dark grey on black

// One coordinate as a handle character.
char CoordinateCode(int n) { return static_cast<char>(static_cast<uint8_t>(std::clamp(n, 0, 255))); }

// One character per coordinate puts the image at offset 4, where CloseShadowBox() expects it.
std::string SaveRegion(ScreenBuffer& screen, int top, int left, int bottom, int right) {
  std::string handle;
  handle += CoordinateCode(top);
  handle += CoordinateCode(left);
  handle += CoordinateCode(bottom);
  handle += CoordinateCode(right);
  handle += screen.Save(top, left, bottom, right);
  return handle;
}

// The run time's box service, which refuses a rectangle that is inverted or
// reaches off the screen.
void DrawBox(Console& console, int top, int left, int bottom, int right, std::string_view chars) {
  if (top > bottom || left > right) return;
  if (top < 0 || left < 0 || bottom > ScreenBuffer::kRows - 1 || right > ScreenBuffer::kCols - 1) return;
  console.Box(top, left, bottom, right, chars);
}

// The broad shadow: two columns at the right and one row below.
void PaintShadow(ScreenBuffer& screen, int top, int left, int bottom, int right) {
  // The shadow is painted whole or left out: it needs one free row below the box and two free
  // columns to its right.
  if (bottom >= ScreenBuffer::kRows - 1 || right >= ScreenBuffer::kCols - 2) return;
  // For a box at rows 5-8, columns 10-40 this darkens columns 41-42 of rows 6-9; the next call
  // darkens row 9 from column 12 to 42. Only attributes change, so the text underneath stays
  // readable.
  SetRectAttribute(screen, top + 1, right + 1, bottom + 1, right + 2, kShadowAttribute);
  SetRectAttribute(screen, bottom + 1, left + 2, bottom + 1, right + 2, kShadowAttribute);
}

}  // namespace

std::string OpenShadowBox(Runtime& rt, int top, int left, int bottom, int right, int style, std::string_view title,
                          bool bar) {
  top = Coordinate(top), left = Coordinate(left), bottom = Coordinate(bottom), right = Coordinate(right);
  Console& console = rt.console();
  const std::string box_string = BoxStyleString(style);
  std::string handle = SaveRegion(console.screen(), top, left, bottom + 1, right + 2);
  PaintShadow(console.screen(), top, left, bottom, right);
  DrawBox(console, top, left, bottom, right, std::string_view(box_string).substr(0, 9));
  if (!title.empty()) DrawBoxTitle(console, TitledBox{top, left, right, title, box_string}, bar);
  return handle;
}

std::string OpenExpandingBox(Runtime& rt, int top, int left, int bottom, int right, int style, int delay,
                             const ExpandingBoxOptions& options) {
  top = Coordinate(top), left = Coordinate(left), bottom = Coordinate(bottom), right = Coordinate(right);
  Console& console = rt.console();
  const std::string style_string = BoxStyleString(style);
  // Characters 1-8 of the style are the frame and the ninth is the fill. Only the ninth is
  // replaced; what follows is kept for the title.
  std::string box_string = style_string.substr(0, 8);
  box_string += options.fill.empty() ? ' ' : options.fill.front();
  box_string += style_string.substr(9);
  const std::string_view frame_and_fill = std::string_view(box_string).substr(0, 9);

  std::string handle = options.shadow ? SaveRegion(console.screen(), top, left, bottom + 1, right + 2)
                                      : SaveRegion(console.screen(), top, left, bottom, right);
  const bool color = console.IsColor();
  if (color && delay > 0) {
    const int half_height = (bottom - top + 1) / 2;
    const int half_width = (right - left + 1) / 2;
    const int steps = std::max(half_height, half_width);
    // Rows 5-9 have half height 2 and start as row 7 alone. Rows 5-10 have half height 3 and start
    // at top 8, bottom 7, an inverted rectangle that DrawBox() skips; the next step gives rows
    // 7-8.
    int t = top + half_height, b = bottom - half_height, l = left + half_width, r = right - half_width;
    AnimationPacer pacer(console);
    for (int i = 1; i <= steps; ++i) {
      DrawBox(console, t, l, b, r, frame_and_fill);
      pacer.Pause(delay);
      // Each direction stops one step short of full size, and the shorter one waits while the
      // longer goes on. The last growth comes from the full-size draw after the loop, which also
      // serves when there is no animation.
      if (i < half_height) --t, ++b;
      if (i < half_width) --l, ++r;
    }
  }
  if (options.shadow && color) PaintShadow(console.screen(), top, left, bottom, right);
  DrawBox(console, top, left, bottom, right, frame_and_fill);
  if (!options.title.empty()) {
    DrawBoxTitle(console, TitledBox{top, left, right, options.title, box_string}, options.bar);
  }
  return handle;
}

void CloseShadowBox(Runtime& rt, std::string_view handle) {
  if (handle.size() < 4) return;
  // Through uint8_t because char may be signed: code 200 would otherwise come back as -56.
  const auto code = [&](size_t i) { return static_cast<int>(static_cast<uint8_t>(handle[i])); };
  rt.console().screen().Restore(code(0), code(1), code(2), code(3), handle.substr(4));
}

}  // namespace hal::ui
