// Ends the program from wherever it runs: thrown when the user answers N
// to a Retry? (Y/N) question (and by QUIT), caught by the main program's
// top level, which returns the status. Unwinding on the way closes tables
// and files in order.
#ifndef HALDOR_RUNTIME_PROGRAM_END_H_
#define HALDOR_RUNTIME_PROGRAM_END_H_

#include <exception>

namespace hal {

class ProgramEnd : public std::exception {
 public:
  explicit ProgramEnd(int status) : status_(status) {}
  const char* what() const noexcept override { return "program ended"; }
  // The exit status for the main program to return.
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_PROGRAM_END_H_
