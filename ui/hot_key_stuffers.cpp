/*
 * Makes one key stand for another: a Bind function installs a handler for `key`, and that handler
 * only stuffs Ctrl-W or Esc into the keyboard. Saving or leaving is left to whoever reads it.
 */
#include "ui/hot_key_stuffers.h"

#include "runtime/console.h"
#include "runtime/key_codes.h"
#include "runtime/keyboard.h"
#include "runtime/runtime.h"

namespace hal::ui {

void CtrlW(Runtime& rt, const HotKeyContext& /*context*/) { rt.console().keyboard().StuffKey(key::kCtrlW); }

void KbdEsc(Runtime& rt, const HotKeyContext& /*context*/) { rt.console().keyboard().StuffKey(key::kEsc); }

void BindCtrlW(Runtime& rt, int key) { rt.console().keyboard().SetHotKey(key, CtrlW); }

void BindKbdEsc(Runtime& rt, int key) { rt.console().keyboard().SetHotKey(key, KbdEsc); }

}  // namespace hal::ui
