/*
 * Keeps the contact table's layout in one constant array and derives the table structure from it,
 * so the two cannot differ in field order or width.
 */
#include "contacts/contact_layout.h"

namespace hal {

namespace {

// Row order matters: code that walks the edit buffer takes the first kEditBufferFields rows, ACCT
// to HFAX, by index. A character field added among them needs that count raised too, or HFAX drops
// out of the buffer. Pictures written out symbol by symbol match the width: "(###) ###-####" is 14
// characters, as is BPHONE.
constexpr ContactField kFields[] = {
    {"ACCT", 'C', 7, "Acct Num", "@!", false},
    {"CODE1", 'C', 3, "Code-1", "@!", false},
    {"CODE2", 'C', 3, "Code-2", "@!", false},
    {"CODE3", 'C', 3, "Code-3", "@!", false},
    {"CODE4", 'C', 3, "Code-4", "@!", false},
    {"FIRST", 'C', 15, "First Name", "!xxxxxxxxxxxxxx", false},
    {"MI", 'C', 1, "Middl Init", "!", false},
    {"LAST", 'C', 15, "Last Name", "!xxxxxxxxxxxxxx", false},
    {"TITLE", 'C', 15, "Title", "!xxxxxxxxxxxxxx", true},
    {"COMPANY", 'C', 40, "Company", "!xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", true},
    {"DEPT", 'C', 30, "Compny Dpt", "!xxxxxxxxxxxxxxxxxxxxxxxxxxxxx", true},
    {"BADDR1", 'C', 30, "Bus. Addr1", "", true},
    {"BADDR2", 'C', 30, "Bus. Addr2", "", true},
    {"BCITY", 'C', 20, "Bus. City", "!xxxxxxxxxxxxxxxxxxx", true},
    {"BSTATE", 'C', 2, "Bus. State", "!!", false},
    {"BZIP", 'C', 6, "Bus. Zip", "!!!!!!", false},
    {"BPHONE", 'C', 14, "Bus. Phone", "(###) ###-####", false},
    {"BEXT", 'C', 5, "Bus. Ext", "#####", false},
    {"BFAX", 'C', 14, "Bus. Fax", "(###) ###-####", false},
    {"HADDR1", 'C', 30, "Home Addr1", "", true},
    {"HADDR2", 'C', 30, "Home Addr2", "", true},
    {"HCITY", 'C', 20, "Home City", "!xxxxxxxxxxxxxxxxxxx", true},
    {"HSTATE", 'C', 2, "Home State", "!!", false},
    {"HZIP", 'C', 6, "Home Zip", "!!!!!!", false},
    {"HPHONE", 'C', 14, "Home Phone", "(###) ###-####", false},
    {"HFAX", 'C', 14, "Home Fax", "(###) ###-####", false},
    {"COMMENTS", 'M', 10, "Comments", "", false},
    {"DATE", 'D', 8, "Setup-Date", "", false},
};

}  // namespace

// The span points at static data, so callers may keep it.
std::span<const ContactField> ContactFields() { return kFields; }

std::vector<DbfField> ContactTableStructure() {
  std::vector<DbfField> out;
  // The final 0 is the number of decimals; no field here is numeric.
  for (const ContactField& f : kFields) out.push_back(NormalizedField(f.name, f.type, f.width, 0));
  return out;
}

}  // namespace hal
