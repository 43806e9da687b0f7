/*
 * Appends vCard lines to the caller's string. AddText() and AddStructured() escape their values
 * and pass them to AddRaw(), which does the folding. The caller brackets the properties with
 * BeginCard() and EndCard(); the order is not checked.
 */
#include "exchange/vcard_writer.h"

namespace hal {

namespace {

constexpr size_t kFoldOctets = 75;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void VcardWriter::BeginCard() { out_->append("BEGIN:VCARD\r\nVERSION:3.0\r\n"); }

void VcardWriter::EndCard() { out_->append("END:VCARD\r\n"); }

void VcardWriter::AddRaw(std::string_view name_and_parameters, std::string_view value) {
  std::string line;
  line.reserve(name_and_parameters.size() + 1 + value.size());
  line.append(name_and_parameters).append(1, ':').append(value);
  // The first line holds 75 octets, each continuation a blank and 74.
  size_t pos = 0;
  size_t room = kFoldOctets;
  while (line.size() - pos > room) {
    // A line of 200 octets is cut into 75, 74 and 51. If the octet at the cut continues a UTF-8
    // character, the cut moves back to that character's first octet.
    size_t cut = pos + room;
    while (cut > pos && IsContinuationByte(line[cut])) --cut;
    out_->append(line, pos, cut - pos).append("\r\n ");
    pos = cut;
    // The leading blank takes one of the 75 octets.
    room = kFoldOctets - 1;
  }
  out_->append(line, pos, std::string::npos).append("\r\n");
}

void VcardWriter::AddText(std::string_view name_and_parameters, std::string_view text) {
  AddRaw(name_and_parameters, EscapeVcardText(text));
}

void VcardWriter::AddStructured(std::string_view name_and_parameters, const std::vector<std::string>& components) {
  std::string value;
  for (size_t i = 0; i < components.size(); ++i) {
    // Empty components keep their separators, so "Doe", "Ann" and "" give "Doe;Ann;" and positions
    // stay meaningful.
    if (i > 0) value += ';';
    value += EscapeVcardText(components[i]);
  }
  AddRaw(name_and_parameters, value);
}

std::string EscapeVcardText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ',': out += "\\,"; break;
      case ';': out += "\\;"; break;
      case '\r':
        // Skips the LF of a pair, so CR LF yields one escape instead of two.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += "\\n";
        break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace hal
