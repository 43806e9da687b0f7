/*
 * Turns vCard text into cards in one forward pass. LogicalLines joins folded lines,
 * ParseContentLine() splits each into its pieces, and ReadVcards() checks the framing and hands a
 * card on when its END arrives; ParseVcards() merely gathers those cards. Property values stay
 * escaped throughout. A caller must split a structured value before unescaping it, since
 * afterwards an escaped separator looks like a real one.
 */
#include "exchange/vcard_reader.h"

#include <cctype>
#include <functional>

#include "runtime/core/ascii_text.h"

namespace hal {

namespace {

struct LogicalLine {
  int line;
  std::string text;
};

// The text's lines with folded continuations (a line break followed by a
// blank or tab) joined back, one at a time.
class LogicalLines {
 public:
  // Only a view is held, so the text must outlive this object.
  explicit LogicalLines(std::string_view text) : text_(text) {}

  // The next line; false at the end of the text.
  bool Next(LogicalLine* out) {
    std::string_view line;
    if (!RawLine(&line)) return false;
    out->line = number_;
    out->text.assign(line);
    // Continuations follow.
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
      RawLine(&line);
      // Only the one folding character goes; a second blank belongs to the text, so "ab" followed
      // by "  cd" becomes "ab cd".
      out->text.append(line.substr(1));
    }
    return true;
  }

 private:
  bool RawLine(std::string_view* line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    *line = text_.substr(pos_, end - pos_);
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    ++number_;
    // After a last line without a line end this is one past the size, which the test at the top
    // also takes as the end.
    pos_ = end + 1;
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int number_ = 0;
};

// Splits a parameter's value at its commas ("work,voice", also quoted:
// "\"work,voice\"") and drops the quotes.
std::vector<std::string> ParameterValues(std::string_view text) {
  // Starting with one empty value keeps back() valid and gives an empty text one empty value.
  std::vector<std::string> values(1);
  for (char c : text) {
    if (c == ',') {
      values.emplace_back();
    } else if (c != '"') {
      values.back() += c;
    }
  }
  return values;
}

// group.NAME;param=value;...:value. Returns false for a line that is none.
bool ParseContentLine(const LogicalLine& line, VcardProperty* out) {
  // On false, `out` may already be partly filled and is not to be used.
  const std::string& text = line.text;
  // The name and parameters end at the first colon outside quotes.
  size_t colon = std::string::npos;
  // Quotes hide separators: in ADR;LABEL="Rd 1: rear":x the value is "x", because the first colon
  // lies inside quotes.
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon == std::string::npos || colon == 0) return false;
  out->line = line.line;
  out->value = text.substr(colon + 1);
  std::vector<std::string> parts;
  std::string part;
  quoted = false;
  for (size_t i = 0; i < colon; ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == ';' && !quoted) {
      parts.push_back(part);
      part.clear();
    } else {
      part += text[i];
    }
  }
  // No semicolon follows the last part, so it is added here; parts[0] therefore exists even
  // without parameters.
  parts.push_back(part);
  std::string name = parts[0];
  const size_t dot = name.find('.');
  if (dot != std::string::npos) {
    // "item1.TEL" gives the group "item1" and the name "TEL". A second dot would stay in the name
    // and be refused by the character check below.
    out->group = name.substr(0, dot);
    name = name.substr(dot + 1);
  }
  if (name.empty()) return false;
  for (char c : name) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
  }
  out->name = AsciiUpper(name);
  for (size_t i = 1; i < parts.size(); ++i) {
    const size_t eq = parts[i].find('=');
    VcardParameter parameter;
    if (eq == std::string::npos) {
      parameter.name = "TYPE";  // vCard 2.1: TEL;WORK;FAX
      parameter.values = {parts[i]};
    } else {
      parameter.name = AsciiUpper(parts[i].substr(0, eq));
      parameter.values = ParameterValues(std::string_view(parts[i]).substr(eq + 1));
    }
    out->parameters.push_back(std::move(parameter));
  }
  return true;
}

std::string LineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

bool VcardProperty::HasParameterValue(std::string_view parameter_name, std::string_view wanted) const {
  for (const VcardParameter& parameter : parameters) {
    if (parameter.name != parameter_name) continue;
    for (const std::string& value : parameter.values)
      if (EqualsNoCase(value, wanted)) return true;
  }
  return false;
}

// Cards are handed over as they are completed, so those before an error have already reached
// `each` when the error is returned.
std::string ReadVcards(std::string_view text, const std::function<void(Vcard&& card)>& each) {
  bool open = false;
  Vcard card;
  LogicalLine line;
  for (LogicalLines lines(text); lines.Next(&line);) {
    if (TrimBlanks(line.text).empty()) continue;
    VcardProperty property;
    if (!ParseContentLine(line, &property)) return LineError(line.line, "not a vCard content line");
    // Used to recognise the frame lines and nothing else. Another BEGIN, such as BEGIN:VCALENDAR,
    // is kept as an ordinary property inside a card and is an error outside one.
    const std::string value = AsciiUpper(TrimBlanks(property.value));
    if (property.name == "BEGIN" && value == "VCARD") {
      // Names the line where the unclosed card began, not the BEGIN that revealed it.
      if (open) return LineError(card.line, "vCard without END:VCARD");
      open = true;
      // The previous card was moved from, so a new one is assigned to start from a known empty
      // state.
      card = Vcard{};
      card.line = line.line;
    } else if (property.name == "END" && value == "VCARD") {
      if (!open) return LineError(line.line, "END:VCARD without BEGIN:VCARD");
      open = false;
      each(std::move(card));
    } else if (!open) {
      return LineError(line.line, "text outside BEGIN:VCARD ... END:VCARD");
    } else if (property.name == "VERSION") {
      // The version is kept out of the properties; if it is repeated, the last one counts.
      card.version = std::string(TrimBlanks(property.value));
    } else {
      card.properties.push_back(std::move(property));
    }
  }
  return open ? LineError(card.line, "vCard without END:VCARD") : "";
}

VcardParseResult ParseVcards(std::string_view text) {
  VcardParseResult result;
  result.error = ReadVcards(text, [&](Vcard&& card) { result.cards.push_back(std::move(card)); });
  return result;
}

std::vector<std::string> SplitVcardValue(std::string_view value, char separator) {
  // Split first, then unescape: "a\;b;c" gives "a;b" and "c", where the reverse order would give
  // three parts.
  std::vector<std::string> parts = SplitEscapedVcardValue(value, separator);
  for (std::string& part : parts) part = UnescapeVcardText(part);
  return parts;
}

std::vector<std::string> SplitEscapedVcardValue(std::string_view value, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Running to i == size() emits the last part as well, so "a;" gives "a" and an empty part, and
  // an empty value gives one empty part.
  for (size_t i = 0; i <= value.size(); ++i) {
    if (i + 1 < value.size() && value[i] == '\\') {  // a backslash at the very end is itself
      ++i;
      continue;
    }
    if (i == value.size() || value[i] == separator) {
      parts.emplace_back(value.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string UnescapeVcardText(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash with nothing after it is kept.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    // Any escaped character other than n or N stands for itself.
    out += (next == 'n' || next == 'N') ? '\n' : next;
  }
  return out;
}

}  // namespace hal
