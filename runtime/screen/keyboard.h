// The keyboard as the program reads it: the type-ahead queue that KEYBOARD
// fills, the last key taken, hot keys bound with SET KEY, and the waits of
// INKEY(). Keys typed by the user come from the console's backend; keys the
// program queued come first.
#ifndef HALDOR_RUNTIME_SCREEN_KEYBOARD_H_
#define HALDOR_RUNTIME_SCREEN_KEYBOARD_H_

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace hal {

class Console;
class Runtime;

// What a hot-key procedure is told about the wait it interrupted.
struct HotKeyContext {
  int key = 0;
  std::string procedure;  // the procedure that was waiting, "" at top level
  int line = 0;           // its line when known, else 0
  std::string variable;   // READVAR() of the field being edited, else ""
};

using HotKeyHandler = std::function<void(Runtime& rt, const HotKeyContext& context)>;

class Keyboard {
 public:
  Keyboard(Runtime& rt, Console& console);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // INKEY(seconds): waits up to that many seconds, without limit for 0 (or
  // less), and returns the key or 0 when none came. Hot keys are not run:
  // the program gets the key itself. Sets LASTKEY() when a key is taken.
  int Inkey(double seconds);

  // INKEY(): a key already waiting, or 0 at once.
  int Poll();

  // Waits without limit for a key in one of the program's wait states (READ,
  // MENU TO, WAIT, the widgets). A key bound with SET KEY runs its procedure
  // instead (it may queue keys) and the wait goes on. `variable` is the field
  // being edited, for the procedure. Sets LASTKEY().
  int WaitKey(std::string_view variable = {});

  // LASTKEY(): the last key taken from the keyboard, 0 before any.
  int last_key() const { return last_key_; }
  void set_last_key(int key) { last_key_ = key; }

  // KEYBOARD text: queues the text's bytes as key codes after those already
  // queued; an empty text empties the queue.
  void Stuff(std::string_view text);
  // Queues one key code (which may be negative, a function key).
  void StuffKey(int code);
  // Empties the type-ahead queue (keys the program queued).
  void ClearQueue() { queue_.clear(); }
  size_t queued() const { return queue_.size(); }

  // SET KEY n TO proc: binds a procedure to a key; replaces any earlier one.
  void SetHotKey(int key, HotKeyHandler handler);
  // SET KEY n TO: removes the binding.
  void RemoveHotKey(int key) { hot_keys_.erase(key); }
  bool HasHotKey(int key) const { return hot_keys_.count(key) != 0; }
  // The procedure bound to `key`; empty when there is none. A dialog that
  // binds the key for a while puts this back afterwards.
  HotKeyHandler HotKey(int key) const {
    auto it = hot_keys_.find(key);
    return it == hot_keys_.end() ? HotKeyHandler() : it->second;
  }

 private:
  struct QueuedKey {
    int code;
    bool plain;  // queued by the hot-key procedure of this very key: delivered, not run again
  };

  // A queued key, else one from the backend within the timeout; 0 for none.
  // `*plain` tells whether hot keys must leave it alone.
  int Next(double timeout_seconds, bool* plain);

  Runtime& rt_;
  Console& console_;
  std::deque<QueuedKey> queue_;
  std::map<int, HotKeyHandler> hot_keys_;
  int running_hot_key_ = 0;  // a key whose procedure is running: not run again inside it
  int last_key_ = 0;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_KEYBOARD_H_
