// The toolkit's start-up: the colour scheme, the printer port and the query
// variable. Every toolkit entry point may call StartToolkit(); only the first
// call of a run acts.
#ifndef HALDOR_UI_HELPERS_TOOLKIT_STARTUP_H_
#define HALDOR_UI_HELPERS_TOOLKIT_STARTUP_H_

#include <string>

namespace hal {
class Runtime;
}

namespace hal::ui {

// The version label stored in _SUPERFUNC.
inline constexpr const char* kToolkitVersion = "Haldor toolkit 1.0";

// INITSUP. Does nothing once _SUPERFUNC is a character variable. Otherwise
// makes the colour variables public (C_NORMCOL, C_NORMMENU, C_POPCOL,
// C_POPMENU, C_FRAME, C_SHADATT, C_SHADPOS, C_XPLODE) and fills them: on a
// colour display from COLORS.MEM in the current directory when it exists
// (only those eight variables are taken from the file, whatever else it
// holds), else with the colour defaults; on a monochrome display with the
// monochrome defaults. _SUPISCOLOR, when it is a logical variable, overrides
// the display's own answer. Then sets _SUPERFUNC, _SUPERPRN ("LPT1") and
// QUERY_EXP ("") as publics. Returns "".
std::string StartToolkit(Runtime& rt);

}  // namespace hal::ui

#endif  // HALDOR_UI_HELPERS_TOOLKIT_STARTUP_H_
