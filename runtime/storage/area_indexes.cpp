// AreaIndexes: the index commands of a work area, which its IndexSet
// carries out.
#include "runtime/storage/area_indexes.h"

#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/record_cursor.h"
#include "runtime/storage/work_area_internal.h"
#include "runtime/storage/work_areas.h"

namespace hal {

void AreaIndexes::SetOrder(int order) {
  RequireTable(table_.get(), "SET ORDER", number_);
  set_.SetOrder(order);
  cursor_.LoseIndexPosition();
}

template <class Files>
void AreaIndexes::OpenIndexes(const Files& files) {
  RequireTable(table_.get(), "SET INDEX", number_);
  cursor_.LoseIndexPosition();
  {
    WorkAreas::ScopedSelect select(areas_, number_);
    set_.Open(files);
  }
  cursor_.GoTop();
}

void AreaIndexes::SetIndex(const std::vector<std::string>& files) { OpenIndexes(files); }

void AreaIndexes::SetIndexWithKeys(const std::vector<IndexSet::IndexRequest>& files) { OpenIndexes(files); }

std::string AreaIndexes::IndexProblem(const IndexSet::IndexRequest& request) {
  RequireTable(table_.get(), "SET INDEX", number_);
  WorkAreas::ScopedSelect select(areas_, number_);
  return set_.Examine(request);
}

void AreaIndexes::BuildIndexes(const std::vector<IndexSet::IndexRequest>& builds,
                               const std::function<void(size_t)>& writing) {
  RequireTable(table_.get(), "INDEX ON", number_);
  WorkAreas::ScopedSelect select(areas_, number_);
  set_.BuildSeveral(builds, writing);
}

void AreaIndexes::IndexOn(const std::string& key_text, const std::string& file) {
  RequireTable(table_.get(), "INDEX ON", number_);
  WorkAreas::ScopedSelect select(areas_, number_);
  set_.Build(key_text, file);
  cursor_.LoseIndexPosition();
  cursor_.GoTop();
}

void AreaIndexes::Reindex() {
  RequireTable(table_.get(), "REINDEX", number_);
  WorkAreas::ScopedSelect select(areas_, number_);
  set_.Reindex();
  cursor_.LoseIndexPosition();
  cursor_.GoTop();
}

}  // namespace hal
