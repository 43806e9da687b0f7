// One contact as it travels to and from other programs' files: the 26
// character fields of NAME.DBF, the comments memo and the date of the last
// change, in UTF-8 and without the table's padding.
#ifndef HALDOR_EXCHANGE_CONTACT_CARD_H_
#define HALDOR_EXCHANGE_CONTACT_CARD_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "contacts/contact_layout.h"

namespace hal {

// The character fields by their place in the table (ContactFields()).
enum ContactText : int {
  kAcct,
  kCode1,
  kCode2,
  kCode3,
  kCode4,
  kFirst,
  kMi,
  kLast,
  kTitle,
  kCompany,
  kDept,
  kBaddr1,
  kBaddr2,
  kBcity,
  kBstate,
  kBzip,
  kBphone,
  kBext,
  kBfax,
  kHaddr1,
  kHaddr2,
  kHcity,
  kHstate,
  kHzip,
  kHphone,
  kHfax,
};

struct ContactCard {
  std::array<std::string, kEditBufferFields> text;
  std::string comments;  // lines separated by "\n"
  int32_t date = 0;      // the day of the last change; 0 when blank
  // What the file held that no field of the table takes ("Email: ..."),
  // one line each; an import keeps these lines at the end of the memo.
  std::vector<std::string> extras;
  int line = 0;  // where the contact starts in the file it was read from
};

}  // namespace hal

#endif  // HALDOR_EXCHANGE_CONTACT_CARD_H_
