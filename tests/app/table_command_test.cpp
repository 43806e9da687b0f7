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

// A contact added with A in the grid shows its values in its row as soon as
// the form closes, in shared use and after the grid has read the records
// around it.
TEST(TableCommand, AContactAddedFromTheGridShowsInItsRowAtOnce) {
  testing::ContactDesk desk;
  desk.Add({{"LAST", "Lopez"}, {"FIRST", "Ana"}, {"COMPANY", "Acme"}});
  desk.Add({{"LAST", "Brown"}, {"FIRST", "Bob"}, {"COMPANY", "Beta"}});
  desk.contacts().GoTop();
  ui::HeapPreconditioner heap;
  WorkAreaContacts contacts(desk.contacts());
  RecordContext context{desk.rt, contacts, heap};
  auto search = std::make_shared<SearchMemory>();

  desk.harness.Type("B");     // "Business data" from the view menu
  desk.harness.Key("Enter");  // browse all fields
  desk.harness.Key("Down").Key("Up").Type("A");
  desk.harness.Start([&] { TableCommand(context, search); });
  ASSERT_FALSE(desk.harness.finished());
  // Account, first name, middle initial, last name, title, company; saved
  // without a memo.
  desk.harness.Type("C1").Key("Enter").Type("carla").Key("Enter").Key("Enter").Type("cruz").Key("Enter");
  desk.harness.Key("Enter").Type("coco").Key("PgDn");
  desk.harness.Continue();
  ASSERT_NE(desk.harness.Screen().find("Save this record?"), std::string::npos) << desk.harness.Screen();
  desk.harness.Type("Y");
  desk.harness.Continue();
  ASSERT_NE(desk.harness.Screen().find("Attach a memo to this record?"), std::string::npos) << desk.harness.Screen();
  desk.harness.Type("N");
  desk.harness.Continue();
  ASSERT_FALSE(desk.harness.finished());
  // The grid in last-name order, on the new contact.
  EXPECT_EQ(desk.harness.Text(1, 5, 24), "[Record #             3]") << desk.harness.Screen();
  EXPECT_EQ(desk.harness.Text(6, 1, 40), "Bob             │ Brown           │ Beta") << desk.harness.Screen();
  EXPECT_EQ(desk.harness.Text(7, 1, 40), "Carla           │ Cruz            │ Coco") << desk.harness.Screen();
  EXPECT_EQ(desk.harness.Text(8, 1, 40), "Ana             │ Lopez           │ Acme") << desk.harness.Screen();
}

}  // namespace
}  // namespace hal
