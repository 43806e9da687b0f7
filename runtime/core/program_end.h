// Ends the program from wherever it runs: thrown when the user answers N
// to a Retry? (Y/N) question (and by QUIT), caught by the main program's
// top level, which returns the status. Unwinding on the way closes tables
// and files in order. It is not a std::exception, so that code catching
// faults (catch std::exception) lets it through.
#ifndef HALDOR_RUNTIME_CORE_PROGRAM_END_H_
#define HALDOR_RUNTIME_CORE_PROGRAM_END_H_

namespace hal {

class ProgramEnd {
 public:
  explicit ProgramEnd(int status) : status_(status) {}
  // The exit status for the main program to return.
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_PROGRAM_END_H_
