// The progress of a long import or export on standard error, rewritten in
// place ("Importing contacts: 12000 of 100000"), when standard error is a
// terminal; nothing at all otherwise, so scripts stay quiet.
#ifndef HALDOR_EXCHANGE_PROGRESS_LINE_H_
#define HALDOR_EXCHANGE_PROGRESS_LINE_H_

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace hal {

class ProgressLine {
 public:
  // Shows on `err` when `enabled`, each line starting with `what`.
  ProgressLine(std::FILE* err, bool enabled, std::string what);
  // Clears the line.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // `done` of `total` (0: unknown) finished; redrawn at most ten times a
  // second.
  void Update(uint64_t done, uint64_t total);

 private:
  std::FILE* err_;
  bool enabled_;
  bool shown_ = false;
  std::string what_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace hal

#endif  // HALDOR_EXCHANGE_PROGRESS_LINE_H_
