// The columns of DBEDIT(t, l, b, r, columns, user function, pictures,
// headings): expression texts compiled once into the cells' values. A
// column without a heading is headed by its expression text.
#ifndef HALDOR_RUNTIME_WIDGETS_BROWSE_COLUMNS_H_
#define HALDOR_RUNTIME_WIDGETS_BROWSE_COLUMNS_H_

#include <string>
#include <vector>

#include "runtime/widgets/table_browser.h"

namespace hal {

class Runtime;

// One column per expression text; pictures and headings by position, the
// missing ones empty (no picture; the text as heading). Throws RuntimeFault
// when a text is not an expression, before anything is shown.
std::vector<BrowseColumn> CompileBrowseColumns(Runtime& rt, const std::vector<std::string>& expressions,
                                               const std::vector<std::string>& pictures,
                                               const std::vector<std::string>& headings);

}  // namespace hal

#endif  // HALDOR_RUNTIME_WIDGETS_BROWSE_COLUMNS_H_
