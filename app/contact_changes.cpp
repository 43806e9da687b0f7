/*
 * Compares two readings of a contact field by field and asks before a save overwrites what changed
 * in between. A snapshot carries no field names: entry i belongs to entry i of ContactFields(),
 * and the labels are found by that position alone.
 */
#include "app/contact_changes.h"

#include "app/contact_layout.h"
#include "runtime/core/ascii_text.h"
#include "runtime/storage/work_area.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/yes_no_buttons.h"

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
  // An empty snapshot on either side gives no lines.
  for (size_t i = 0; i < before.size() && i < now.size(); ++i) {
    if (before[i] == now[i]) continue;
    lines.push_back(std::string(fields[i].label) + ": " + std::string(TrimTrailingBlanks(now[i])));
  }
  return lines;
}

bool ConfirmOverwrite(Runtime& rt, const std::vector<std::string>& changes) {
  // The heading, the changes and perhaps a line that counts the rest.
  constexpr size_t kShown = ui::kMaxMessageLines - 2;
  std::vector<Value> args{Value::Chars(std::string(kChangedMeanwhile))};
  for (size_t i = 0; i < changes.size() && i < kShown; ++i) args.push_back(Value::Chars(changes[i]));
  // With kShown + 3 changes the box holds the heading, kShown changes and "... and 3 more",
  // exactly kMaxMessageLines lines.
  if (changes.size() > kShown) {
    args.push_back(Value::Chars("... and " + std::to_string(changes.size() - kShown) + " more"));
  }
  ui::ShowMessage(rt, args);
  return ui::AskWithButtons(rt, kOverwriteChangesQuestion);
}

}  // namespace hal
