#include "exchange/contact_record.h"

#include <algorithm>

#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437.h"

namespace hal {

namespace {

constexpr int kCommentsField = kEditBufferFields;
constexpr int kDateField = kEditBufferFields + 1;

// A table text as UTF-8, trailing blanks dropped.
std::string TableToCardText(std::string_view text) { return Cp437ToUtf8(TrimTrailingBlanks(text)); }

// A memo text as UTF-8: its lines (ended by CR LF, a lone LF, or the soft
// break of word-wrapped text, code 141 before LF) joined by "\n", tabs
// kept, every other byte by its glyph.
std::string MemoToCardText(std::string_view memo) {
  memo = TrimTrailingBlanks(memo);
  std::string out;
  size_t start = 0;
  for (size_t i = 0; i <= memo.size(); ++i) {
    const bool end = i == memo.size();
    const char c = end ? '\0' : memo[i];
    if (!end && c != '\n' && c != '\t' && c != '\r') continue;
    size_t stop = i;
    if (c == '\n' && stop > start && (memo[stop - 1] == '\r' || memo[stop - 1] == '\x8D')) --stop;
    if (c == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n') continue;  // the LF ends the line
    out += Cp437ToUtf8(memo.substr(start, stop - start));
    if (!end) out += c == '\t' ? '\t' : '\n';
    start = i + 1;
  }
  return out;
}

// UTF-8 to CP437, counting the field when a character had no code.
std::string CardToTableText(std::string_view utf8, TableTextLosses* losses) {
  std::string text = Utf8ToCp437(utf8);
  if (std::count(text.begin(), text.end(), '?') > std::count(utf8.begin(), utf8.end(), '?'))
    ++losses->fields_with_lost_characters;
  return text;
}

// A UTF-8 memo text to CP437: "\n" (or CR LF) becomes CR LF, tabs stay.
// Code 26 (the arrow glyph) ends a text in the memo file, so it cannot be
// stored inside one and is lost like a character CP437 lacks.
std::string CardToMemoText(std::string_view utf8, TableTextLosses* losses) {
  std::string out;
  bool lost = false;
  size_t start = 0;
  for (size_t i = 0; i <= utf8.size(); ++i) {
    const bool end = i == utf8.size();
    const char c = end ? '\0' : utf8[i];
    if (!end && c != '\n' && c != '\t' && c != '\r') continue;
    const std::string_view piece = utf8.substr(start, i - start);
    std::string text = Utf8ToCp437(piece);
    lost = lost || std::count(text.begin(), text.end(), '?') > std::count(piece.begin(), piece.end(), '?') ||
           text.find('\x1A') != std::string::npos;
    std::replace(text.begin(), text.end(), '\x1A', '?');
    out += text;
    if (c == '\t') out += '\t';
    if (c == '\n' || (c == '\r' && !(i + 1 < utf8.size() && utf8[i + 1] == '\n'))) out += "\r\n";
    start = i + 1;
  }
  if (lost) ++losses->fields_with_lost_characters;
  return out;
}

// Whether the field's entry picture upper-cases all of it ("@!", "!!").
bool CapitalsOnly(const ContactField& field) {
  const std::string_view picture = field.picture;
  return picture == "@!" || (!picture.empty() && picture.find_first_not_of('!') == std::string_view::npos);
}

}  // namespace

ContactCard ContactFromRecord(const WorkArea& area) {
  ContactCard contact;
  Value value;
  for (int i = 0; i < kEditBufferFields; ++i) {
    area.ReadField(i, &value);
    contact.text[static_cast<size_t>(i)] = TableToCardText(value.text());
  }
  area.ReadField(kCommentsField, &value);
  contact.comments = MemoToCardText(value.text());
  area.ReadField(kDateField, &value);
  contact.date = value.is_date() ? value.day() : 0;
  return contact;
}

std::vector<FieldValue> RecordForContact(const ContactCard& contact, int32_t today, TableTextLosses* losses) {
  std::vector<FieldValue> record;
  std::vector<std::string> memo_lines;
  if (!contact.comments.empty()) memo_lines.push_back(contact.comments);
  for (const std::string& extra : contact.extras) memo_lines.push_back(extra);
  const auto fields = ContactFields();
  for (int i = 0; i < kEditBufferFields; ++i) {
    const ContactField& field = fields[static_cast<size_t>(i)];
    std::string utf8(TrimBlanks(contact.text[static_cast<size_t>(i)]));
    for (char& c : utf8)
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    std::string text = CardToTableText(utf8, losses);
    if (CapitalsOnly(field)) text = AsciiUpper(text);
    if (text.size() > static_cast<size_t>(field.width)) {
      ++losses->fields_cut;
      memo_lines.push_back(std::string(field.label) + ": " + utf8);
      text.resize(static_cast<size_t>(field.width));
    }
    text.resize(static_cast<size_t>(field.width), ' ');
    record.push_back({field.name, Value::Chars(std::move(text))});
  }
  std::string memo;
  for (const std::string& line : memo_lines) memo += (memo.empty() ? "" : "\n") + line;
  if (!memo.empty()) record.push_back({"COMMENTS", Value::Memo(CardToMemoText(memo, losses))});
  record.push_back({"DATE", Value::Date(contact.date != 0 ? contact.date : today)});
  return record;
}

}  // namespace hal
