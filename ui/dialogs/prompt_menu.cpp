/*
 * Queues menu prompts on the console and runs the light-bar menu over them, so a dialog calls
 * AddPrompt in display order first and RunPromptMenu afterwards.
 */
#include "ui/dialogs/prompt_menu.h"

#include <string>

#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/widgets/light_bar_menu.h"

namespace hal::ui {

namespace {

// The dialog's own variable for the choice; private to its activation.
constexpr std::string_view kChoiceVariable = "MENU_PICK_";

}  // namespace

void AddPrompt(Runtime& rt, int row, int col, std::string_view text, std::string_view message) {
  rt.console().prompts().push_back(MenuPrompt{row, col, std::string(text), std::string(message)});
}

int RunPromptMenu(Runtime& rt, std::string_view procedure) {
  // The frame has to be open before the choice variable is declared, so that the variable belongs
  // to it and disappears on return.
  MemvarStore::Frame frame(rt.memvars(), procedure);
  rt.memvars().DeclarePrivate(kChoiceVariable);
  return LightBarMenu(rt).MenuTo(kChoiceVariable);
}

}  // namespace hal::ui
