// The current colour setting: five colour pairs, each a PC attribute byte
// (low nibble foreground 0-15, bits 4-6 background 0-7, bit 7 blink).
//
// Colour strings name the pairs in order, separated by commas: standard
// (SAY output), enhanced (the GET being edited, menu highlights), border,
// background, unselected (GETs not being edited). A pair is
// "foreground/background" with the colour letters N B G BG R RB GR W (and U
// underline, X blank, I inverse), "+" before or after the letters for a
// bright foreground, "*" for blinking, in any case: "W+/R", "+gr/n", "*w+/n",
// "n/bg", "I". An empty pair leaves that pair as it was; a string with fewer
// than five pairs leaves the later pairs as they were, except that the
// unselected pair follows the enhanced one until a string names it.
#ifndef HALDOR_RUNTIME_SCREEN_COLOR_SETTING_H_
#define HALDOR_RUNTIME_SCREEN_COLOR_SETTING_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hal {

class ColorSetting {
 public:
  enum Pair { kStandard = 0, kEnhanced = 1, kBorder = 2, kBackground = 3, kUnselected = 4 };
  static constexpr int kPairCount = 5;

  // "W/N,N/W,N/N,N/N,N/W": light grey on black, black on light grey.
  ColorSetting();

  // The attribute byte of one colour pair text such as "GR+/B" or "I";
  // nullopt when the text is empty or names no colour it knows.
  static std::optional<uint8_t> ParsePair(std::string_view pair);

  // The text of an attribute in the run time's own form: upper case,
  // foreground letters, "+" when bright, "*" when blinking, "/", background
  // letters ("GR+/B", "W+*/N").
  static std::string PairText(uint8_t attribute);

  // Applies a colour string as SET COLOR TO does. Pairs that cannot be read
  // are left unchanged, like empty ones.
  void Apply(std::string_view colors);

  // Back to the defaults of the constructor (SET COLOR TO without a text).
  void Reset();

  // The pairs in the run time's form, separated by commas: all five once the
  // unselected pair has been named, else the first four.
  std::string ToString() const;

  uint8_t attribute(Pair pair) const { return pairs_[pair]; }
  uint8_t standard() const { return pairs_[kStandard]; }
  uint8_t enhanced() const { return pairs_[kEnhanced]; }
  uint8_t unselected() const { return unselected_named_ ? pairs_[kUnselected] : pairs_[kEnhanced]; }

 private:
  uint8_t pairs_[kPairCount];
  bool unselected_named_ = false;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_COLOR_SETTING_H_
