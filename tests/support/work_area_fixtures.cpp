/*
 * Creates a contact table, fills and indexes it, and checks the indexes by walking them. The table
 * is made on disk first; records and indexes are then added through a work area the caller has
 * opened on it. The check takes the open indexes in turn and reports the first problem as text.
 */
#include "tests/support/work_area_fixtures.h"

#include <set>

#include "runtime/core/cp437_collation.h"
#include "runtime/lang/expression.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/index/index_file.h"
#include "tests/support/dbf_fixtures.h"

namespace hal::testing {

void CreateContactTable() { DbfTable::Create("NAME.DBF", ContactFields(), {}); }

uint32_t AddContact(WorkArea& area, const Contact& c) {
  std::vector<FieldValue> values = {
      {"LAST", Value::Chars(c.last)},       {"FIRST", Value::Chars(c.first)}, {"MI", Value::Chars(c.mi)},
      {"COMPANY", Value::Chars(c.company)}, {"ACCT", Value::Chars(c.acct)},   {"BSTATE", Value::Chars(c.bstate)},
  };
  // Record numbers start at 1, so 0 can stand for a failed append.
  if (!area.changes().AppendRecordWith(values)) return 0;
  return area.recno();
}

void IndexContacts(WorkArea& area) {
  area.indexes().IndexOn(kNameKey, "LNAME");
  area.indexes().IndexOn(kCompanyKey, "COMPANY");
  area.indexes().IndexOn(kAcctKey, "ACCT");
  area.indexes().SetIndex({"LNAME", "COMPANY", "ACCT"});
}

std::vector<uint32_t> WalkForward(WorkArea& area) {
  std::vector<uint32_t> out;
  for (area.GoTop(); !area.eof(); area.Skip(1)) out.push_back(area.recno());
  return out;
}

std::vector<uint32_t> WalkBackward(WorkArea& area) {
  std::vector<uint32_t> out;
  // Testing bof before the push keeps the first record from being listed again after the skip that
  // runs off the top.
  for (area.cursor().GoBottom(); !area.cursor().bof() && !area.eof(); area.Skip(-1)) out.push_back(area.recno());
  return out;
}

std::string CheckIndexes(Runtime& rt, WorkArea& area) {
  for (int order = 1; order <= area.indexes().index_count(); ++order) {
    const std::string where = area.indexes().IndexPath(order) + ": ";
    // Moving in an order is what makes the area look at (and mend) its
    // index, so the file is checked after the first move.
    area.indexes().SetOrder(order);
    area.GoTop();
    try {
      IndexFile::Open(area.indexes().IndexPath(order))->Verify();
    } catch (const std::exception& e) {
      return where + e.what();
    }
    // The key is worked out afresh from each record's fields, so an entry left from an old value
    // can show up as out of order.
    auto key = Expression::Compile(rt, area.indexes().IndexKey(order));
    std::set<uint32_t> seen;
    std::string previous;
    for (area.GoTop(); !area.eof(); area.Skip(1)) {
      std::string k = key->Evaluate(rt).text();
      if (!seen.insert(area.recno()).second) return where + "record " + std::to_string(area.recno()) + " twice";
      // Keys of one length in the index's own order (accents beside their base letter).
      const bool before = k.size() == previous.size() &&
                          Cp437CollatedCompare(reinterpret_cast<const uint8_t*>(k.data()),
                                               reinterpret_cast<const uint8_t*>(previous.data()), k.size()) < 0;
      // Equal keys pass, while BAKER followed by ADAMS fails; keys of unequal length are compared
      // as plain strings.
      if (!previous.empty() && (k.size() == previous.size() ? before : k < previous)) {
        return where + "out of order at record " + std::to_string(area.recno());
      }
      previous = k;
    }
    // Repeats have already returned, so a shortfall here means the index lacks records.
    if (seen.size() != area.LastRec()) {
      return where + std::to_string(seen.size()) + " records listed of " + std::to_string(area.LastRec());
    }
  }
  // A failed check returns earlier, with the failing order still selected.
  if (area.indexes().index_count() > 0) area.indexes().SetOrder(1);
  area.GoTop();
  return "";
}

}  // namespace hal::testing
