// A file that could not be opened, told the way the open-failure dialog
// tells it: the system's error number and the cause in a few words
// ("Permission denied", "the header is damaged", "the memo file NAME.DBT
// is empty"). Thrown wherever a table or memo file is opened; code that
// only cares for the kind catches it as the RuntimeFault it is.
#ifndef HALDOR_RUNTIME_CORE_OPEN_FAILURE_H_
#define HALDOR_RUNTIME_CORE_OPEN_FAILURE_H_

#include <string>

#include "runtime/core/fault.h"

namespace hal {

class OpenFailure : public RuntimeFault {
 public:
  // `description` is the whole text for a fault report; `error` the errno
  // value (or, for damage, EILSEQ); `cause` short enough for row 0 beside
  // the file name and the number.
  OpenFailure(FaultKind kind, const std::string& description, int error, std::string cause)
      : RuntimeFault(kind, description), error_(error), cause_(std::move(cause)) {}

  int error() const { return error_; }
  const std::string& cause() const { return cause_; }

 private:
  int error_;
  std::string cause_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_OPEN_FAILURE_H_
