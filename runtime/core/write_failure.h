// A write the disk refused (full, or an I/O error) that the table layer
// undid before throwing: the files are as they were before the call. Code
// that only cares for the kind catches it as the RuntimeFault (kOther) it
// is; a screen that catches it can say so and go on.
#ifndef HALDOR_RUNTIME_CORE_WRITE_FAILURE_H_
#define HALDOR_RUNTIME_CORE_WRITE_FAILURE_H_

#include <string>

#include "runtime/core/fault.h"

namespace hal {

class WriteFailure : public RuntimeFault {
 public:
  explicit WriteFailure(const std::string& description) : RuntimeFault(FaultKind::kOther, description) {}
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_WRITE_FAILURE_H_
