/*
 * Derives an entry picture from a value's type and its present length; types other than character
 * and number give an empty picture.
 */
#include "ui/edit_picture.h"

#include <algorithm>

#include "runtime/fault.h"
#include "runtime/get_field.h"
#include "runtime/runtime.h"
#include "ui/value_text.h"

namespace hal::ui {

std::string EdGPic(const Value& value) {
  switch (value.type()) {
    case Type::kCharacter:
      return "@KS" + std::to_string(std::min(value.text().size(), kEditPictureMaxColumns));
    case Type::kNumber: {
      const std::string shown = ValueToText(value);
      // Apart from the point, each character of the shown text gets a 9, a minus sign included:
      // "-12.50" becomes "999.99".
      const size_t point = shown.find('.');
      if (point == std::string::npos) return std::string(shown.size(), '9');
      return std::string(point, '9') + "." + std::string(shown.size() - point - 1, '9');
    }
    default: return "";
  }
}

// Reads the named variable or field and hands its value to the overload above.
std::string EdGPic(Runtime& rt, std::string_view name) {
  try {
    const GetField target = GetField::Resolve(rt, name, 0, 0, {}, {});
    return EdGPic(target.Read(rt));
  } catch (const RuntimeFault&) {
    return "";  // neither a variable nor a field: nothing to shape
  }
}

}  // namespace hal::ui
