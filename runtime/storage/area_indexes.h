// The index commands of a work area (runtime/storage/work_area.h): SET
// INDEX, INDEX ON, REINDEX, SET ORDER and what INDEXORD() and INDEXKEY()
// read. The open indexes themselves are the area's IndexSet
// (runtime/storage/index_set.h), which checks them when they are opened,
// rebuilds them, and keeps them current on every change; these commands
// run it with the area selected and put the record pointer where each
// command leaves it.
#ifndef HALDOR_RUNTIME_STORAGE_AREA_INDEXES_H_
#define HALDOR_RUNTIME_STORAGE_AREA_INDEXES_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/storage/index_set.h"

namespace hal {

class DbfTable;
class RecordCursor;
class WorkAreas;

class AreaIndexes {
 public:
  // The indexes `set` of area `number` of `areas`, whose table `table`
  // holds (none while it is empty) and whose pointer is `cursor`.
  AreaIndexes(WorkAreas& areas, int number, const std::unique_ptr<DbfTable>& table, IndexSet& set, RecordCursor& cursor)
      : areas_(areas), number_(number), table_(table), set_(set), cursor_(cursor) {}
  AreaIndexes(const AreaIndexes&) = delete;
  AreaIndexes& operator=(const AreaIndexes&) = delete;

  // SET INDEX TO f1, f2, ...: closes the open indexes and opens these
  // (".ntx" added when a name has no extension); the first becomes
  // controlling; an empty list leaves record order. Each index is examined
  // first (IndexSet::Examine) and rebuilt from its stored key text when it
  // is not fit to use. Throws RuntimeFault: kOpenFailed for a missing file,
  // kData when an index must be rebuilt and its key cannot be read, or its
  // key is refused (IndexSet::Open). Goes to the first record in the new
  // order.
  void SetIndex(const std::vector<std::string>& files);
  // The same with the key each file must have (IndexSet::IndexRequest): a
  // file holding another key, or whose header is unreadable, is rebuilt on
  // the expected one.
  void SetIndexWithKeys(const std::vector<IndexSet::IndexRequest>& files);

  // Whether index `request` can be opened as it is: "" when it can, else
  // why it must be built first (IndexSet::Examine). Throws as
  // IndexSet::Examine().
  std::string IndexProblem(const IndexSet::IndexRequest& request);

  // Builds the index files `builds` on their expected keys in one pass over
  // the table (IndexSet::BuildSeveral), calling `writing(i)` before build
  // i's file is written. The open indexes and the record pointer stay as
  // they were.
  void BuildIndexes(const std::vector<IndexSet::IndexRequest>& builds, const std::function<void(size_t)>& writing);

  // INDEX ON key TO file: builds the index of `key_text` over every record
  // (with SET UNIQUE only the first record of each key), replaces `file`
  // with it, opens it as the only, controlling index, and goes to the first
  // record. The key text is kept exactly as given (INDEXKEY()). Throws
  // RuntimeFault for a key text that does not compile or evaluates to a
  // type no index holds; an existing file is then left as it was.
  void IndexOn(const std::string& key_text, const std::string& file);

  // REINDEX: rebuilds every open index from its key text and goes to the
  // first record.
  void Reindex();

  // SET ORDER TO n: 0 is record order, 1.. the open indexes in the order
  // they were given. Throws RuntimeFault(kBadArgument) for a number outside
  // 0 .. index_count(). The record pointer stays where it is.
  void SetOrder(int order);
  // INDEXORD(): 0 in record order.
  int order() const { return set_.order(); }
  // The number of open indexes.
  int index_count() const { return set_.count(); }
  // INDEXKEY(n): the key text of index n exactly as it was built, the
  // controlling index for 0; "" when there is none.
  std::string IndexKey(int n) const { return set_.KeyText(n); }
  // The path of index n (1-based) as opened.
  std::string IndexPath(int n) const { return set_.Path(n); }

  // What the last change or read wants the user told although it was made:
  // an index that could not be written (it is rebuilt when next opened), or
  // one found damaged and built again. "" when nothing; taking it clears it.
  std::string TakeWriteNotice() { return set_.TakeNotice(); }

 private:
  // SET INDEX over `files` (names, or names with their keys): the index
  // position is lost, the set opened with this area current, then GO TOP.
  template <class Files>
  void OpenIndexes(const Files& files);

  WorkAreas& areas_;
  const int number_;
  const std::unique_ptr<DbfTable>& table_;  // the area's open table
  IndexSet& set_;
  RecordCursor& cursor_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_AREA_INDEXES_H_
