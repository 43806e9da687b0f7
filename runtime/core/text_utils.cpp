#include "runtime/core/text_utils.h"

#include "runtime/core/cp437_case.h"

namespace hal {

namespace {

// Letters for word boundaries: ASCII letters and the accented letters of
// code page 437 (128-154, 160-165), so that "müller" is one word.
bool IsLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 154) || (c >= 160 && c <= 165);
}

}  // namespace

std::string DropLast(std::string_view text, size_t n) {
  if (n >= text.size()) return "";
  return std::string(text.substr(0, text.size() - n));
}

std::string SqueezeBlanks(std::string_view text, int64_t mode) {
  const size_t first = text.find_first_not_of(' ');
  std::string out;
  out.reserve(text.size());
  if (first != std::string_view::npos) {
    const size_t last = text.find_last_not_of(' ');
    bool in_blanks = false;
    for (char c : text.substr(first, last - first + 1)) {
      if (c != ' ') {
        out.push_back(c);
        in_blanks = false;
      } else if (mode != 0 && !in_blanks) {
        out.push_back(' ');
        in_blanks = true;
      }
    }
  }
  out.resize(text.size(), ' ');
  return out;
}

std::string ProperCase(std::string_view text) {
  std::string out(text);
  bool at_word_start = true;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (at_word_start) c = Cp437Upper(c);
    // An apostrophe neither starts nor ends a word: "o'brien", "don't".
    at_word_start = !(IsLetter(u) || u == '\'');
  }
  return out;
}

std::string DirectoryPart(std::string_view pattern) {
  const size_t last = pattern.find_last_of("/\\:");
  if (last == std::string_view::npos) return "";
  return std::string(pattern.substr(0, last + 1));
}

}  // namespace hal
