/*
 * Moves the contact record pointer for the bar's own commands and tells the user when a move ran
 * off the table. The move is made first and the end tested afterwards; the pointer is sent back to
 * the last or first record before the pop-up waits, so it is already settled while the box is up.
 */
#include "app/record_moves.h"

#include <string>

#include "app/contact_cursor.h"
#include "app/record_context.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "ui/helpers/screen_text.h"
#include "ui/records/record_deletion.h"
#include "ui/windows/popup_window.h"

namespace hal {

namespace {

constexpr const char* kFallbackPopupColor = "W+/R";

}  // namespace

void ShowTableEnd(Runtime& rt, std::string_view text) {
  Console& console = rt.console();
  const Value* xcolor = rt.memvars().Find("XCOLOR");
  // A missing or non-text XCOLOR falls back to the constant, so the pop-up needs no setup.
  const std::string color = xcolor != nullptr && xcolor->is_text() ? xcolor->text() : kFallbackPopupColor;
  const std::string box = ui::OpenPopup(rt, 10, 30, 12, 50, color);
  console.Bell();
  ui::SayOnScreen(console, 11, 34, text);
  console.keyboard().Inkey(1.0);
  ui::ClosePopup(rt, box);
}

void NextRecord(RecordContext& context) {
  context.contacts.Skip(1);
  if (context.contacts.Eof()) {
    context.contacts.GoBottom();
    ShowTableEnd(context.rt, "Last Record");
  }
}

void PreviousRecord(RecordContext& context) {
  context.contacts.Skip(-1);
  if (context.contacts.Bof()) {
    context.contacts.GoTop();
    ShowTableEnd(context.rt, "First Record");
  }
}

void DeleteRecord(RecordContext& context) { ui::AskDeleteOrRecall(context.rt, context.contacts); }

}  // namespace hal
