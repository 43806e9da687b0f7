#include "ui/video/delay_units.h"

#include "runtime/screen/console.h"

namespace hal::ui {

AnimationPacer::~AnimationPacer() {
  if (owed_ <= 0) return;
  try {
    console_.Pause(owed_);
  } catch (...) {
    // A display that fails while an animation unwinds has nothing to add.
  }
}

void AnimationPacer::Pause(long units) {
  if (units <= 0) return;
  console_.Refresh();
  owed_ += static_cast<double>(units) * kDelayUnitSeconds;
  if (owed_ >= kShortestWait) {
    console_.Pause(owed_);
    owed_ = 0;
  }
}

}  // namespace hal::ui
