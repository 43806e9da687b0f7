#include "app/record_commands.h"

#include <cctype>
#include <stdexcept>

#include "app/record_moves.h"

namespace hal {

namespace {

bool SameItem(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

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
    if (SameItem(command.item, item)) {
      command.action = std::move(action);
      return;
    }
  }
  throw std::invalid_argument("the command bar has no item " + std::string(item));
}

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
