/*
 * Opens framed windows over the screen and closes them again, carrying all that closing needs in a
 * string the caller keeps. OpenPopup() works out the cells that box and shadow will cover,
 * switches the colour, packs the old colour, the region and its image into the handle, and then
 * draws. ClosePopup() unpacks the same fixed positions, so writer and reader must change together.
 * No state is held here between the two calls.
 */
#include "ui/windows/popup_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "runtime/core/ascii_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/screen_buffer.h"
#include "ui/helpers/current_colors.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/video/exploding_box.h"
#include "ui/video/framed_box.h"
#include "ui/video/imploding_restore.h"
#include "ui/video/video_coordinates.h"

namespace hal::ui {

namespace {

constexpr size_t kColorWidth = 30;
constexpr size_t kImageStart = kColorWidth + 8;
constexpr int kLastRow = ScreenBuffer::kRows - 1;
constexpr int kLastCol = ScreenBuffer::kCols - 1;

struct Region {
  int top, left, bottom, right;
};

// A numeric memvar as a whole number, 0 when undefined or not a number.
int NumberVariable(Runtime& rt, std::string_view name) {
  const Value* v = rt.memvars().Find(name);
  if (v == nullptr || !v->is_number() || !std::isfinite(v->number())) return 0;
  // Clamped while still a double, because converting a value outside int's range is undefined. The
  // fraction is dropped toward zero: 3.9 reads as 3.
  return static_cast<int>(std::trunc(std::clamp(v->number(), -32768.0, 32767.0)));
}

std::string TextVariable(Runtime& rt, std::string_view name) {
  const Value* v = rt.memvars().Find(name);
  return v != nullptr && v->is_text() ? v->text() : std::string();
}

bool LogicalVariable(Runtime& rt, std::string_view name) {
  const Value* v = rt.memvars().Find(name);
  return v != nullptr && v->is_logical() && v->logical();
}

// The box plus its shadow's cells, on the screen.
Region SavedRegion(int top, int left, int bottom, int right, int position) {
  Region r{top, left, bottom, right};
  // Positions follow the keypad, so each case widens the two sides the shadow falls on. A box at
  // rows 5-8, columns 10-40 with position 3 (down and right) saves rows 5-9, columns 10-41.
  switch (position) {
    case 1:
      r.bottom = std::min(kLastRow, bottom + 1);
      r.left = std::max(0, left - 1);
      break;
    case 3:
      r.bottom = std::min(kLastRow, bottom + 1);
      r.right = std::min(kLastCol, right + 1);
      break;
    case 9:
      r.top = std::max(0, top - 1);
      r.right = std::min(kLastCol, right + 1);
      break;
    case 7:
      r.top = std::max(0, top - 1);
      r.left = std::max(0, left - 1);
      break;
    default: break;
  }
  // A box reaching off the screen saves only its cells on the screen; the
  // numbers kept are those of what was saved, so they always fit two places.
  r.top = std::max(r.top, 0);
  r.left = std::max(r.left, 0);
  r.bottom = std::min(r.bottom, kLastRow);
  r.right = std::min(r.right, kLastCol);
  // Nothing of the box is on the screen. The region becomes an empty one whose -1 still fits the
  // two-character fields of the handle.
  if (r.top > r.bottom || r.left > r.right) return Region{0, 0, -1, -1};
  return r;
}

void AppendTwoPlaces(std::string& out, int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%2d", n);
  out += buf;
}

int ReadTwoPlaces(std::string_view field) {
  field = TrimLeadingBlanks(field);
  // Stays 0 when the field holds no number. The blanks had to go first because from_chars does not
  // skip them: " 5" would otherwise fail.
  int n = 0;
  std::from_chars(field.data(), field.data() + field.size(), n);
  return n;
}

}  // namespace

std::string OpenPopup(Runtime& rt, int top, int left, int bottom, int right, std::optional<std::string_view> color,
                      std::optional<int> position) {
  top = Coordinate(top), left = Coordinate(left), bottom = Coordinate(bottom), right = Coordinate(right);
  Console& console = rt.console();
  // An explicit 0 counts as given, so a caller can suppress the shadow even when the variable asks
  // for one.
  int shadow = position ? *position : NumberVariable(rt, kShadowPosition);
  if (shadow != 1 && shadow != 3 && shadow != 7 && shadow != 9) shadow = 0;

  const Region region = SavedRegion(top, left, bottom, right, shadow);
  std::string previous = console.SetColor(color ? *color : std::string_view());
  // Pads or cuts to exactly 30 characters, which keeps the coordinates and the image at fixed
  // offsets whatever the setting's length.
  previous.resize(kColorWidth, ' ');

  std::string handle = std::move(previous);
  AppendTwoPlaces(handle, region.top);
  AppendTwoPlaces(handle, region.left);
  AppendTwoPlaces(handle, region.bottom);
  AppendTwoPlaces(handle, region.right);
  // The image must be taken before the drawing below, or closing would bring back the box itself.
  handle += console.screen().Save(region.top, region.left, region.bottom, region.right);

  // Read after the colour switch above, so the box is drawn in the window's colour and not the
  // caller's.
  const int attr = CurrentStandardAttribute(console);
  const int shadow_attr = NumberVariable(rt, kShadowAttribute);
  const std::string frame = TextVariable(rt, kFrameCharacters);
  if (LogicalVariable(rt, kExplodingWindows)) {
    DrawExplodingBox(console, top, left, bottom, right, attr, shadow, shadow_attr, frame, kExplodeSpeed);
  } else {
    DrawFramedBox(console.screen(), top, left, bottom, right, attr, shadow, shadow_attr, frame);
  }
  return handle;
}

void ClosePopup(Runtime& rt, std::string_view handle) {
  if (handle.size() < kImageStart) return;
  const int top = ReadTwoPlaces(handle.substr(30, 2));
  const int left = ReadTwoPlaces(handle.substr(32, 2));
  const int bottom = ReadTwoPlaces(handle.substr(34, 2));
  const int right = ReadTwoPlaces(handle.substr(36, 2));
  // The blanks that padded the setting to 30 characters are taken off again before it is put back.
  const std::string_view color = TrimTrailingBlanks(handle.substr(0, kColorWidth));
  RestoreImploding(rt.console(), top, left, bottom, right, handle.substr(kImageStart), kImplodeSpeed);
  RestoreColor(rt.console(), color);
}

void ClosePopup(Runtime& rt, std::string_view image, int top, int left, int bottom, int right) {
  RestoreImploding(rt.console(), top, left, bottom, right, image, kImplodeSpeed);
}

void ClosePopupFullScreen(Runtime& rt, std::string_view image) {
  RestoreImploding(rt.console(), 0, 0, kLastRow, kLastCol, image, kImplodeSpeed);
}

}  // namespace hal::ui
