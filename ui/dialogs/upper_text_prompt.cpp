/*
 * Asks for one text by running a pop-up form with a single field.
 */
#include "ui/dialogs/upper_text_prompt.h"

#include <span>

#include "runtime/core/ascii_text.h"
#include "runtime/lang/value.h"
#include "runtime/lang/value_text.h"
#include "ui/dialogs/popup_form.h"

namespace hal::ui {

std::string AskUpperText(Runtime& rt, bool below, std::string_view prompt, size_t width) {
  Value answer = Value::Chars(std::string(width, ' '));
  // The form works on `answer` through this field, so the result is read from `answer` afterwards.
  const PopupFormField field{prompt, answer, "@!"};
  RunPopupForm(rt, below, std::span<const PopupFormField>(&field, 1));
  return std::string(TrimBlanks(TextOrEmpty(answer)));
}

}  // namespace hal::ui
