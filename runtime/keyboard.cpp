/*
 * Delivers key codes from two sources: the queue filled by Stuff is emptied first, and only then
 * is the console refreshed and its backend read. Inkey and Poll return hot keys like other keys,
 * while WaitKey runs their handlers and goes on waiting.
 */
#include "runtime/keyboard.h"

#include <utility>

#include "runtime/console.h"
#include "runtime/runtime.h"

namespace hal {

Keyboard::Keyboard(Runtime& rt, Console& console) : rt_(rt), console_(console) {}

int Keyboard::Next(double timeout_seconds) {
  if (!queue_.empty()) {
    int code = queue_.front();
    queue_.pop_front();
    return code;
  }
  console_.Refresh();
  return console_.backend().ReadKey(console_.screen(), timeout_seconds);
}

int Keyboard::Inkey(double seconds) {
  // Zero is Poll's timeout, so a call without a positive time passes -1 instead.
  int code = Next(seconds > 0 ? seconds : -1);
  if (code != 0) last_key_ = code;
  return code;
}

int Keyboard::Poll() {
  int code = Next(0);
  if (code != 0) last_key_ = code;
  return code;
}

int Keyboard::WaitKey(std::string_view variable) {
  for (;;) {
    int code = Next(-1);
    if (code == 0) continue;
    last_key_ = code;
    auto it = hot_keys_.find(code);
    // A key pressed while its own handler runs is returned as a plain key, so the handler cannot
    // start itself again.
    if (it == hot_keys_.end() || running_hot_key_ == code) return code;
    // Copy the handler: the procedure may rebind or unbind its own key.
    HotKeyHandler handler = it->second;
    HotKeyContext context{code, rt_.memvars().procedure_name(), 0, std::string(variable)};
    // Handlers of different keys can nest, so the outer key is put back even after a throw.
    int outer = running_hot_key_;
    running_hot_key_ = code;
    try {
      handler(rt_, context);
    } catch (...) {
      running_hot_key_ = outer;
      throw;
    }
    running_hot_key_ = outer;
  }
}

void Keyboard::Stuff(std::string_view text) {
  if (text.empty()) {
    queue_.clear();
    return;
  }
  for (char c : text) queue_.push_back(static_cast<unsigned char>(c));
}

void Keyboard::SetHotKey(int key, HotKeyHandler handler) { hot_keys_[key] = std::move(handler); }

}  // namespace hal
