// A small table of stored definitions (saved queries, column lists) in the
// current directory, open in a free work area for one save, restore or
// delete.
#ifndef HALDOR_UI_RECORDS_DEFINITIONS_TABLE_H_
#define HALDOR_UI_RECORDS_DEFINITIONS_TABLE_H_

#include <span>
#include <string_view>

namespace hal {
class Runtime;
class WorkArea;
}  // namespace hal

namespace hal::ui {

// What tells one definitions table from another.
struct DefinitionsTableKind {
  std::string_view file;                              // opened, and named in messages: "QUERIES.DBF"
  std::string_view create_name;                       // the name it is created under
  std::string_view structure;                         // field list for CreateTableFromFieldList
  std::span<const std::string_view> required_fields;  // each must be there
  std::string_view contents;                          // "saved queries": "... is not a table of saved queries"
};

// The table open in a free work area; the work area current when it was
// made is current again when it goes. Every change is written when it is
// made, so closing has nothing the user waits for.
class DefinitionsTable {
 public:
  // What `kind` refers to must outlive the table (constants of the caller's).
  DefinitionsTable(Runtime& rt, const DefinitionsTableKind& kind);
  ~DefinitionsTable();
  DefinitionsTable(const DefinitionsTable&) = delete;
  DefinitionsTable& operator=(const DefinitionsTable&) = delete;

  enum class Access {
    kCreate,  // made when it does not exist, opened for changes
    kChange,  // opened for changes
    kRead,    // opened for reading only: a file the user may not write will do
  };

  // Selects a free work area and opens the table for `access`; false, after
  // a message naming the file, when no area is free, it cannot be created
  // or opened, another user has it, or it lacks one of the required fields
  // (it is closed again).
  bool Open(Access access);

  // The open table; only after Open returned true.
  WorkArea& area() { return *area_; }

 private:
  Runtime& rt_;
  DefinitionsTableKind kind_;
  int home_;
  WorkArea* area_ = nullptr;
};

}  // namespace hal::ui

#endif  // HALDOR_UI_RECORDS_DEFINITIONS_TABLE_H_
