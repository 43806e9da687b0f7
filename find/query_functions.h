// The query builder's functions that built conditions call from their
// texts.
#ifndef HALDOR_FIND_QUERY_FUNCTIONS_H_
#define HALDOR_FIND_QUERY_FUNCTIONS_H_

#include <string_view>

namespace hal {

class FunctionRegistry;

// SFQ_CNTAIN: true when one of the pieces of `list`, separated by ";", is
// contained in `text`. The pieces are tried in order up to the first empty
// one, so "a;;b" tries only "a" and an empty list matches nothing.
bool ContainsAnyPiece(std::string_view text, std::string_view list);

// Registers SFQ_CNTAIN(text, list) as one of the program's own functions
// (TYPE() of a text calling it is "UI"). It has no side effect; arguments
// that are not character raise RuntimeFault kTypeMismatch.
void RegisterQueryFunctions(FunctionRegistry& registry);

}  // namespace hal

#endif  // HALDOR_FIND_QUERY_FUNCTIONS_H_
