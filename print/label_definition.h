// A label layout: the six dimensions and the content lines of a label file,
// as the designer edits them and the label run prints them.
#ifndef HALDOR_PRINT_LABEL_DEFINITION_H_
#define HALDOR_PRINT_LABEL_DEFINITION_H_

#include <array>
#include <string>

namespace hal {

inline constexpr int kLabelMaxLines = 16;
inline constexpr int kLabelLineWidth = 60;

struct LabelDefinition {
  int height = 5;          // LABEL_HGT: content lines used, at most 16
  int width = 35;          // LABEL_WIDT: characters, at most 60
  int margin = 0;          // LABEL_MARG: blanks before the first label of a row
  int lines_between = 1;   // LINES_BETW: empty lines between rows
  int spaces_between = 0;  // SPACE_BETW: blanks between labels of a row
  int across = 1;          // LBLS_ACCRO: labels per row
  // LINES[1..16]: each exactly 60 characters, blanks when unused.
  std::array<std::string, kLabelMaxLines> lines = BlankLines();

  static std::array<std::string, kLabelMaxLines> BlankLines() {
    std::array<std::string, kLabelMaxLines> blank;
    blank.fill(std::string(kLabelLineWidth, ' '));
    return blank;
  }
  // Blanks lines height+1 .. 16.
  void BlankLinesAfterHeight() {
    for (int k = std::max(height, 0); k < kLabelMaxLines; ++k) lines[k] = std::string(kLabelLineWidth, ' ');
  }
  bool operator==(const LabelDefinition&) const = default;
};

// The ready-made stock sizes; each sets the six dimensions only.
enum class LabelStock {
  kStandard,  // "(3.5 x 15/16)": 5 x 35, 1 between, 1 across
  kLarge,     // "(4 x 1 7/16)": 8 x 40, 1 between, 1 across
  kCheshire,  // "(3 2/10 x 11/12)": 5 x 32, 1 between, 2 spaces, 3 across
};

// SFLB_STDRD, SFLB_LARGE, SFLB_CHESH.
inline void SetLabelStock(LabelDefinition* def, LabelStock stock) {
  switch (stock) {
    case LabelStock::kStandard: *def = {5, 35, 0, 1, 0, 1, def->lines}; break;
    case LabelStock::kLarge: *def = {8, 40, 0, 1, 0, 1, def->lines}; break;
    case LabelStock::kCheshire: *def = {5, 32, 0, 1, 2, 3, def->lines}; break;
  }
}

}  // namespace hal

#endif  // HALDOR_PRINT_LABEL_DEFINITION_H_
