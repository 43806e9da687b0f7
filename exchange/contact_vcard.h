// Contacts as vCards, field by field (the mapping is written down in the
// README): N, FN, ORG, TITLE, an ADR and two TELs each for work and home,
// NOTE for the comments, REV for the date, CATEGORIES and X-HALDOR-CODES
// for the four codes, X-HALDOR-ACCT for the account number.
#ifndef HALDOR_EXCHANGE_CONTACT_VCARD_H_
#define HALDOR_EXCHANGE_CONTACT_VCARD_H_

#include <string>

#include "exchange/contact_card.h"
#include "exchange/vcard_reader.h"

namespace hal {

// Appends `contact` to `out` as one vCard 3.0.
void AppendContactVcard(const ContactCard& contact, std::string* out);

// The contact a vCard (3.0 or 4.0, also 2.1 without encodings) describes.
// What no field takes goes to `extras`.
ContactCard ContactFromVcard(const Vcard& card);

}  // namespace hal

#endif  // HALDOR_EXCHANGE_CONTACT_VCARD_H_
