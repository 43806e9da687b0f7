// The record screen's Key command: finds a contact by the beginning of its
// key in the controlling order (last name, company name or account
// number), or lets the user pick one from the lookup list of keys.
#ifndef HALDOR_FIND_KEY_SEEK_H_
#define HALDOR_FIND_KEY_SEEK_H_

#include <string>
#include <string_view>

namespace hal {

class Runtime;

// The title of the lookup list the Key command opens.
inline constexpr std::string_view kKeyLookupTitle = "Lookup Table of Key";

// The entry prompt for a controlling key text: the last-name, company or
// account-number prompt for the program's three contact keys (compared
// without regard to case or blanks), a general one for any other key.
std::string KeySeekPrompt(std::string_view key_text);

// The Key command on the current work area. Goes to the first record in
// the controlling order and asks for a key with POPREAD (a 40-character
// entry under the prompt, picture "@!"):
//   Esc          - the keyboard queue is cleared; the pointer stays on the
//                  first record (or, after a search that failed, at end of
//                  file);
//   empty entry  - the lookup list of the key expression, titled "Lookup
//                  Table of Key"; the queue is cleared and the pointer is
//                  left on the record highlighted there;
//   a key        - EXACT is switched off and the entry, trailing blanks
//                  removed, is sought: found, the pointer is on the first
//                  record whose key begins with it; not found, "No records
//                  found." is shown and the prompt comes back with the entry
//                  still in it.
// Without a controlling index every entry counts as not found.
void KeySeek(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_FIND_KEY_SEEK_H_
