// The table browser's view of a work area: BrowseCursor (runtime/
// browse_cursor.h) over WorkArea's own movement, which already behaves as
// the browser expects (visible records only, EOF past the last, BOF on the
// first).
#ifndef HALDOR_RUNTIME_WIDGETS_WORK_AREA_CURSOR_H_
#define HALDOR_RUNTIME_WIDGETS_WORK_AREA_CURSOR_H_

#include <cstdint>
#include <optional>

#include "runtime/storage/work_area.h"
#include "runtime/widgets/browse_cursor.h"

namespace hal {

class WorkAreaCursor : public BrowseCursor {
 public:
  // Moves `area`'s record pointer; the area must outlive the cursor.
  explicit WorkAreaCursor(WorkArea& area) : area_(area) {}
  WorkAreaCursor(const WorkAreaCursor&) = delete;
  WorkAreaCursor& operator=(const WorkAreaCursor&) = delete;

  void Skip(long n) override { area_.Skip(n); }
  void GoTop() override { area_.GoTop(); }
  void GoBottom() override { area_.cursor().GoBottom(); }
  void GoTo(long record) override {
    area_.Goto(record < 1 || record > 0xFFFFFFFEL ? 0 : static_cast<uint32_t>(record));
  }
  bool Eof() const override { return area_.eof(); }
  bool Bof() const override { return area_.cursor().bof(); }
  long RecNo() const override { return static_cast<long>(area_.recno()); }
  bool Visible() const override { return area_.cursor().CurrentVisible(); }
  void BeginReads() override {
    if (!run_) run_.emplace(area_.cursor());
  }
  void EndReads() override { run_.reset(); }

 private:
  WorkArea& area_;
  std::optional<RecordCursor::ReadRun> run_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_WIDGETS_WORK_AREA_CURSOR_H_
