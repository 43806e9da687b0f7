/*
 * Shows the fixed text as the single line of a message box.
 */
#include "app/not_available_yet.h"

#include "ui/dialogs/message_box.h"

namespace hal {

void SayNotAvailableYet(Runtime& rt) { ui::ShowMessage(rt, {kNotAvailableYet}); }

}  // namespace hal
