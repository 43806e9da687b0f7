/*
 * Lays the entry fields over the record screen and runs one read across them. The table here gives
 * each field's variable, place and check, while its picture is looked up by name in the contact
 * layout. The fields are declared first, in table order, because the reader works on what has been
 * declared before it runs.
 */
#include "app/contact_entry_form.h"

#include <string>
#include <string_view>

#include "contacts/contact_layout.h"
#include "contacts/shared_variables.h"
#include "runtime/forms/form_reader.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

// clang-format off
constexpr EntryField kEntryFields[] = {
    {"MACCT", 2, 20, ""},       {"MFIRST", 3, 20, ""},   {"MMI", 3, 41, ""},
    {"MLAST", 3, 55, ""},       {"MTITLE", 5, 20, ""},   {"MCOMPANY", 6, 20, ""},
    {"MDEPT", 7, 20, ""},       {"MBADDR1", 8, 20, ""},  {"MBADDR2", 9, 20, ""},
    {"MBCITY", 10, 20, ""},     {"MBSTATE", 10, 49, kBusinessStateCheck},
    {"MBZIP", 10, 58, ""},      {"MBPHONE", 11, 20, ""}, {"MBEXT", 11, 41, ""},
    {"MBFAX", 11, 58, ""},      {"MHADDR1", 13, 20, ""}, {"MHADDR2", 14, 20, ""},
    {"MHCITY", 15, 20, ""},     {"MHSTATE", 15, 49, kHomeStateCheck},
    {"MHZIP", 15, 58, ""},      {"MHPHONE", 16, 20, ""}, {"MHFAX", 16, 58, ""},
    {"MCODE1", 18, 49, ""},     {"MCODE2", 18, 54, ""},  {"MCODE3", 18, 59, ""},
    {"MCODE4", 18, 64, ""},
};
// clang-format on

// The picture of the contact field an edit-buffer variable ("M" + name) holds.
std::string_view PictureOf(std::string_view variable) {
  for (const ContactField& field : ContactFields()) {
    // Dropping the leading M gives the field name: MLAST is looked for as LAST. A variable with no
    // matching field gets an empty picture.
    if (variable.substr(1) == field.name) return field.picture;
  }
  return {};
}

}  // namespace

std::span<const EntryField> EntryFields() { return kEntryFields; }

void BlankEntryFields(Runtime& rt) { BlankEditBuffer(rt); }

bool ReadEntryFields(Runtime& rt) {
  for (const EntryField& field : kEntryFields) {
    DeclareGet(rt, field.row, field.col, field.variable, PictureOf(field.variable), field.valid);
  }
  return FormReader(rt).Read();
}

}  // namespace hal
