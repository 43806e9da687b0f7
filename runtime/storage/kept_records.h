// The records a work area's moves read, kept so that a move back to one of
// them reads nothing: a direct-mapped set of slots by record number, whose
// texts keep their storage when a slot is reused, so that keeping a record
// costs a copy and no allocation once the slots are warm. The owner clears
// it whenever the table may have changed (RecordCursor: its count or change
// stamp moved).
#ifndef HALDOR_RUNTIME_STORAGE_KEPT_RECORDS_H_
#define HALDOR_RUNTIME_STORAGE_KEPT_RECORDS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hal {

class KeptRecords {
 public:
  KeptRecords() = default;
  KeptRecords(const KeptRecords&) = delete;
  KeptRecords& operator=(const KeptRecords&) = delete;

  // Record `recno` as kept; nullptr when it is not (never kept, or its slot
  // taken since by another record).
  const std::string* Find(uint32_t recno) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[recno % kSlots];
    return slot.recno == recno ? &slot.bytes : nullptr;
  }

  // Keeps `record` as record `recno`, in place of whatever its slot held.
  void Keep(uint32_t recno, std::string_view record) {
    if (slots_.empty()) slots_.resize(kSlots);
    Slot& slot = slots_[recno % kSlots];
    slot.recno = recno;
    slot.bytes.assign(record);
  }

  // Forgets record `recno`.
  void Forget(uint32_t recno) {
    if (slots_.empty()) return;
    Slot& slot = slots_[recno % kSlots];
    if (slot.recno == recno) slot.recno = 0;
  }

  // Forgets every record (the storage stays for the next ones).
  void Clear() {
    for (Slot& slot : slots_) slot.recno = 0;
  }

 private:
  static constexpr uint32_t kSlots = 256;
  struct Slot {
    uint32_t recno = 0;  // 0: empty (records are numbered from 1)
    std::string bytes;
  };
  std::vector<Slot> slots_;  // kSlots once anything was kept
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_STORAGE_KEPT_RECORDS_H_
