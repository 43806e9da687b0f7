// The layout of the contact table NAME.DBF: its 28 fields in order, with the
// label, the entry picture and the save rule of each. Everything that needs
// the contact fields (the installation, the shared variables, the record
// screen, the entry form) reads this one table.
#ifndef HALDOR_CONTACTS_CONTACT_LAYOUT_H_
#define HALDOR_CONTACTS_CONTACT_LAYOUT_H_

#include <span>
#include <vector>

#include "runtime/storage/dbf/dbf_field.h"

namespace hal {

struct ContactField {
  const char* name;  // field name, upper case
  char type;         // 'C', 'M' or 'D'
  int width;
  const char* label;    // the field's entry in DESX
  const char* picture;  // entry picture on the record form; "" for none
  bool proper_case;     // saved through PROPER
};

// The 28 fields of NAME.DBF in table order.
std::span<const ContactField> ContactFields();

// The fields as the table engine creates them.
std::vector<DbfField> ContactTableStructure();

// The number of character fields (the edit buffer): the first 26.
constexpr int kEditBufferFields = 26;

}  // namespace hal

#endif  // HALDOR_CONTACTS_CONTACT_LAYOUT_H_
