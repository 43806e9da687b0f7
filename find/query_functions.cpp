/*
 * Tests a text against a list of pieces separated by semicolons and makes that test callable from
 * expressions. The registered function checks its arguments and then hands both texts to
 * ContainsAnyPiece, which does the work.
 */
#include "find/query_functions.h"

#include <span>
#include <string>

#include "runtime/core/delimited_field.h"
#include "runtime/core/fault.h"
#include "runtime/lang/function_registry.h"

namespace hal {

namespace {

// TAKEOUT numbers its fields from 1; a list has at most this many pieces to
// try (a 220-character query holds fewer).
constexpr int64_t kMaxPieces = 1000;

}  // namespace

// With the text "xcdx" and the list "ab;cd", n = 1 gives "ab", which is not found, and n = 2 gives
// "cd", which is. Letter case counts, so a caller that ignores case must upper-case both
// arguments.
bool ContainsAnyPiece(std::string_view text, std::string_view list) {
  for (int64_t n = 1; n <= kMaxPieces; ++n) {
    const std::string piece = DelimitedField(list, ";", n);
    if (piece.empty()) return false;
    if (text.find(piece) != std::string_view::npos) return true;
  }
  return false;
}

void RegisterQueryFunctions(FunctionRegistry& registry) {
  registry.Register(FunctionInfo{"SFQ_CNTAIN",
                                 [](Runtime&, std::span<Value> args) {
                                   // Both arguments are checked before either text is read.
                                   for (size_t i = 0; i < 2; ++i) {
                                     if (!args[i].is_text()) {
                                       throw RuntimeFault(
                                           FaultKind::kTypeMismatch,
                                           "SFQ_CNTAIN(): argument " + std::to_string(i + 1) + " is not character");
                                     }
                                   }
                                   return Value::Logical(ContainsAnyPiece(args[0].text(), args[1].text()));
                                 },
                                 FunctionKind::kProgram, 2, 2});
}

}  // namespace hal
