// A reader of vCard files (RFC 6350 for 4.0, RFC 2426 for 3.0): lines
// unfolded, each content line split into its group, name, parameters and
// value, the cards framed by BEGIN:VCARD and END:VCARD. Values stay as
// written (escaped); SplitVcardValue() and UnescapeVcardText() take them
// apart.
#ifndef HALDOR_EXCHANGE_VCARD_READER_H_
#define HALDOR_EXCHANGE_VCARD_READER_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hal {

struct VcardParameter {
  std::string name;                 // upper case; "TYPE" for a bare 2.1 word
  std::vector<std::string> values;  // quotes removed, split at commas
};

struct VcardProperty {
  int line = 0;       // where the content line starts in the file
  std::string group;  // "" when none
  std::string name;   // upper case
  std::vector<VcardParameter> parameters;
  std::string value;  // as written, escapes kept

  // Whether parameter `name` (upper case) has `value` among its values
  // (any case); TYPE=work,voice and TYPE=WORK;TYPE=VOICE alike.
  bool HasParameterValue(std::string_view name, std::string_view value) const;
};

struct Vcard {
  int line = 0;  // the line of its BEGIN:VCARD
  std::string version;
  std::vector<VcardProperty> properties;
};

struct VcardParseResult {
  std::vector<Vcard> cards;
  // "" when the text is a well-formed sequence of cards, else what is
  // wrong and where: "line 12: vCard without END:VCARD".
  std::string error;
};

// Reads the cards of `text` one at a time, handing each to `each`, up to
// the end or the first error (the cases of ParseVcards()); returns the
// error or "".
std::string ReadVcards(std::string_view text, const std::function<void(Vcard&& card)>& each);

// Reads every card of `text` (UTF-8; CR LF or LF line ends). A line that is
// not a content line, text outside a card, a card inside a card, an END
// without BEGIN or a card left open at the end of the text is an error;
// the cards read up to it are still returned (for --partial).
VcardParseResult ParseVcards(std::string_view text);

// The components of a structured value (N, ADR, ORG) split at unescaped
// `separator` characters, each unescaped.
std::vector<std::string> SplitVcardValue(std::string_view value, char separator = ';');

// The same, each part left escaped (for a component that is itself a list:
// the street of an ADR).
std::vector<std::string> SplitEscapedVcardValue(std::string_view value, char separator);

// A text value with its escapes resolved: \n and \N a line break, and a
// backslash before a comma, semicolon or backslash dropped.
std::string UnescapeVcardText(std::string_view value);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_VCARD_READER_H_
