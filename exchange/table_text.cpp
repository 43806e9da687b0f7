/*
 * Converts text between the tables' code page 437 and UTF-8, for single-line fields and for memos.
 * Memos are cut at line breaks and tabs, and only the pieces between them go through the character
 * conversion. Going to the table, a field that lost characters is counted once, however many it
 * lost.
 */
#include "exchange/table_text.h"

#include <algorithm>

#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437.h"

namespace hal {

namespace {

// Whether converting `utf8` to `text` replaced a character.
bool Lost(std::string_view utf8, std::string_view text) {
  // Compares counts because the text may hold question marks of its own: "Why?" has one before and
  // after, so nothing was lost.
  return std::count(text.begin(), text.end(), '?') > std::count(utf8.begin(), utf8.end(), '?');
}

}  // namespace

std::string FieldToUtf8(std::string_view text) { return Cp437ToUtf8(TrimTrailingBlanks(text)); }

std::string MemoToUtf8(std::string_view memo) {
  memo = TrimTrailingBlanks(memo);
  std::string out;
  size_t start = 0;
  // Runs one step past the end so that the last piece is converted too.
  for (size_t i = 0; i <= memo.size(); ++i) {
    const bool end = i == memo.size();
    const char c = end ? '\0' : memo[i];
    if (!end && c != '\n' && c != '\t' && c != '\r') continue;
    if (c == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n') continue;  // the LF ends the line
    size_t stop = i;
    // The CR before an LF was passed over above and is still in the piece, so it is cut off here,
    // as is a 0x8D in that place.
    if (c == '\n' && stop > start && (memo[stop - 1] == '\r' || memo[stop - 1] == '\x8D')) --stop;
    out += Cp437ToUtf8(memo.substr(start, stop - start));
    if (!end) out += c == '\t' ? '\t' : '\n';
    start = i + 1;
  }
  return out;
}

std::string Utf8ToField(std::string_view utf8, TableTextLosses* losses) {
  std::string flat(utf8);
  for (char& c : flat)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  std::string text = Utf8ToCp437(flat);
  if (Lost(flat, text)) ++losses->fields_with_lost_characters;
  return text;
}

std::string Utf8ToMemo(std::string_view utf8, TableTextLosses* losses) {
  std::string out;
  bool lost = false;
  size_t start = 0;
  for (size_t i = 0; i <= utf8.size(); ++i) {
    const bool end = i == utf8.size();
    const char c = end ? '\0' : utf8[i];
    if (!end && c != '\n' && c != '\t' && c != '\r') continue;
    const std::string_view piece = utf8.substr(start, i - start);
    std::string text = Utf8ToCp437(piece);
    // Looked for before the next line turns 0x1A into '?', which would hide the loss.
    lost = lost || Lost(piece, text) || text.find('\x1A') != std::string::npos;
    std::replace(text.begin(), text.end(), '\x1A', '?');
    out += text;
    if (c == '\t') out += '\t';
    // A CR followed by LF writes nothing, leaving the break to the LF, so each line end becomes
    // exactly one CR LF.
    if (c == '\n' || (c == '\r' && !(i + 1 < utf8.size() && utf8[i + 1] == '\n'))) out += "\r\n";
    start = i + 1;
  }
  if (lost) ++losses->fields_with_lost_characters;
  return out;
}

}  // namespace hal
