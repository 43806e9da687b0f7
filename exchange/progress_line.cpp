/*
 * Redraws one terminal line by returning to its start, dropping updates that come within 100 ms of
 * the last one drawn.
 */
#include "exchange/progress_line.h"

namespace hal {

ProgressLine::ProgressLine(std::FILE* err, bool enabled, std::string what)
    : err_(err), enabled_(enabled), what_(std::move(what)) {}

ProgressLine::~ProgressLine() {
  // Returns to the first column and erases to the line's end, only if something was drawn.
  if (shown_) std::fprintf(err_, "\r\033[K");
}

void ProgressLine::Update(uint64_t done, uint64_t total) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first update passes whatever the time.
  if (shown_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  shown_ = true;
  if (total > 0) {
    std::fprintf(err_, "\r%s: %llu of %llu", what_.c_str(), static_cast<unsigned long long>(done),
                 static_cast<unsigned long long>(total));
  } else {
    std::fprintf(err_, "\r%s: %llu", what_.c_str(), static_cast<unsigned long long>(done));
  }
  std::fflush(err_);
}

}  // namespace hal
