/*
 * Recognises index keys that can be built straight from record bytes, and builds them.
 * KeyIsUpperCased() checks the outer form of the text, PlanUpperFieldsKey() then turns each term
 * into a field's offset and width, and ComputeUpperFieldsKey() applies that plan to a record. The
 * first test is wider than the second: "upper(trim(last))" passes it but gets no plan, since its
 * inside is not a plain field name.
 */
#include "runtime/storage/upper_fields_key.h"

#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437_case.h"
#include "runtime/storage/dbf/dbf_table.h"

namespace hal {

bool KeyIsUpperCased(std::string_view key_text) {
  std::string text;
  for (char c : key_text) {
    if (c == ' ') continue;
    text += AsciiLower(c);
  }
  if (text.empty()) return false;
  // Split at the "+" outside parentheses; each term must be upper( ... ).
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    // An extra "+" past the end closes the last term, so it is checked like the others.
    const char c = i < text.size() ? text[i] : '+';
    if (c == '(') ++depth;
    if (c == ')' && --depth < 0) return false;
    if (c == '+' && depth == 0) {
      std::string_view term(text.data() + start, i - start);
      // Seven characters are "upper(" and ")" with nothing between; such an empty term passes here
      // and is refused by PlanUpperFieldsKey().
      if (term.size() < 7 || term.substr(0, 6) != "upper(" || term.back() != ')') return false;
      // The parenthesis opened by upper( must be the one closing the term.
      int d = 0;
      for (size_t k = 5; k < term.size(); ++k) {
        if (term[k] == '(') ++d;
        // In "upper(a)-(b)" the depth returns to 0 at the first ")", before the term ends, so the
        // text is refused.
        if (term[k] == ')' && --d == 0 && k + 1 != term.size()) return false;
      }
      start = i + 1;
    }
  }
  return depth == 0;
}

std::optional<UpperFieldsKey> PlanUpperFieldsKey(std::string_view key_text, const DbfTable& table) {
  if (!KeyIsUpperCased(key_text)) return std::nullopt;
  std::string text;
  for (char c : key_text) {
    if (c != ' ') text += AsciiLower(c);
  }
  UpperFieldsKey plan;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('+', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view term(text.data() + start, end - start);
    // upper(NAME): KeyIsUpperCased has checked the frame.
    const std::string_view name = term.substr(6, term.size() - 7);
    if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string_view::npos) {
      return std::nullopt;
    }
    const int field = table.FieldIndex(name);
    if (field < 0 || table.fields()[static_cast<size_t>(field)].type != 'C') return std::nullopt;
    const DbfField& f = table.fields()[static_cast<size_t>(field)];
    plan.spans.emplace_back(static_cast<size_t>(f.offset), static_cast<size_t>(f.width));
    start = end + 1;
  }
  return plan;
}

void ComputeUpperFieldsKey(const UpperFieldsKey& plan, std::string_view record, size_t key_length, std::string* out) {
  out->clear();
  for (const auto& [offset, width] : plan.spans) out->append(record.substr(offset, width));
  Cp437UpperInPlace(out);
  // Fields of widths 20 and 15 give 35 bytes: a key length of 30 cuts the last 5, one of 40 adds 5
  // blanks.
  out->resize(key_length, ' ');
}

}  // namespace hal
