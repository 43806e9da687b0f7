/*
 * Keeps parallel lists, one entry per field, in which a non-empty part means the field is picked.
 * Picking appends to the expression in the order of the picks, while unpicking rebuilds it in list
 * order, so the remaining parts can change places.
 */
#include "print/label_field_list.h"

#include "print/label_definition.h"
#include "runtime/core/ascii_text.h"

namespace hal {

namespace {

constexpr char kMark = static_cast<char>(251);
constexpr const char* kJoin = "+\" \"+";

}  // namespace

LabelFieldList::LabelFieldList(std::vector<std::string> names, std::vector<std::string> types)
    : names_(std::move(names)), types_(std::move(types)), items_(names_), parts_(names_.size()) {
  // A types list that is too short is filled up with "C", so Toggle can index it for each name.
  types_.resize(names_.size(), "C");
}

std::string LabelFieldList::PartFor(const std::string& name, const std::string& type) {
  const std::string t = AsciiUpper(TrimBlanks(type));
  if (t == "M") return "";
  if (t == "N") return "str(" + name + ")";
  if (t == "D") return "dtoc(" + name + ")";
  if (t == "L") return "iif(" + name + ",\"YES\",\"NO \")";
  return name;
}

LabelFieldList::Pick LabelFieldList::Toggle(size_t i) {
  if (i >= names_.size()) return Pick::kRemoved;
  const std::string name(TrimBlanks(names_[i]));
  if (!parts_[i].empty()) {
    parts_[i].clear();
    items_[i] = names_[i];
    expression_.clear();
    for (const std::string& part : parts_) {
      if (part.empty()) continue;
      if (!expression_.empty()) expression_ += kJoin;
      expression_ += part;
    }
    return Pick::kRemoved;
  }
  const std::string part = PartFor(name, types_[i]);
  if (part.empty()) return Pick::kMemo;
  // The 5 is the length of the join and is counted even for the first part: 40 + 15 + 5 is
  // accepted, 40 + 16 + 5 is refused.
  if (expression_.size() + part.size() + 5 > static_cast<size_t>(kLabelLineWidth)) return Pick::kTooLong;
  items_[i] = std::string(1, kMark) + " " + names_[i];
  parts_[i] = part;
  if (!expression_.empty()) expression_ += kJoin;
  expression_ += part;
  return Pick::kAdded;
}

}  // namespace hal
