/*
 * Builds browse columns from parallel lists; the expression list alone sets how many there are, so
 * surplus pictures and headings are ignored.
 */
#include "runtime/widgets/browse_columns.h"

#include <memory>

#include "runtime/lang/expression.h"

namespace hal {

std::vector<BrowseColumn> CompileBrowseColumns(Runtime& rt, const std::vector<std::string>& expressions,
                                               const std::vector<std::string>& pictures,
                                               const std::vector<std::string>& headings) {
  std::vector<BrowseColumn> columns;
  columns.reserve(expressions.size());
  for (size_t i = 0; i < expressions.size(); ++i) {
    std::shared_ptr<Expression> compiled = Expression::Compile(rt, expressions[i]);
    BrowseColumn column;
    column.heading = i < headings.size() ? headings[i] : expressions[i];
    if (i < pictures.size()) column.picture = pictures[i];
    // The closure shares ownership of the compiled expression, which therefore lives as long as
    // any copy of the column.
    column.value = [compiled](Runtime& r) { return compiled->Evaluate(r); };
    columns.push_back(std::move(column));
  }
  return columns;
}

}  // namespace hal
