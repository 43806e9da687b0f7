// MCHOICE: a pick list over the filled elements of an array in a pop-up
// window, with its user function S_MC_UDF_: a letter moves to the next item
// that begins with it (and, when asked, picks it at once), and moving past
// either end wraps to the other.
#ifndef HALDOR_UI_DIALOGS_ARRAY_PICK_H_
#define HALDOR_UI_DIALOGS_ARRAY_PICK_H_

#include <optional>
#include <string>
#include <string_view>

#include "runtime/lang/value.h"
#include "runtime/widgets/pick_list.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// What the pick list's user function knows of its MCHOICE call: the items'
// first letters, upper-cased, in order (FIRST_LTRS), and whether a letter
// picks its item at once (ALPH_RET).
struct PickLetters {
  std::string first_letters;
  bool pick_on_letter = false;
};

// S_MC_UDF_(mode): Enter picks the current item (1), Esc leaves (0). A key
// of code 2-127 whose upper case is among the first letters queues Enter
// (pick on letter) or Right arrow (4, which only brings another call) and
// answers 3, moving to the next item beginning with it. Otherwise: having
// tried to move above the first item, queues Ctrl-PgDn (to the last item);
// below the last, Ctrl-PgUp (to the first); 2 (go on) in every case. The
// keys are looked at only once the list reports one (the exception mode):
// the calls before are about movement, and the list's first call must not
// act on a key pressed before the list was shown.
int ArrayPickKeyHandler(Runtime& rt, const PickLetters& letters, PickMode mode);

struct PickFromArrayOptions {
  // Written into the top border when given, cut to right - left - 1.
  std::optional<std::string_view> title;
  bool pick_on_letter = false;
};

// MCHOICE(items, top, left, bottom, right [, title [, pick on letter]]):
// `items` is an array, or a text naming a visible array variable; the items
// counted are its elements that hold a value (ALENG). With none returns 0
// and opens nothing. Otherwise the window's bottom becomes min(bottom,
// count + top + 1); MAKEBOX(top, left, bottom, right, C_POPCOL) holds the
// pick list in rows top+1 .. bottom-1, columns left+1 .. right-1, every item
// selectable, with ArrayPickKeyHandler consulted. Returns the chosen
// element's number, 0 on Esc. The cursor is off while the list runs and on
// afterwards.
int PickFromArray(Runtime& rt, const Value& items, int top, int left, int bottom, int right,
                  const PickFromArrayOptions& options = {});

}  // namespace hal::ui

#endif  // HALDOR_UI_DIALOGS_ARRAY_PICK_H_
