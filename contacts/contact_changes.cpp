/*
 * Takes a contact's character fields as texts and reports, field by field, where two such readings
 * differ.
 */
#include "contacts/contact_changes.h"

#include "contacts/contact_layout.h"
#include "runtime/core/ascii_text.h"
#include "runtime/storage/work_area.h"

namespace hal {

ContactSnapshot ReadContactSnapshot(WorkArea& area) {
  area.Skip(0);  // the record as the table holds it now
  ContactSnapshot out;
  auto fields = ContactFields();
  for (int i = 0; i < kEditBufferFields; ++i) out.push_back(area.GetField(fields[i].name).text());
  return out;
}

std::vector<std::string> DescribeContactChanges(const ContactSnapshot& before, const ContactSnapshot& now) {
  std::vector<std::string> lines;
  auto fields = ContactFields();
  // Both snapshots follow the layout's order, so one index finds the old value, the new value and
  // the label. A field that was emptied shows its label with nothing after it.
  for (size_t i = 0; i < before.size() && i < now.size(); ++i) {
    if (before[i] == now[i]) continue;
    lines.push_back(std::string(fields[i].label) + ": " + std::string(TrimTrailingBlanks(now[i])));
  }
  return lines;
}

}  // namespace hal
