#include "runtime/screen/keyboard.h"

#include <utility>

#include "runtime/core/scope_guard.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"

namespace hal {

Keyboard::Keyboard(Runtime& rt, Console& console) : rt_(rt), console_(console) {}

int Keyboard::Next(double timeout_seconds, bool* plain) {
  *plain = false;
  if (!queue_.empty()) {
    QueuedKey k = queue_.front();
    queue_.pop_front();
    *plain = k.plain;
    return k.code;
  }
  console_.Refresh();
  return console_.backend().ReadKey(console_.screen(), timeout_seconds);
}

int Keyboard::Inkey(double seconds) {
  bool plain;
  // Next() takes 0 as "do not wait", so zero or negative seconds become -1, a wait without limit.
  int code = Next(seconds > 0 ? seconds : -1, &plain);
  if (code != 0) last_key_ = code;
  return code;
}

int Keyboard::Poll() {
  bool plain;
  int code = Next(0, &plain);
  if (code != 0) last_key_ = code;
  return code;
}

int Keyboard::WaitKey(std::string_view variable) {
  for (;;) {
    bool plain;
    int code = Next(-1, &plain);
    if (code == 0) continue;
    last_key_ = code;
    auto it = hot_keys_.find(code);
    if (it == hot_keys_.end() || plain || running_hot_key_ == code) return code;
    // Copy the handler: the procedure may rebind or unbind its own key.
    HotKeyHandler handler = it->second;
    HotKeyContext context{code, rt_.memvars().procedure_name(), 0, std::string(variable)};
    int outer = running_hot_key_;
    running_hot_key_ = code;
    ScopeGuard restore_running([this, outer] { running_hot_key_ = outer; });
    handler(rt_, context);
  }
}

void Keyboard::Stuff(std::string_view text) {
  if (text.empty()) {
    queue_.clear();
    return;
  }
  for (char c : text) StuffKey(static_cast<unsigned char>(c));
}

void Keyboard::StuffKey(int code) {
  // The mark is set while queuing because the key may be read after the procedure has ended, when
  // running_hot_key_ no longer matches; without it the key would start its procedure again.
  queue_.push_back(QueuedKey{code, running_hot_key_ != 0 && code == running_hot_key_});
}

void Keyboard::SetHotKey(int key, HotKeyHandler handler) { hot_keys_[key] = std::move(handler); }

}  // namespace hal
