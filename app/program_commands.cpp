#include "app/program_commands.h"

#include "app/record_commands.h"
#include "find/key_seek.h"
#include "runtime/runtime.h"
#include "ui/memo_pad.h"

namespace hal {

void BindProgramCommands(RecordCommands& commands) {
  // Next, Prev, Delete and Exit are the record screen's own. The other
  // commands are bound here as their modules join the program, e.g.
  //   commands.Bind("Add", [](RecordContext& c) { XSay4(c); });
  commands.Bind("Key", [](RecordContext& c) { KeySeek(c.rt); });
  commands.Bind("View", [](RecordContext& c) {
    ui::EditMemo(c.rt, "COMMENTS", {ui::MemoPadWindow{5, 5, 15, 74}, false, std::nullopt});
  });
  commands.Bind("Memo", [](RecordContext& c) {
    ui::EditMemo(c.rt, "COMMENTS", {ui::MemoPadWindow{5, 5, 15, 74}, true, 65});
  });
}

}  // namespace hal
