/*
 * Exercises the check made before an existing file is overwritten. One test calls IsProgramFile on
 * a table of names. The other runs AskReplaceFile under a ScreenHarness, which stops the call at
 * its question so that the screen can be read, keys queued and the call continued to its answer.
 * Both work in a TempCwd, so the files they create stay out of the real working directory.
 */
#include "ui/dialogs/replace_question.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"

namespace hal::ui {
namespace {

using testing::TempCwd;

// A name is refused whatever its case, directory or surrounding blanks, and need not exist.
// MAIL.LBL counts because `in_use` lists it, while OTHER.LBL does not.
TEST(ReplaceQuestion, ProgramFilesAreKnownInAnyCaseAndPlace) {
  TempCwd cwd;
  TempCwd::WriteFile("NAME.DBF", "table");
  ::symlink("NAME.DBF", "contacts.txt");
  const std::vector<std::string> in_use = {"MAIL.LBL"};
  const struct {
    const char* name;
    bool program_file;
  } cases[] = {
      {"name.dbf", true},     {"Name.Dbt", true},    {"STATE.DBF", true},
      {"lname.ntx", true},    {"MYINDEX.NTX", true}, {"other/TODO.DBF", true},
      {"appt.dbt", true},     {"queries.dbf", true}, {"plist.dbf", true},
      {"form.dbt", true},     {" form.dbf ", true},  {"mail.lbl", true},
      {"contacts.txt", true},  // a link to NAME.DBF
      {"NAME.TXT", false},    {"names.dbf", false},  {"NAME", false},
      {"OTHER.LBL", false},   {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsProgramFile(c.name, in_use), c.program_file) << c.name;
}

TEST(ReplaceQuestion, AsksOnlyForAnExistingFileAndRefusesProgramFiles) {
  TempCwd cwd;
  Runtime rt;
  ScreenHarness harness(rt);
  TempCwd::WriteFile("out.txt", "keep");
  ReplaceAnswer answer{};

  ASSERT_TRUE(harness.Run([&] { answer = AskReplaceFile(rt, "new.txt"); }));
  EXPECT_EQ(answer, ReplaceAnswer::kWrite);

  // The trailing blanks do not hide the file, and the question shows the name as it was passed.
  harness.Start([&] { answer = AskReplaceFile(rt, "out.txt     "); });
  EXPECT_NE(harness.Screen().find("File out.txt      exists, and will be overwritten. Continue ?"), std::string::npos)
      << harness.Screen();
  harness.Key("Right").Key("Enter");  // NO
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(answer, ReplaceAnswer::kDeclined);
  EXPECT_EQ(TempCwd::ReadFile("out.txt"), "keep");

  // YES is selected at the start, so a single Enter accepts. OUT.TXT finds out.txt in spite of the
  // case.
  harness.Key("Enter");  // YES
  ASSERT_TRUE(harness.Run([&] { answer = AskReplaceFile(rt, "OUT.TXT", ReplaceQuestion{"Overwrite it?", {}}); }));
  EXPECT_EQ(answer, ReplaceAnswer::kWrite);

  // Refused whether it exists or not, with a message and no question.
  harness.Start([&] { answer = AskReplaceFile(rt, "name.dbf"); });
  EXPECT_NE(harness.Screen().find("name.dbf is a file of this program"), std::string::npos) << harness.Screen();
  EXPECT_EQ(harness.Screen().find("Continue ?"), std::string::npos);
  harness.Key("Enter");
  harness.Continue();
  ASSERT_TRUE(harness.finished());
  EXPECT_EQ(answer, ReplaceAnswer::kRefused);
  EXPECT_FALSE(TempCwd::Exists("name.dbf"));
}

}  // namespace
}  // namespace hal::ui
