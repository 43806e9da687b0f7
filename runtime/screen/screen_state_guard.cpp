#include "runtime/screen/screen_state_guard.h"

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/screen_buffer.h"

namespace hal {

ScreenStateGuard::ScreenStateGuard(Runtime& rt, unsigned parts, std::vector<int> hot_keys) : rt_(rt), parts_(parts) {
  Console& console = rt_.console();
  const ScreenBuffer& screen = console.screen();
  if (Keeps(kScreenImage)) image_ = screen.Save(0, 0, ScreenBuffer::kRows - 1, ScreenBuffer::kCols - 1);
  if (Keeps(kScreenColor)) color_ = console.SetColor("");
  row_ = console.Row();
  col_ = console.Col();
  cursor_on_ = screen.cursor_on();
  cursor_start_ = screen.cursor_start();
  cursor_end_ = screen.cursor_end();
  insert_ = rt_.switches().insert;
  for (int key : hot_keys) bindings_.emplace_back(key, console.keyboard().HotKey(key));
}

ScreenStateGuard::~ScreenStateGuard() {
  Console& console = rt_.console();
  ScreenBuffer& screen = console.screen();
  Keyboard& keyboard = console.keyboard();
  for (const auto& [key, handler] : bindings_) {
    if (handler) {
      keyboard.SetHotKey(key, handler);
    } else {
      keyboard.RemoveHotKey(key);
    }
  }
  if (Keeps(kInsertMode)) rt_.switches().insert = insert_;
  if (Keeps(kCursorOn)) console.SetCursorOn(cursor_on_);
  if (Keeps(kCursorShape)) screen.SetCursorShape(cursor_start_, cursor_end_);
  if (Keeps(kScreenImage)) screen.Restore(0, 0, ScreenBuffer::kRows - 1, ScreenBuffer::kCols - 1, image_);
  if (Keeps(kCursorPosition)) console.SetPosition(row_, col_);
  if (Keeps(kScreenColor)) console.SetColor(color_);
}

}  // namespace hal
