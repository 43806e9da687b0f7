// ED_G_PIC: the picture for editing a variable or field in a form, from its
// type and current value.
#ifndef HALDOR_UI_INPUT_EDIT_PICTURE_H_
#define HALDOR_UI_INPUT_EDIT_PICTURE_H_

#include <string>
#include <string_view>

#include "runtime/lang/value.h"

namespace hal {
class Runtime;
}  // namespace hal

namespace hal::ui {

// The widest a character field is shown before it scrolls.
inline constexpr size_t kEditPictureMaxColumns = 78;

// The picture for `value`:
//   character  "@KS" + min(length, 78): the first typed key clears the
//              field, which scrolls within at most 78 columns;
//   numeric    the number shown in its standard width (its own width and
//              decimals, STR()'s defaults without them) with every
//              character before the decimal point a "9", then "." and a
//              "9" for each decimal ("99999.99" for width 8, 2 decimals);
//   others     "" (memo, date, logical: no picture).
std::string EditPicture(const Value& value);

// ED_G_PIC(name): the picture for the field of the current work area (or
// "alias->field") or, when there is no such field, the visible memory
// variable ("m->name" always a variable) so named, as an expression reads
// the name; "" when there is neither.
std::string EditPicture(Runtime& rt, std::string_view name);

}  // namespace hal::ui

#endif  // HALDOR_UI_INPUT_EDIT_PICTURE_H_
