// An in-memory stand-in for the work areas, for tests and benchmarks of code
// that reads fields through FieldAccess: a few aliased areas, each a list of
// fields and a vector of records with deletion marks and a record pointer.
#ifndef HALDOR_TESTS_SUPPORT_FAKE_FIELDS_H_
#define HALDOR_TESTS_SUPPORT_FAKE_FIELDS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/lang/field_access.h"
#include "runtime/lang/value.h"

namespace hal::testing {

class FakeFields : public FieldAccess {
 public:
  struct Field {
    std::string name;  // any case; looked up case-blind
    char type = 'C';   // C, N, D, L, M
    int width = 10;
    int decimals = 0;
  };

  FakeFields() = default;
  FakeFields(const FakeFields&) = delete;
  FakeFields& operator=(const FakeFields&) = delete;

  // Opens a table under `alias` in the next free area and returns its
  // number (from 1). The first area opened becomes current.
  int AddArea(std::string alias, std::vector<Field> fields);
  // Appends a record; `values` follow the field order. Character values are
  // padded to the field width when read.
  void AddRecord(int area, std::vector<Value> values);
  // Makes `area` current.
  void Select(int area);
  // Moves the area's record pointer; 1-based, anything else is end of file.
  void Go(int area, size_t recno);
  void SetDeleted(int area, size_t recno, bool deleted);

  int current_area() const { return current_; }
  size_t recno(int area) const { return areas_[area - 1].recno; }
  size_t record_count(int area) const { return areas_[area - 1].records.size(); }
  bool eof(int area) const;
  // The deletion mark of the current area's current record.
  bool deleted() const;
  // How often ResolveField() was asked (tests that bindings are kept).
  int resolve_calls() const { return resolve_calls_; }

  bool ResolveField(std::string_view alias, std::string_view name, FieldBinding* out) override;
  void ReadField(const FieldBinding& binding, Value* out) override;
  bool WriteField(const FieldBinding& binding, const Value& value) override;
  uint64_t binding_generation() const override { return generation_; }

 private:
  struct Area {
    std::string alias;
    std::vector<Field> fields;
    std::vector<std::vector<Value>> records;
    std::vector<bool> deleted;
    size_t recno = 1;
  };

  std::vector<Area> areas_;
  int current_ = 0;
  uint64_t generation_ = 1;
  int resolve_calls_ = 0;
};

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_FAKE_FIELDS_H_
