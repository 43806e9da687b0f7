/*
 * Keeps the callable functions in a map keyed by upper-case name, and raises a generation number
 * on registration so that compiled calls know to look their function up again.
 */
#include "runtime/lang/function_registry.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "runtime/core/ascii_text.h"

namespace hal {

void FunctionRegistry::Register(FunctionInfo info) {
  info.name = AsciiUpper(info.name);
  // The key is a copy because `info`, its name included, is moved from in the next statement.
  std::string key = info.name;
  functions_[key] = std::move(info);
  ++generation_;
}

namespace {

// Sorted, for the binary search.
constexpr std::string_view kPureFunctions[] = {
    "ABS",       "ALLTRIM", "ASC",     "AT",        "CDOW",     "CHR",     "CMONTH", "CTOD",    "DATE",
    "DAY",       "DELETED", "DESCEND", "DOW",       "DTOC",     "DTOS",    "EMPTY",  "HARDCR",  "INT",
    "LEFT",      "LEN",     "LOWER",   "LTRIM",     "MEMOLINE", "MLCOUNT", "MONTH",  "RAT",     "RECNO",
    "REPLICATE", "RIGHT",   "ROUND",   "RTRIM",     "SOUNDEX",  "SPACE",   "STR",    "STRTRAN", "STRZERO",
    "STUFF",     "SUBSTR",  "TIME",    "TRANSFORM", "TRIM",     "UPPER",   "VAL",    "YEAR",
};

}  // namespace

bool FunctionRegistry::IsPure(const FunctionInfo& fn) {
  // A program function registered under a listed name, say LEFT, is still refused, and so is a
  // built-in that the list lacks.
  if (fn.kind != FunctionKind::kBuiltin) return false;
  return std::binary_search(std::begin(kPureFunctions), std::end(kPureFunctions), std::string_view(fn.name));
}

const FunctionInfo* FunctionRegistry::Find(std::string_view name) const {
  auto it = functions_.find(AsciiUpper(name));
  return it == functions_.end() ? nullptr : &it->second;
}

}  // namespace hal
