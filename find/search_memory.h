// The last search condition of each work area, so that a later search can
// continue from the current record. A condition belongs to the table that
// was open when it was made: once another table is opened in the area it
// is forgotten.
#ifndef HALDOR_FIND_SEARCH_MEMORY_H_
#define HALDOR_FIND_SEARCH_MEMORY_H_

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "find/search_condition.h"
#include "runtime/storage/work_area.h"

namespace hal {

class SearchMemory {
 public:
  SearchMemory() = default;
  SearchMemory(const SearchMemory&) = delete;
  SearchMemory& operator=(const SearchMemory&) = delete;

  // Keeps `condition` as the last one of `area`.
  void Remember(const WorkArea& area, SearchCondition condition) {
    last_.insert_or_assign(area.number(), Entry{area.alias(), area.path(), std::move(condition)});
  }

  // The last condition of `area`, or nullptr when there is none for the
  // table open there now.
  const SearchCondition* Last(const WorkArea& area) const {
    auto it = last_.find(area.number());
    if (it == last_.end() || it->second.alias != area.alias() || it->second.path != area.path()) return nullptr;
    return &it->second.condition;
  }

 private:
  struct Entry {
    std::string alias;
    std::string path;  // of the table the condition was made on
    SearchCondition condition;
  };
  std::map<int, Entry> last_;
};

}  // namespace hal

#endif  // HALDOR_FIND_SEARCH_MEMORY_H_
