// The field list of the label contents editor: the fields of the open table
// marked as they are picked, and the content-line expression built from the
// picked ones. Nothing here draws.
#ifndef HALDOR_PRINT_LABEL_FIELD_LIST_H_
#define HALDOR_PRINT_LABEL_FIELD_LIST_H_

#include <string>
#include <vector>

namespace hal {

class LabelFieldList {
 public:
  enum class Pick {
    kAdded,    // the field's part was appended
    kRemoved,  // the field was unmarked; the expression rebuilt
    kMemo,     // a memo field: "Field is type MEMO, can't include in label"
    kTooLong,  // "OOPS! That would exceed maximum contents length"
  };

  // One entry per field: its name and its type letter ("C", "N", "D", "L",
  // "M"). The lists are the caller's and are not changed.
  LabelFieldList(std::vector<std::string> names, std::vector<std::string> types);
  LabelFieldList(const LabelFieldList&) = delete;
  LabelFieldList& operator=(const LabelFieldList&) = delete;

  // The part a field adds: its name for "C", str(name) for "N", dtoc(name)
  // for "D", iif(name,"YES","NO ") for "L"; "" for a memo.
  static std::string PartFor(const std::string& name, const std::string& type);

  // Picks item i (0-based): an unmarked field is marked and its part
  // appended, joined by +" "+, unless the expression would then pass 60
  // characters (length + part + 5 > 60); a marked one is unmarked and the
  // expression rebuilt from the marked fields in list order.
  Pick Toggle(size_t i);

  // The texts shown: a marked field's name after CP437 251 and a blank.
  const std::vector<std::string>& items() const { return items_; }
  const std::string& expression() const { return expression_; }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> types_;
  std::vector<std::string> items_;
  std::vector<std::string> parts_;  // "" for a field not marked
  std::string expression_;
};

}  // namespace hal

#endif  // HALDOR_PRINT_LABEL_FIELD_LIST_H_
