// Keeps a caller's pending GETs aside while a pop-up reads a form of its
// own, so the pop-up's READ edits only its own fields and the caller's form
// is still there afterwards.
#ifndef HALDOR_UI_DIALOGS_PENDING_GETS_ASIDE_H_
#define HALDOR_UI_DIALOGS_PENDING_GETS_ASIDE_H_

#include <utility>
#include <vector>

#include "runtime/screen/console.h"

namespace hal::ui {

class PendingGetsAside {
 public:
  // Takes the pending GETs out of the console.
  explicit PendingGetsAside(Console& console) : console_(console), saved_(std::move(console.pending_gets())) {
    console_.pending_gets().clear();
  }
  // Puts them back in place of whatever is pending then, also when the
  // pop-up unwinds.
  ~PendingGetsAside() { console_.pending_gets() = std::move(saved_); }
  PendingGetsAside(const PendingGetsAside&) = delete;
  PendingGetsAside& operator=(const PendingGetsAside&) = delete;

 private:
  Console& console_;
  std::vector<GetField> saved_;
};

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_PENDING_GETS_ASIDE_H_
