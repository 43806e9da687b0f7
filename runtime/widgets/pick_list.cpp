/*
 * Shows a scrolling list and moves a current item over the selectable ones until a key or the user
 * function ends it. Two indexes carry the state: the current item and the item on the window's top
 * row; MoveTo keeps the first inside the window set by the second. Run draws, consults the user
 * function if there is one, waits for a key and turns it into a move, a result or the mode for the
 * next consultation.
 */
#include "runtime/widgets/pick_list.h"

#include <algorithm>
#include <cctype>

#include "runtime/core/ascii_text.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"

namespace hal {

PickList::PickList(Runtime& rt, int top, int left, int bottom, int right, std::vector<std::string> items)
    : rt_(rt), top_(top), left_(left), bottom_(bottom), right_(right), items_(std::move(items)) {}

bool PickList::Selectable(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return false;
  // Positions beyond the flags count as selectable, so an empty flag vector leaves the whole list
  // open.
  return static_cast<size_t>(index) >= selectable_.size() || selectable_[index];
}

int PickList::NextSelectable(int from, int step) const {
  // The search tests the starting index itself, so callers that want a different item pass
  // current_ + 1 or current_ - 1. A start outside the list gives -1 at once.
  for (int i = from; i >= 0 && i < static_cast<int>(items_.size()); i += step) {
    if (Selectable(i)) return i;
  }
  return -1;
}

int PickList::NextByLetter(int key) const {
  if (key < 32 || key > 255) return -1;
  const int n = static_cast<int>(items_.size());
  const char wanted = AsciiUpper(static_cast<char>(key));
  for (int step = 1; step <= n; ++step) {
    // Starts after the current item and wraps, reaching the current item last: with 5 items and
    // index 3 current, the order is 4, 0, 1, 2, 3. Repeating a letter thus cycles through its
    // items.
    int i = (current_ + step) % n;
    if (!Selectable(i) || items_[i].empty()) continue;
    if (AsciiUpper(items_[i][0]) == wanted) return i;
  }
  return -1;
}

void PickList::MoveTo(int index) {
  current_ = index;
  if (current_ < first_) first_ = current_;
  // Scrolls only as far as needed: with a height of 5 and the top at 0, moving to index 7 sets the
  // top to 3, which puts the item on the bottom row.
  if (current_ >= first_ + Height()) first_ = current_ - Height() + 1;
  if (first_ < 0) first_ = 0;
}

void PickList::Draw() const {
  Console& console = rt_.console();
  ScreenBuffer& screen = console.screen();
  const ColorSetting& colors = console.colors();
  // Items that cannot be chosen use the unselected pair when the colour
  // setting names one of its own; otherwise they would look highlighted.
  const uint8_t dimmed = colors.unselected() != colors.enhanced() ? colors.unselected() : colors.standard();
  const size_t width = static_cast<size_t>(right_ - left_ + 1);
  const bool any = FirstSelectable() >= 0;
  for (int r = 0; r < Height(); ++r) {
    const int index = first_ + r;
    std::string text;
    if (index < static_cast<int>(items_.size())) text = items_[index];
    // Cuts or pads to the window's width, so each row fully overwrites what it showed before.
    text.resize(width, ' ');
    uint8_t attr = colors.standard();
    if (index < static_cast<int>(items_.size())) {
      if (index == current_ && any) {
        attr = colors.enhanced();
      } else if (!Selectable(index)) {
        attr = dimmed;
      }
    }
    screen.PutText(top_ + r, left_, text, attr);
  }
  screen.SetCursor(top_ + (current_ - first_), left_);
}

int PickList::Run() {
  const int n = static_cast<int>(items_.size());
  if (n == 0 || top_ > bottom_ || left_ > right_) return 0;
  const bool any = FirstSelectable() >= 0;
  if (!any && !user_function_) return 0;

  current_ = (initial_item_ >= 1 && initial_item_ <= n) ? initial_item_ - 1 : 0;
  // An initial item that cannot be chosen gives way to the next selectable one below it, else to
  // the nearest above.
  if (!Selectable(current_)) {
    int next = NextSelectable(current_, 1);
    if (next < 0) next = NextSelectable(current_, -1);
    current_ = next < 0 ? 0 : next;
  }
  const int row = std::clamp(initial_row_, 0, Height() - 1);
  // The upper limit keeps the window filled: with 20 items, a height of 5, index 18 and row 0, the
  // top becomes 15 rather than 18, and the item lands on row 3.
  first_ = std::clamp(current_ - row, 0, std::max(0, n - Height()));
  MoveTo(current_);

  Keyboard& keyboard = rt_.console().keyboard();
  PickMode pending = any ? PickMode::kIdle : PickMode::kNoItem;
  bool consult = true;  // the user function has not yet seen the last key
  while (true) {
    Draw();
    // Idle calls wait until the keys the program queued are used up; the
    // other modes report something that just happened and are never skipped.
    if (user_function_ && consult && (pending != PickMode::kIdle || keyboard.queued() == 0)) {
      consult = false;
      const PickMode mode = any ? pending : PickMode::kNoItem;
      const int action = user_function_(rt_, mode, current_ + 1, current_ - first_);
      switch (action) {
        case kPickAbort: return 0;
        case kPickSelect: return any ? current_ + 1 : 0;
        case kPickGoto:
          if (int next = NextByLetter(keyboard.last_key()); next >= 0) MoveTo(next);
          break;
        default: break;
      }
      // A key the user function handled is followed by an idle call, as a
      // moving key is.
      if (mode == PickMode::kException) {
        pending = PickMode::kIdle;
        consult = true;
        continue;
      }
      // The user function may have drawn over the window, and a goto may have moved the current
      // item, so the list is drawn again before the wait.
      Draw();
    }

    const int k = keyboard.WaitKey();
    pending = any ? PickMode::kIdle : PickMode::kNoItem;
    consult = true;
    if (!any) continue;  // nothing to move to: the user function decides
    const int height = Height();
    const int window_row = current_ - first_;
    switch (k) {
      case key::kUp: {
        int next = NextSelectable(current_ - 1, -1);
        if (next < 0) {
          pending = PickMode::kTopHit;
        } else {
          MoveTo(next);
        }
        break;
      }
      case key::kDown: {
        int next = NextSelectable(current_ + 1, 1);
        if (next < 0) {
          pending = PickMode::kBottomHit;
        } else {
          MoveTo(next);
        }
        break;
      }
      case key::kPgUp: {
        if (current_ == FirstSelectable()) {
          pending = PickMode::kTopHit;
          break;
        }
        int target = current_ - height;
        // The search runs away from the current item, so a page always makes progress. With a
        // height of 5, index 12 on window row 2 goes to 7, and the top becomes 5, keeping the row.
        int next = target <= 0 ? FirstSelectable() : NextSelectable(target, -1);
        if (next < 0) next = FirstSelectable();
        first_ = std::max(0, next - window_row);
        MoveTo(next);
        break;
      }
      case key::kPgDn: {
        if (current_ == LastSelectable()) {
          pending = PickMode::kBottomHit;
          break;
        }
        int target = current_ + height;
        int next = target >= n - 1 ? LastSelectable() : NextSelectable(target, 1);
        if (next < 0) next = LastSelectable();
        // Near the end the row can change: with 20 items, a height of 5 and index 17 on row 3, the
        // target is index 19, the top is limited to 15 and the item lands on row 4.
        first_ = std::clamp(next - window_row, 0, std::max(0, n - height));
        MoveTo(next);
        break;
      }
      case key::kHome:
      case key::kCtrlPgUp: MoveTo(FirstSelectable()); break;
      case key::kEnd:
      case key::kCtrlPgDn: MoveTo(LastSelectable()); break;
      case key::kCtrlHome: {
        int next = NextSelectable(first_, 1);
        // The item found may lie below the window; the key then does nothing, because it must not
        // scroll.
        if (next >= 0 && next < first_ + height) MoveTo(next);
        break;
      }
      case key::kCtrlEnd: {
        // The limit n covers a window taller than the items left to show.
        int next = NextSelectable(std::min(first_ + height, n) - 1, -1);
        if (next >= first_) MoveTo(next);
        break;
      }
      default:
        if (user_function_) {
          pending = PickMode::kException;
        } else if (k == key::kEnter) {
          return current_ + 1;
        } else if (k == key::kEsc) {
          return 0;
        } else if (int next = NextByLetter(k); next >= 0) {
          MoveTo(next);
        }
        break;
    }
  }
}

}  // namespace hal
