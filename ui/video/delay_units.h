// The pacing of the exploding and imploding boxes. Their animations count
// delay units after each step or cell; one unit is a short wait. Every pause
// shows the screen as it is, so each frame reaches the display; the waiting
// itself is gathered up and done once at least a millisecond is owed, which
// keeps the total close to the units counted however short each pause is.
// On the headless console the waits take no real time.
#ifndef HALDOR_UI_VIDEO_DELAY_UNITS_H_
#define HALDOR_UI_VIDEO_DELAY_UNITS_H_

namespace hal {
class Console;
}  // namespace hal

namespace hal::ui {

// The real-time length of one delay unit, in seconds. A pop-up explodes in
// a few milliseconds (at most a dozen steps of 10 units are paced), and a
// window of a thousand cells implodes in about a fifth of a second of
// waiting (20 units a cell) plus the display's own time for each frame.
inline constexpr double kDelayUnitSeconds = 10e-6;

class AnimationPacer {
 public:
  // Waits owed are gathered until this much is owed.
  static constexpr double kShortestWait = 1e-3;

  explicit AnimationPacer(Console& console) : console_(console) {}
  // Waits out what is still owed.
  ~AnimationPacer();
  AnimationPacer(const AnimationPacer&) = delete;
  AnimationPacer& operator=(const AnimationPacer&) = delete;

  // A pause of `units` delay units: shows the screen and owes the wait.
  // Nothing at all for 0 or fewer units.
  void Pause(long units);

 private:
  Console& console_;
  double owed_ = 0;
};

}  // namespace hal::ui

#endif  // HALDOR_UI_VIDEO_DELAY_UNITS_H_
