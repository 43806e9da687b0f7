// ACHOICE: a scrolling list of texts in a window, one item per row, the
// current item in the enhanced colour. The list returns the number of the
// item chosen with Enter (1-based), 0 on Esc.
//
// Without a user function the list handles every key itself: Up, Down,
// PgUp, PgDn, Home and Ctrl-PgUp (first item), End and Ctrl-PgDn (last
// item), Ctrl-Home and Ctrl-End (first and last item in the window), Enter,
// Esc, and letters, which move to the next selectable item beginning with
// that letter (without regard to case, wrapping at the end).
//
// With a user function the list moves on the movement keys only; every
// other key (Enter, Esc, letters, Left, Right, function keys) is a
// keystroke exception handed to the user function, which decides. The
// user function is also told when the list is idle (no key waiting), when
// the user tried to move past the first or the last item, and when no item
// can be chosen; its return code tells the list what to do next. It is
// consulted once per key: after the key's movement (idle, or the top or
// bottom it met) or for the key itself (an exception, followed by an idle
// call). Idle calls wait while keys the program queued remain.
#ifndef HALDOR_RUNTIME_WIDGETS_PICK_LIST_H_
#define HALDOR_RUNTIME_WIDGETS_PICK_LIST_H_

#include <functional>
#include <string>
#include <vector>

namespace hal {

class Runtime;

// What the list tells its user function.
enum class PickMode {
  kIdle = 0,       // no key is waiting
  kTopHit = 1,     // the user tried to move above the first item
  kBottomHit = 2,  // the user tried to move below the last item
  kException = 3,  // a key the list does not handle (LASTKEY() tells which)
  kNoItem = 4,     // no item can be chosen
};

// What the user function tells the list.
enum PickAction {
  kPickAbort = 0,     // end, returning 0
  kPickSelect = 1,    // end, returning the current item
  kPickContinue = 2,  // go on
  kPickGoto = 3,      // move to the next item that begins with the last key, go on
};

// Called with the mode, the current item (1-based) and its row relative to
// the window's top (0-based); returns a PickAction. It may read LASTKEY(),
// queue keys and draw on the screen.
using PickUserFunction = std::function<int(Runtime& rt, PickMode mode, int item, int row)>;

class PickList {
 public:
  // A list over `items` in the window (top, left) - (bottom, right), all
  // items selectable, the first one current, no user function.
  PickList(Runtime& rt, int top, int left, int bottom, int right, std::vector<std::string> items);
  PickList(const PickList&) = delete;
  PickList& operator=(const PickList&) = delete;

  // Which items can be chosen, by position; items beyond the vector are
  // selectable. Items that cannot be chosen are shown but skipped.
  void set_selectable(std::vector<bool> selectable) { selectable_ = std::move(selectable); }
  void set_user_function(PickUserFunction fn) { user_function_ = std::move(fn); }
  // The item that is current at the start (1-based; out of range counts as
  // the first) and the window row it is shown on (0-based; clamped so that
  // the window stays filled where the list allows).
  void set_initial(int item, int row) {
    initial_item_ = item;
    initial_row_ = row;
  }

  // Runs the list until an item is chosen (its number) or the list is left
  // (0). With no items, or no item that can be chosen and no user function,
  // returns 0 at once. A window with no rows or columns returns 0 at once.
  int Run();

 private:
  bool Selectable(int index) const;
  int NextSelectable(int from, int step) const;  // -1 when none in that direction
  int FirstSelectable() const { return NextSelectable(0, 1); }
  int LastSelectable() const { return NextSelectable(static_cast<int>(items_.size()) - 1, -1); }
  int NextByLetter(int key) const;  // -1 when no item begins with that key
  void MoveTo(int index);           // makes `index` current and scrolls it into view
  void Draw() const;
  int Height() const { return bottom_ - top_ + 1; }

  Runtime& rt_;
  int top_, left_, bottom_, right_;
  std::vector<std::string> items_;
  std::vector<bool> selectable_;
  PickUserFunction user_function_;
  int initial_item_ = 1;
  int initial_row_ = 0;
  int current_ = 0;  // index of the current item
  int first_ = 0;    // index of the item on the window's top row
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_WIDGETS_PICK_LIST_H_
