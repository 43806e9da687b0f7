// DB_NAVIG: the table view's help screen of navigation keys.
#ifndef HALDOR_FIND_NAVIGATION_HELP_H_
#define HALDOR_FIND_NAVIGATION_HELP_H_

namespace hal {
class Runtime;

// Opens a box from (1, 4) to (23, 70) in C_POPCOL, writes the key list at
// column 5, waits up to 30 seconds or for a key and removes the box.
void ShowNavigationHelp(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_FIND_NAVIGATION_HELP_H_
