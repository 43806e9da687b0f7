// What another user (or another program) changed in a contact while this
// user's update form was open. The form reads the record under its lock;
// a writer that takes no lock can still change it, and the save must not
// silently put the old values back over that change.
#ifndef HALDOR_CONTACTS_CONTACT_CHANGES_H_
#define HALDOR_CONTACTS_CONTACT_CHANGES_H_

#include <string>
#include <string_view>
#include <vector>

namespace hal {

class WorkArea;

// The 26 edit-buffer fields of the current record of `area`, as texts.
using ContactSnapshot = std::vector<std::string>;

// Reads the current record of `area` again from the table and returns its
// edit-buffer fields.
ContactSnapshot ReadContactSnapshot(WorkArea& area);

// One line per field that differs between `before` and `now`, the field's
// label and its value now: "Last Name: Smyth".
std::vector<std::string> DescribeContactChanges(const ContactSnapshot& before, const ContactSnapshot& now);

}  // namespace hal

#endif  // HALDOR_CONTACTS_CONTACT_CHANGES_H_
