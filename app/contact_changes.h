// What another user (or another program) changed in a contact while this
// user's update form was open. The form reads the record under its lock;
// a writer that takes no lock can still change it, and the save must not
// silently put the old values back over that change.
#ifndef HALDOR_APP_CONTACT_CHANGES_H_
#define HALDOR_APP_CONTACT_CHANGES_H_

#include <string>
#include <string_view>
#include <vector>

namespace hal {

class Runtime;
class WorkArea;

// The 26 edit-buffer fields of the current record of `area`, as texts.
using ContactSnapshot = std::vector<std::string>;

// Reads the current record of `area` again from the table and returns its
// edit-buffer fields.
ContactSnapshot ReadContactSnapshot(WorkArea& area);

// One line per field that differs between `before` and `now`, the field's
// label and its value now: "Last Name: Smyth".
std::vector<std::string> DescribeContactChanges(const ContactSnapshot& before, const ContactSnapshot& now);

// Shown over the changes; then the question.
inline constexpr std::string_view kChangedMeanwhile = "Another user changed this record meanwhile:";
inline constexpr std::string_view kOverwriteChangesQuestion = "Save your data over these changes?";

// Shows `changes` (at most the lines a message holds, the rest counted)
// and asks kOverwriteChangesQuestion; true for yes.
bool ConfirmOverwrite(Runtime& rt, const std::vector<std::string>& changes);

}  // namespace hal

#endif  // HALDOR_APP_CONTACT_CHANGES_H_
