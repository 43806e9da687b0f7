// Makes the toolkit's helpers callable from expression texts (search and
// query conditions, label lines, list columns).
#ifndef HALDOR_UI_HELPERS_TOOLKIT_FUNCTIONS_H_
#define HALDOR_UI_HELPERS_TOOLKIT_FUNCTIONS_H_

namespace hal {
class FunctionRegistry;
}  // namespace hal

namespace hal::ui {

// Registers, as the program's own functions (FunctionKind::kProgram):
// _WILDCARD(pattern, text), DTOW(date), STOD(text), TAKEOUT(text, delimiter,
// n), PROPER(text), ALENG(array), BIGELEM(array), ADDSPACE(text, n),
// ALLBUT(text, n), CRUNCH(text, mode), STRIPSKEL(pattern) and ISPART(n, value1
// [, ... value9]), EVALQ(text), and STANDARD() and ENHANCED(). A missing argument or one of the wrong type raises
// RuntimeFault kTypeMismatch; ADDSPACE beyond the longest text the language
// holds raises kBadArgument. None of them writes anything.
void RegisterToolkitFunctions(FunctionRegistry& registry);

}  // namespace hal::ui

#endif  // HALDOR_UI_HELPERS_TOOLKIT_FUNCTIONS_H_
