// Texts between the tables (code page 437, fixed widths, memos with CR LF
// line ends) and the exchange files (UTF-8, "\n" line ends). Nothing is
// changed silently on the way in: a character code page 437 lacks becomes
// '?' and is counted.
#ifndef HALDOR_EXCHANGE_TABLE_TEXT_H_
#define HALDOR_EXCHANGE_TABLE_TEXT_H_

#include <string>
#include <string_view>

namespace hal {

// What became of texts on their way into a table.
struct TableTextLosses {
  int fields_with_lost_characters = 0;  // a character CP437 lacks became '?'
  int fields_cut = 0;                   // longer than the field
};

// A field's text as UTF-8, trailing blanks dropped.
std::string FieldToUtf8(std::string_view text);

// A memo text as UTF-8: its lines (ended by CR LF, a lone LF, or the soft
// break of word-wrapped text, code 141 before LF) joined by "\n", tabs
// kept, every other byte by its glyph.
std::string MemoToUtf8(std::string_view memo);

// UTF-8 for a character field: line breaks and tabs become blanks; counts
// the field in `losses` when a character had no code.
std::string Utf8ToField(std::string_view utf8, TableTextLosses* losses);

// UTF-8 for a memo: "\n" (or CR LF) becomes CR LF, tabs stay. Code 26 (the
// arrow glyph) ends a text in the memo file, so it cannot be stored inside
// one and is lost like a character CP437 lacks.
std::string Utf8ToMemo(std::string_view utf8, TableTextLosses* losses);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_TABLE_TEXT_H_
