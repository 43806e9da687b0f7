// A writer of vCard 3.0 cards: content lines ended by CR LF and folded at
// 75 octets (never inside a UTF-8 character), text values escaped.
#ifndef HALDOR_EXCHANGE_VCARD_WRITER_H_
#define HALDOR_EXCHANGE_VCARD_WRITER_H_

#include <string>
#include <string_view>
#include <vector>

namespace hal {

class VcardWriter {
 public:
  // Appends to `out`, which must outlive the writer.
  explicit VcardWriter(std::string* out) : out_(out) {}
  VcardWriter(const VcardWriter&) = delete;
  VcardWriter& operator=(const VcardWriter&) = delete;

  // BEGIN:VCARD and VERSION:3.0.
  void BeginCard();
  // END:VCARD.
  void EndCard();

  // NAME[;PARAMETERS]:value with `value` written as it is (already
  // escaped), folded.
  void AddRaw(std::string_view name_and_parameters, std::string_view value);
  // A text property: the value escaped.
  void AddText(std::string_view name_and_parameters, std::string_view text);
  // A structured property (N, ADR, ORG): each component escaped, joined
  // with ';'.
  void AddStructured(std::string_view name_and_parameters, const std::vector<std::string>& components);

 private:
  std::string* out_;
};

// `text` with backslash, comma, semicolon and line breaks escaped (a CR LF
// pair, a lone CR or LF each become \n).
std::string EscapeVcardText(std::string_view text);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_VCARD_WRITER_H_
