// The printed output as the record screen reaches it: Hard on the bar, and
// Other, Produce Reports, Labels & Rolodex.
#include <gtest/gtest.h>

#include <string>

#include "app/program_commands.h"
#include "app/record_commands.h"
#include "app/record_context.h"
#include "app/work_area_contacts.h"
#include "tests/support/contact_desk.h"
#include "tests/support/temp_cwd.h"
#include "ui/video/heap_preconditioner.h"

namespace hal {
namespace {

using testing::TempCwd;

// Runs the Other command's action directly, without the command loop, and takes it through its
// menus with scripted keys. The two menu keys are queued before Start; after that, keys are typed
// first and Continue then carries the action on to its next wait. The label file is checked on
// disk while the designer is still open, and Q then has to lead back to the reports menu.
TEST(PrintCommands, LabelsAndRolodexOpensTheDesignerOnTheContacts) {
  testing::ContactDesk desk;
  desk.Add({{"LAST", "Lopez"}});
  desk.contacts().GoTop();
  RecordCommands commands;
  BindProgramCommands(commands);
  EXPECT_EQ(commands.at(9).item, "Hard");
  EXPECT_TRUE(static_cast<bool>(commands.at(9).action));
  ASSERT_EQ(commands.at(13).item, "Other");
  ui::HeapPreconditioner heap;
  WorkAreaContacts contacts(desk.contacts());
  RecordContext context{desk.rt, contacts, heap};

  desk.harness.Type("P").Type("L");  // Produce Reports, Labels & Rolodex
  desk.harness.Start([&] { commands.at(13).action(context); });
  const std::string screen = desk.harness.Screen();
  EXPECT_NE(screen.find("[Labels/Rolodex]"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Dbf file in use    : [NAME]"), std::string::npos) << screen;
  desk.harness.Type("N");
  desk.harness.Continue();
  desk.harness.Type("mail").Key("Enter");
  desk.harness.Continue();
  // The name is typed as lower-case mail, yet the file is read as MAIL.lbl, so the spelling
  // matters on a file system that tells case apart.
  EXPECT_EQ(TempCwd::ReadFile("MAIL.lbl").size(), 1034u);
  desk.harness.Type("Q");
  desk.harness.Continue();
  EXPECT_NE(desk.harness.Screen().find("Reports & Lists"), std::string::npos) << desk.harness.Screen();
  desk.harness.Stop();
}

}  // namespace
}  // namespace hal
