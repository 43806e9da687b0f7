#include "app/overwrite_question.h"

#include "runtime/lang/value.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/yes_no_buttons.h"

namespace hal {

bool ConfirmOverwrite(Runtime& rt, const std::vector<std::string>& changes) {
  // The heading, the changes and perhaps a line that counts the rest.
  constexpr size_t kShown = ui::kMaxMessageLines - 2;
  std::vector<Value> args{Value::Chars(std::string(kChangedMeanwhile))};
  for (size_t i = 0; i < changes.size() && i < kShown; ++i) args.push_back(Value::Chars(changes[i]));
  if (changes.size() > kShown) {
    args.push_back(Value::Chars("... and " + std::to_string(changes.size() - kShown) + " more"));
  }
  ui::ShowMessage(rt, args);
  return ui::AskWithButtons(rt, kOverwriteChangesQuestion);
}

}  // namespace hal
