// A contact program's data and run time as the record screen has them, for
// tests of the commands it runs: a fresh data directory (NAME.DBF empty,
// STATE.DBF filled) in a temporary current directory, the run-time switches
// and the toolkit started, the shared variables, the tables open in areas 1
// and 2 with their indexes, XCOLOR private to a program activation, the
// dialog and toolkit functions registered, and a fixed clock.
#ifndef HALDOR_TESTS_SUPPORT_CONTACT_DESK_H_
#define HALDOR_TESTS_SUPPORT_CONTACT_DESK_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "runtime/lang/memvar_store.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"

namespace hal::testing {

class ContactDesk {
 public:
  // Today on the run time's clock: 03/09/26.
  static int32_t Today();

  ContactDesk();
  ContactDesk(const ContactDesk&) = delete;
  ContactDesk& operator=(const ContactDesk&) = delete;

  // Appends a contact with these fields (upper-case names, the rest blank)
  // to the contact table; returns its record number. Raises MNUMREC as the
  // record screen would count it at start.
  uint32_t Add(const std::map<std::string, std::string>& fields, bool deleted = false);

  // The contact table (work area 1).
  WorkArea& contacts() { return rt.work_areas().area(1); }
  // A field of the current contact, trailing blanks removed.
  std::string Field(std::string_view name);
  // A memory variable's text, trailing blanks removed ("" when it is not a text).
  std::string Var(std::string_view name);

  TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};

 private:
  std::unique_ptr<MemvarStore::Frame> program_;
};

}  // namespace hal::testing

#endif  // HALDOR_TESTS_SUPPORT_CONTACT_DESK_H_
