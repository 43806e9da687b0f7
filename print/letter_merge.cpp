/*
 * Turns a letter template into printed lines: the text is wrapped first, then the marks of each
 * wrapped line are replaced from left to right. A mark's value comes from evaluating its
 * expression against the current record, so the caller must have the right work area and record
 * selected beforehand. A merged line is not wrapped again; whatever its values push past the width
 * is cut off.
 */
#include "print/letter_merge.h"

#include <algorithm>

#include "runtime/core/ascii_text.h"
#include "runtime/core/date.h"
#include "runtime/core/date_words.h"
#include "runtime/lang/expression.h"
#include "runtime/lang/memo_wrap.h"
#include "runtime/lang/picture_format.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

constexpr std::string_view kAmountPicture = "999,999,999,999.99";

// Blanks and case are ignored, so "dtow( date() )" counts as the date mark too.
bool IsDateMark(std::string_view expression) {
  std::string bare;
  for (char c : expression) {
    if (c != ' ') bare += AsciiUpper(c);
  }
  return bare == kDateMark || bare == "FORMDATE()";
}

// Merges the marks of one wrapped line; false when the line is to be
// dropped.
bool MergeLine(Runtime& rt, std::string* line) {
  bool had_mark = false;
  size_t from = 0;
  for (;;) {
    const size_t open = line->find(kMarkOpen, from);
    if (open == std::string::npos) break;
    const size_t close = line->find(kMarkClose, open + 1);
    if (close == std::string::npos) return false;  // a mark that is not closed spoils the line
    had_mark = true;
    std::string_view object(line->data() + open + 1, close - open - 1);
    const bool proper = !object.empty() && object.front() == kMarkProper;
    if (proper) object.remove_prefix(1);
    // `object` points into the line's own buffer, so the value must be computed before the replace
    // below changes that buffer.
    const std::string value = MergeValue(rt, object, proper);
    line->replace(open, close - open + 1, value);
    from = open + value.size();
  }
  // Two marks with a comma between them that both merge as nothing leave just ", ", and the line
  // goes.
  if (had_mark && line->find_first_not_of(" ,") == std::string::npos) return false;
  return true;
}

}  // namespace

std::string LetterProperCase(std::string_view text) {
  std::string out(text);
  bool word_start = true;
  for (char& c : out) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // An apostrophe carries the word on, but a digit ends it: "3RD" becomes "3Rd".
    if (letter || c == '\'') {
      c = word_start ? AsciiUpper(c) : AsciiLower(c);
      word_start = false;
    } else {
      word_start = true;
    }
  }
  return out;
}

std::string MergeValue(Runtime& rt, std::string_view expression, bool proper) {
  if (IsDateMark(expression)) return DateInWords(rt.clock().Today());
  const std::string type = TypeOfText(rt, expression);
  if (type != "C" && type != "D" && type != "N") return "";
  const Value value = EvaluateText(rt, expression);
  if (value.type() == Type::kCharacter) {
    std::string text(TrimTrailingBlanks(value.text()));
    return proper ? std::string(TrimTrailingBlanks(LetterProperCase(text))) : text;
  }
  if (value.is_date()) return DateToText(value.day());
  if (value.is_number()) return std::string(TrimLeadingBlanks(Transform(value, kAmountPicture)));
  return "";
}

std::vector<std::string> MergeLetter(Runtime& rt, std::string_view text, int width, int left_margin) {
  width = std::clamp(width, 1, kMaxMemoWidth);
  const std::string margin(static_cast<size_t>(std::max(left_margin, 0)), ' ');
  std::vector<std::string> out;
  for (std::string& line : WrapMemo(text, width)) {
    if (!MergeLine(rt, &line)) continue;
    // With width 20 and margin 5 a printed line takes at most 25 columns.
    out.push_back(margin + line.substr(0, static_cast<size_t>(width)));
  }
  return out;
}

}  // namespace hal
