// STANDARD() and ENHANCED(): the attributes of the current colour setting's
// first two pairs, for the primitives that write attributes straight into
// the screen cells (PRNT, ATT, BXX, XBXX).
#ifndef HALDOR_UI_HELPERS_CURRENT_COLORS_H_
#define HALDOR_UI_HELPERS_CURRENT_COLORS_H_

#include <string_view>

namespace hal {
class Console;
class FunctionRegistry;
}  // namespace hal

namespace hal::ui {

// STANDARD(): the attribute of the standard pair of the console's colour
// setting ("W+/R,N/W" gives 79).
int CurrentStandardAttribute(Console& console);
// ENHANCED(): the attribute of the enhanced pair ("W+/R,N/W" gives 112).
int CurrentEnhancedAttribute(Console& console);

// Puts back a colour setting as SetColor("") read it: every pair it names,
// and an unselected pair that again follows the enhanced one when the
// setting did not name it. Windows restore the colours they found with it.
// An empty text changes nothing.
void RestoreColor(Console& console, std::string_view setting);

// Registers STANDARD() and ENHANCED() as the program's own functions: they
// only read the colour setting. The rest of the screen toolkit paints the
// screen and is called from the program's code only, never from a text.
void RegisterColorFunctions(FunctionRegistry& registry);

}  // namespace hal::ui

#endif  // HALDOR_UI_HELPERS_CURRENT_COLORS_H_
