/*
 * Pairs each handler, which stuffs a fixed key code, with a function that installs it on a key of
 * the caller's choice. Nothing here undoes a binding; the caller does that with RemoveHotKey().
 */
#include "ui/input/hot_key_stuffers.h"

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/keyboard.h"

namespace hal::ui {

void QueueCtrlW(Runtime& rt, const HotKeyContext& /*context*/) { rt.console().keyboard().StuffKey(key::kCtrlW); }

void QueueEsc(Runtime& rt, const HotKeyContext& /*context*/) { rt.console().keyboard().StuffKey(key::kEsc); }

void BindKeyToCtrlW(Runtime& rt, int key) { rt.console().keyboard().SetHotKey(key, QueueCtrlW); }

void BindKeyToEsc(Runtime& rt, int key) { rt.console().keyboard().SetHotKey(key, QueueEsc); }

}  // namespace hal::ui
