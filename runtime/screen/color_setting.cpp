#include "runtime/screen/color_setting.h"

#include "runtime/core/ascii_text.h"

namespace hal {

namespace {

// Letters of the eight base colours, by colour number.
constexpr const char* kColorLetters[8] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};

// One half of a pair ("GR+", "*W", "bg"): its colour number 0-7 and the
// flags written with it. Returns false when it holds anything unknown.
struct Half {
  int color = 0;
  bool bright = false;
  bool blink = false;
  bool inverse = false;
  bool underline = false;
  bool blank = false;
  bool any_color = false;
};

bool ParseHalf(std::string_view text, Half* half) {
  for (char raw : text) {
    char c = AsciiUpper(raw);
    switch (c) {
      case 'N': half->any_color = true; break;
      case 'B':
        half->color |= 1;
        half->any_color = true;
        break;
      case 'G':
        half->color |= 2;
        half->any_color = true;
        break;
      case 'R':
        half->color |= 4;
        half->any_color = true;
        break;
      case 'W':
        half->color |= 7;
        half->any_color = true;
        break;
      case '+': half->bright = true; break;
      case '*': half->blink = true; break;
      case 'I': half->inverse = true; break;
      case 'U': half->underline = true; break;
      case 'X': half->blank = true; break;
      case ' ': break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

ColorSetting::ColorSetting() { Reset(); }

void ColorSetting::Reset() {
  pairs_[kStandard] = 0x07;
  pairs_[kEnhanced] = 0x70;
  pairs_[kBorder] = 0x00;
  pairs_[kBackground] = 0x00;
  pairs_[kUnselected] = 0x70;
  unselected_named_ = false;
}

std::optional<uint8_t> ColorSetting::ParsePair(std::string_view pair) {
  pair = TrimBlanks(pair);
  if (pair.empty()) return std::nullopt;
  size_t slash = pair.find('/');
  Half fg, bg;
  if (!ParseHalf(pair.substr(0, slash), &fg)) return std::nullopt;
  if (slash != std::string_view::npos && !ParseHalf(pair.substr(slash + 1), &bg)) return std::nullopt;
  bool inverse = fg.inverse || bg.inverse;
  bool blank = fg.blank || bg.blank;
  bool underline = fg.underline || bg.underline;
  if (!inverse && !blank && !underline && !fg.any_color && !bg.any_color && !fg.bright && !fg.blink && !bg.bright &&
      !bg.blink) {
    return std::nullopt;
  }
  int fore = fg.color;
  int back = bg.color;
  if (inverse) {
    fore = 0;
    back = 7;
  } else if (blank) {
    fore = 0;
    back = 0;
  } else if (underline && !fg.any_color) {
    // A colour display shows underlined text in blue.
    fore = 1;
  }
  // "+" and "*" may be written on either side of the slash.
  bool bright = fg.bright || bg.bright;
  bool blink = fg.blink || bg.blink;
  return static_cast<uint8_t>((fore | (bright ? 8 : 0)) | (back << 4) | (blink ? 0x80 : 0));
}

std::string ColorSetting::PairText(uint8_t attribute) {
  std::string out = kColorLetters[attribute & 7];
  if (attribute & 8) out += '+';
  if (attribute & 0x80) out += '*';
  out += '/';
  out += kColorLetters[(attribute >> 4) & 7];
  return out;
}

void ColorSetting::Apply(std::string_view colors) {
  int index = 0;
  size_t start = 0;
  while (index < kPairCount) {
    size_t comma = colors.find(',', start);
    std::string_view part =
        colors.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    std::optional<uint8_t> attr = ParsePair(part);
    if (attr) {
      pairs_[index] = *attr;
      if (index == kUnselected) unselected_named_ = true;
    }
    ++index;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

std::string ColorSetting::ToString() const {
  std::string out;
  // The unselected pair is written only once a string has named it, so that
  // restoring this text keeps it following the enhanced pair.
  int count = unselected_named_ ? kPairCount : kPairCount - 1;
  for (int i = 0; i < count; ++i) {
    if (i) out += ',';
    out += PairText(pairs_[i]);
  }
  return out;
}

}  // namespace hal
