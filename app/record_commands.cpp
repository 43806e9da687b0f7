/*
 * Holds the command bar as one fixed table that supplies the item list, the message list and the
 * actions. The constructor fills in the items, the messages and a few actions; Bind later puts in
 * the others, and would replace an action already there.
 */
#include "app/record_commands.h"

#include <stdexcept>

#include "app/record_moves.h"
#include "runtime/core/ascii_text.h"

namespace hal {

RecordCommands::RecordCommands()
    : commands_{{
          {"Next", " Next Record ", NextRecord},
          {"Prev", " Previous Record ", PreviousRecord},
          {"Add", " Add a Record ", {}},
          {"Update", " Edit Current Record ", {}},
          {"Delete", " Delete Current Record ", DeleteRecord},
          {"Search", " Search Records with Criteria ", {}, true},
          {"Key", " Search on Current Record Key ", {}},
          {"Table", " TableView of Records ", {}},
          {"Hard", " Print Current Record ", {}},
          {"View", " View Current Memo ", {}, true},
          {"Query", " Query the Database ", {}, true},
          {"Memo", " Edit Current Memo ", {}, true},
          {"Other", " PopUp Auxiliary Menu ", {}},
          {"Exit", " Exit the System ", {}, false, true},
      }} {}

void RecordCommands::Bind(std::string_view item, RecordAction action) {
  for (RecordCommand& command : commands_) {
    if (EqualsNoCase(command.item, item)) {
      command.action = std::move(action);
      return;
    }
  }
  // A misspelt item stops here instead of leaving a command silently without its action.
  throw std::invalid_argument("the command bar has no item " + std::string(item));
}

// Built in table order, as MessageList is, so entry n of both lists belongs to at(n).
std::string RecordCommands::ItemList() const {
  std::string list;
  for (const RecordCommand& command : commands_) list += command.item + "$";
  return list;
}

std::string RecordCommands::MessageList() const {
  std::string list;
  for (const RecordCommand& command : commands_) list += command.message + "$";
  return list;
}

}  // namespace hal
