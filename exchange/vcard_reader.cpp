#include "exchange/vcard_reader.h"

#include <cctype>

#include "runtime/core/ascii_text.h"

namespace hal {

namespace {

struct LogicalLine {
  int line;
  std::string text;
};

// The text's lines with folded continuations (a line break followed by a
// blank or tab) joined back.
std::vector<LogicalLine> UnfoldLines(std::string_view text) {
  std::vector<LogicalLine> lines;
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    pos = end + 1;
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
      lines.back().text.append(line.substr(1));
    } else {
      lines.push_back({number, std::string(line)});
    }
  }
  return lines;
}

// Splits a parameter's value at its commas ("work,voice", also quoted:
// "\"work,voice\"") and drops the quotes.
std::vector<std::string> ParameterValues(std::string_view text) {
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
  const std::string& text = line.text;
  // The name and parameters end at the first colon outside quotes.
  size_t colon = std::string::npos;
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
  parts.push_back(part);
  std::string name = parts[0];
  const size_t dot = name.find('.');
  if (dot != std::string::npos) {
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

VcardParseResult ParseVcards(std::string_view text) {
  VcardParseResult result;
  bool open = false;
  Vcard card;
  for (const LogicalLine& line : UnfoldLines(text)) {
    if (TrimBlanks(line.text).empty()) continue;
    VcardProperty property;
    if (!ParseContentLine(line, &property)) {
      result.error = LineError(line.line, "not a vCard content line");
      return result;
    }
    const std::string value = AsciiUpper(TrimBlanks(property.value));
    if (property.name == "BEGIN" && value == "VCARD") {
      if (open) {
        result.error = LineError(card.line, "vCard without END:VCARD");
        return result;
      }
      open = true;
      card = Vcard{};
      card.line = line.line;
    } else if (property.name == "END" && value == "VCARD") {
      if (!open) {
        result.error = LineError(line.line, "END:VCARD without BEGIN:VCARD");
        return result;
      }
      open = false;
      result.cards.push_back(std::move(card));
    } else if (!open) {
      result.error = LineError(line.line, "text outside BEGIN:VCARD ... END:VCARD");
      return result;
    } else if (property.name == "VERSION") {
      card.version = std::string(TrimBlanks(property.value));
    } else {
      card.properties.push_back(std::move(property));
    }
  }
  if (open) result.error = LineError(card.line, "vCard without END:VCARD");
  return result;
}

std::vector<std::string> SplitVcardValue(std::string_view value, char separator) {
  std::vector<std::string> parts = SplitEscapedVcardValue(value, separator);
  for (std::string& part : parts) part = UnescapeVcardText(part);
  return parts;
}

std::vector<std::string> SplitEscapedVcardValue(std::string_view value, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] == '\\') {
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
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    out += (next == 'n' || next == 'N') ? '\n' : next;
  }
  return out;
}

}  // namespace hal
