#include "ui/input/hot_key_stuffers.h"

#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"
#include "runtime/runtime.h"

namespace hal::ui {

void CtrlW(Runtime& rt, const HotKeyContext& /*context*/) { rt.console().keyboard().StuffKey(key::kCtrlW); }

void KbdEsc(Runtime& rt, const HotKeyContext& /*context*/) { rt.console().keyboard().StuffKey(key::kEsc); }

void BindCtrlW(Runtime& rt, int key) { rt.console().keyboard().SetHotKey(key, CtrlW); }

void BindKbdEsc(Runtime& rt, int key) { rt.console().keyboard().SetHotKey(key, KbdEsc); }

}  // namespace hal::ui
