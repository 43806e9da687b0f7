// The numbered work areas of the run time and which one is current. It is
// also how the expression evaluator reaches fields: names resolve against
// the current area or an aliased one (alias->field), and fields read from
// that area's current record (or the record being scanned there).
//
// Owned by the Runtime (Runtime::work_areas()), which installs it as its
// FieldAccess.
#ifndef HALDOR_RUNTIME_STORAGE_WORK_AREAS_H_
#define HALDOR_RUNTIME_STORAGE_WORK_AREAS_H_

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/lang/field_access.h"
#include "runtime/storage/index/read_leases.h"
#include "runtime/storage/work_area.h"

namespace hal {

class Runtime;

class WorkAreas : public FieldAccess {
 public:
  // Areas 1 .. kMaxAreas exist; each is created when first used.
  static constexpr int kMaxAreas = 250;

  explicit WorkAreas(Runtime& rt);
  ~WorkAreas() override;
  WorkAreas(const WorkAreas&) = delete;
  WorkAreas& operator=(const WorkAreas&) = delete;

  // The current area (area 1 at start).
  WorkArea& current() { return area(current_); }
  // SELECT(): the current area's number.
  int current_number() const { return current_; }
  // Area `n` (1 .. kMaxAreas). Throws RuntimeFault(kBadArgument) otherwise.
  WorkArea& area(int n);

  // SELECT n; SELECT 0 selects the lowest-numbered free area. Throws
  // RuntimeFault(kBadArgument) for a number outside 0 .. kMaxAreas, or
  // kOther when every area is in use (for SELECT 0).
  void Select(int n);
  // SELECT alias (any case). Throws RuntimeFault(kBadArgument) when no open
  // area has that alias.
  void Select(std::string_view alias);
  // The number of the area whose table has this alias (any case); 0 when
  // none.
  int FindAlias(std::string_view alias) const;
  // The lowest-numbered area with no table; 0 when all are used.
  int FreeArea() const;
  // The lowest-numbered area with no table, as SELECT 0 takes it; throws
  // RuntimeFault(kOther) when every area is in use.
  int RequireFreeArea() const;

  // CLOSE DATABASES: closes every table; area 1 becomes current.
  void CloseDatabases();
  // UNLOCK ALL: releases every record and table lock of every area.
  void UnlockAll();

  // NETERR(): set by a USE refused because another user holds the table and
  // by an APPEND that could not be done; cleared by the next USE or APPEND.
  bool neterr() const { return neterr_; }
  void set_neterr(bool neterr) { neterr_ = neterr; }

  // The calls every table and index opened without a FileIo of its own
  // writes through; nullptr (the default) is the operating system's. Tests
  // put in one that fails, to drive whole screens onto a full disk.
  const std::shared_ptr<FileIo>& file_io() const { return file_io_; }
  void set_file_io(std::shared_ptr<FileIo> io) { file_io_ = std::move(io); }

  // The read leases of every table opened here (read_leases.h).
  ReadLeases& read_leases() { return read_leases_; }

  // Called by the areas whenever what a name resolves to may change (a
  // table opened or closed).
  void Invalidate() { ++generation_; }

  // Makes area `n` current for the life of the object (expressions that
  // belong to that area - keys, filters, conditions - are evaluated with
  // it current) and restores the previous selection afterwards.
  class ScopedSelect {
   public:
    ScopedSelect(WorkAreas& areas, int n);
    ~ScopedSelect();
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

   private:
    WorkAreas& areas_;
    int previous_;
  };

  // FieldAccess.
  bool ResolveField(std::string_view alias, std::string_view name, FieldBinding* out) override;
  void ReadField(const FieldBinding& binding, Value* out) override;
  bool WriteField(const FieldBinding& binding, const Value& value) override;
  uint64_t binding_generation() const override { return generation_; }

 private:
  void SetCurrent(int n);

  Runtime& rt_;
  ReadLeases read_leases_;                         // outlives the areas' locks
  std::vector<std::unique_ptr<WorkArea>> areas_;  // index 0 unused
  int current_ = 1;
  bool neterr_ = false;
  uint64_t generation_ = 1;
  std::shared_ptr<FileIo> file_io_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_WORK_AREAS_H_
