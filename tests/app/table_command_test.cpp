// The record screen's Table command as the program binds it: the view menu,
// the table view over the contacts, and the contact form for a whole-record
// edit.
#include "app/table_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/record_context.h"
#include "app/work_area_contacts.h"
#include "find/search_memory.h"
#include "tests/support/contact_desk.h"
#include "ui/video/heap_preconditioner.h"

namespace hal {
namespace {

TEST(TableCommand, WholeRecordEditRunsTheContactFormOverTheRecordScreen) {
  testing::ContactDesk desk;
  desk.Add({{"LAST", "Lopez"}, {"FIRST", "Ana"}, {"COMPANY", "Acme"}});
  desk.contacts().GoTop();
  ui::HeapPreconditioner heap;
  WorkAreaContacts contacts(desk.contacts());
  RecordContext context{desk.rt, contacts, heap};
  auto search = std::make_shared<SearchMemory>();

  desk.harness.Type("A");     // "All data" from the view menu
  desk.harness.Key("Enter");  // browse all fields
  desk.harness.Type("E");     // edit the whole record
  desk.harness.Start([&] { TableCommand(context, search); });
  ASSERT_FALSE(desk.harness.finished());
  const std::string form = desk.harness.Screen();
  EXPECT_NE(form.find("Account Number:"), std::string::npos) << form;
  EXPECT_EQ(desk.harness.Text(3, 55, 5), "Lopez") << form;
  EXPECT_EQ(desk.harness.Text(3, 20, 3), "Ana") << form;

  // Account, first name, middle initial; the last name typed over; saved.
  desk.harness.Keys({"Enter", "Enter", "Enter"}).Type("Lopes").Key("PgDn");
  desk.harness.Continue();
  ASSERT_FALSE(desk.harness.finished());
  EXPECT_NE(desk.harness.Screen().find("Save this data?"), std::string::npos) << desk.harness.Screen();
  desk.harness.Type("Y");
  desk.harness.Continue();
  EXPECT_NE(desk.harness.Screen().find("Add/Update Memo for this record?"), std::string::npos) << desk.harness.Screen();
  desk.harness.Type("N");
  desk.harness.Continue();
  ASSERT_FALSE(desk.harness.finished());
  EXPECT_EQ(desk.Field("LAST"), "Lopes");
  // Back in the grid on the same record.
  EXPECT_NE(desk.harness.Screen().find("[Record #             1]"), std::string::npos) << desk.harness.Screen();
}

}  // namespace
}  // namespace hal
