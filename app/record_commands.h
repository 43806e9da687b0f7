// The fourteen commands of the record screen's command bar: their items,
// their messages on row 24 and what each does.
//
// A module that provides a command binds its procedure by the item's name:
//
//   commands.Bind("Key", [](RecordContext& c) { KeySeek(c.rt); });
//
// A command not bound returns to the record screen at once. Search,
// View, Query and Memo are run between two PACKIT calls by the command
// loop; their procedures need not call it. Exit ends the program.
#ifndef HALDOR_APP_RECORD_COMMANDS_H_
#define HALDOR_APP_RECORD_COMMANDS_H_

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/record_context.h"

namespace hal {

using RecordAction = std::function<void(RecordContext& context)>;

struct RecordCommand {
  std::string item;                // the text on the bar
  std::string message;             // shown centred on row 24 while highlighted
  RecordAction action;             // empty: returns at once
  bool precondition_heap = false;  // bracketed by PACKIT calls
  bool ends_program = false;
};

class RecordCommands {
 public:
  static constexpr int kCount = 14;

  // The bar's commands in order: Next, Prev, Add, Update, Delete, Search,
  // Key, Table, Hard, View, Query, Memo, Other, Exit. Next, Prev and Delete
  // are bound to the record screen's own procedures; Exit ends the program.
  RecordCommands();
  RecordCommands(const RecordCommands&) = delete;
  RecordCommands& operator=(const RecordCommands&) = delete;

  // Binds `action` to the command whose item is `item` (any case). Throws
  // std::invalid_argument for an item the bar does not have.
  void Bind(std::string_view item, RecordAction action);

  // Command `number`, 1 to kCount.
  const RecordCommand& at(int number) const { return commands_.at(static_cast<size_t>(number - 1)); }

  // The items, each followed by "$", and the messages the same way, as the
  // command bar takes them.
  std::string ItemList() const;
  std::string MessageList() const;

 private:
  std::array<RecordCommand, kCount> commands_;
};

}  // namespace hal

#endif  // HALDOR_APP_RECORD_COMMANDS_H_
