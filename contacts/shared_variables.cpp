/*
 * Declares the public variables and fills them from the contact layout and from fixed lists. The
 * edit buffer is a set of variables named "M" plus the field name, while the field arrays are
 * parallel: one index gives a field's name, label, type and width. Declaring comes before
 * blanking, because BlankEditBuffer assigns to the variables by name.
 */
#include "contacts/shared_variables.h"

#include <string>
#include <vector>

#include "contacts/contact_layout.h"
#include "runtime/runtime.h"

namespace hal {

namespace {

// Returns a reference to the stored variable itself. CreateSharedVariables keeps several of these
// while it declares more publics, so it relies on DeclarePublic leaving earlier variables where
// they are.
Value& NewPublicArray(Runtime& rt, const char* name, size_t length) {
  Value& v = rt.memvars().DeclarePublic(name);
  v = Value::NewArray(length);
  return v;
}

void FillTexts(Value& array, const std::vector<const char*>& texts) {
  // The program's arrays count from 1, so texts[0] goes to element 1; the array must be at least
  // as long as the list.
  for (size_t i = 0; i < texts.size(); ++i) array.array().at(i + 1) = Value::Chars(texts[i]);
}

}  // namespace

void BlankEditBuffer(Runtime& rt) {
  auto fields = ContactFields();
  for (int i = 0; i < kEditBufferFields; ++i) {
    rt.memvars().Assign(std::string("M") + fields[i].name,
                        Value::Chars(std::string(static_cast<size_t>(fields[i].width), ' ')));
  }
}

void CreateSharedVariables(Runtime& rt) {
  auto fields = ContactFields();
  MemvarStore& mv = rt.memvars();
  // The edit buffer stops after the first kEditBufferFields fields, whereas the arrays below take
  // all of ContactFields().
  for (int i = 0; i < kEditBufferFields; ++i) mv.DeclarePublic(std::string("M") + fields[i].name);
  BlankEditBuffer(rt);

  const size_t n = fields.size();
  Value& fldsx = NewPublicArray(rt, "FLDSX", n);
  Value& desx = NewPublicArray(rt, "DESX", n);
  Value& typx = NewPublicArray(rt, "TYPX", n);
  Value& lenx = NewPublicArray(rt, "LENX", n);
  Value& de_pics = NewPublicArray(rt, "DE_PICS", n);
  Value& de_memos = NewPublicArray(rt, "DE_MEMOS", 1);
  de_memos.array().at(1) = Value::Chars("COMMENTS");
  mv.DeclarePublic("NBRMEMOS") = Value::Number(1);
  mv.DeclarePublic("DESC_LEN") = Value::Number(15);
  mv.DeclarePublic("DB_SIZE") = Value::Number(static_cast<double>(n));
  for (size_t i = 0; i < n; ++i) {
    fldsx.array().at(i + 1) = Value::Chars(fields[i].name);
    desx.array().at(i + 1) = Value::Chars(fields[i].label);
    typx.array().at(i + 1) = Value::Chars(std::string(1, fields[i].type));
    lenx.array().at(i + 1) = Value::Number(fields[i].width);
    de_pics.array().at(i + 1) = Value::Chars("");
  }

  // FLDS1, DES1 and TYP1 belong together by index: element 8 is "bstate", "State" and "C". A new
  // field needs the same position and a new length in all three, and likewise for the second view.
  FillTexts(NewPublicArray(rt, "FLDS1", 12), {"first", "last", "company", "title", "baddr1", "baddr2", "bcity",
                                              "bstate", "bzip", "bphone", "bext", "bfax"});
  FillTexts(NewPublicArray(rt, "DES1", 12), {"First Name", "Last Name", "Company", "Title", "Address 1", "Address 2",
                                             "City", "State", "Zip", "Telephone", "Ext", "Fax"});
  FillTexts(NewPublicArray(rt, "TYP1", 12), std::vector<const char*>(12, "C"));
  FillTexts(NewPublicArray(rt, "FLDS2", 9),
            {"first", "last", "haddr1", "haddr2", "hcity", "hstate", "hzip", "hphone", "hfax"});
  FillTexts(NewPublicArray(rt, "DES2", 9),
            {"First Name", "Last Name", "Address 1", "Address 2", "City", "State", "Zip", "Telephone", "Fax"});
  FillTexts(NewPublicArray(rt, "TYP2", 9), std::vector<const char*>(9, "C"));
  FillTexts(NewPublicArray(rt, "TVIEW", 4), {"Business data", "Home data", "All data", "Quit to main"});
  mv.DeclarePublic("MNUMREC") = Value::Number(0);
}

}  // namespace hal
