/*
 * Turns delay units into one console pause: 400 units wait 0.01 second.
 */
#include "ui/delay_units.h"

#include "runtime/console.h"

namespace hal::ui {

void PauseDelayUnits(Console& console, long units) {
  if (units <= 0) return;
  console.Pause(static_cast<double>(units) * kDelayUnitSeconds);
}

}  // namespace hal::ui
