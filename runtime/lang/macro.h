// Macro substitution in expression texts: "&name" and "&name." are replaced
// by the value of the character variable `name` before the text is compiled.
//
// Only text outside string literals is substituted, so that a value a user
// typed into a query ("AT&T") stays as typed. An ampersand not followed by a
// name, and "&name" when `name` is no character variable, are left unchanged;
// when the text then does not compile, the compiler reports the variable
// ("Macro variable NAME is undefined or not character") rather than the "&".
#ifndef HALDOR_RUNTIME_LANG_MACRO_H_
#define HALDOR_RUNTIME_LANG_MACRO_H_

#include <string>
#include <string_view>

namespace hal {

class MemvarStore;

// True when `text` holds an ampersand outside string literals, that is when
// SubstituteMacros() may change it.
bool HasMacro(std::string_view text);

// Writes `text` with its macros replaced into `out`. Substitution is one
// pass: text that a variable brings in is not searched for macros again.
// When `unresolved` is given, it receives the first name that was left as
// written because it is no character variable ("" when there is none).
void SubstituteMacros(const MemvarStore& memvars, std::string_view text, std::string* out,
                      std::string* unresolved = nullptr);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_MACRO_H_
