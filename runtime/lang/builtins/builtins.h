// The language's built-in functions, registered into a FunctionRegistry so
// that expression texts can call them by name.
//
// Nothing registered here writes, renames or erases a file or runs a
// command: expression texts arrive in files other people send.
//
// Choices that other modules rely on:
// - Case: UPPER, LOWER, ISUPPER, ISLOWER, ISALPHA and the "@!" and "!"
//   pictures change and recognise the ASCII letters only. Accented CP437
//   letters are left as they are, so index keys built with UPPER() never
//   depend on a national table.
// - DESCEND(v) turns ascending order of the result into descending order of
//   `v`: text becomes, byte by byte, b -> (256 - b) & 255 over the whole
//   string (blanks included; the index engine compares the result as bytes);
//   a number becomes -n with the same width and decimals; a date becomes the
//   number -(day number), the blank date 0; a logical is negated. Texts of
//   the same length, as fixed-width key fields are, invert exactly.
// - CTOD() reads a two-digit year as the year within 50 years of today's
//   year (from the run time's clock), so dates typed as "01/02/30" stay in
//   the present century instead of all falling into the 1900s.
#ifndef HALDOR_RUNTIME_LANG_BUILTINS_BUILTINS_H_
#define HALDOR_RUNTIME_LANG_BUILTINS_BUILTINS_H_

#include "runtime/lang/function_registry.h"

namespace hal {

// Registers every built-in below into `registry` (replacing any of the same
// name).
void RegisterBuiltins(FunctionRegistry& registry);

// The groups RegisterBuiltins() is made of, one per concept.
// UPPER LOWER TRIM RTRIM LTRIM ALLTRIM SUBSTR LEFT RIGHT AT RAT STUFF STRTRAN
// REPLICATE SPACE LEN CHR ASC SOUNDEX DESCEND TRANSFORM ISALPHA ISDIGIT
// ISUPPER ISLOWER.
void RegisterStringBuiltins(FunctionRegistry& registry);
// STR STRZERO VAL INT ROUND MAX MIN ABS.
void RegisterNumberBuiltins(FunctionRegistry& registry);
// DATE DAY MONTH YEAR DOW CDOW CMONTH DTOC CTOD DTOS TIME.
void RegisterDateBuiltins(FunctionRegistry& registry);
// AFILL ACOPY ADEL AINS ASCAN ASORT.
void RegisterArrayBuiltins(FunctionRegistry& registry);
// MEMOLINE MLCOUNT HARDCR.
void RegisterMemoBuiltins(FunctionRegistry& registry);
// EMPTY MEMORY PCOUNT.
void RegisterMiscBuiltins(FunctionRegistry& registry);

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_BUILTINS_BUILTINS_H_
