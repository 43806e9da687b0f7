// The pacing of the exploding and imploding boxes. Their animations count
// delay units; one unit is a short wait that lets the display show the frame
// drawn so far. On the headless console the wait takes no real time.
#ifndef HALDOR_UI_DELAY_UNITS_H_
#define HALDOR_UI_DELAY_UNITS_H_

namespace hal {
class Console;
}  // namespace hal

namespace hal::ui {

// The real-time length of one delay unit, in seconds. Small enough that a
// pop-up of any size explodes in a few hundredths of a second (the biggest
// box takes 40 steps of 10 units) and a window of a few hundred cells
// implodes in a fraction of a second.
inline constexpr double kDelayUnitSeconds = 25e-6;

// Shows the screen and waits `units` delay units; nothing at all for 0 or
// fewer.
void PauseDelayUnits(Console& console, long units);

}  // namespace hal::ui

#endif  // HALDOR_UI_DELAY_UNITS_H_
