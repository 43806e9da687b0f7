// The label designer on the headless screen: a new label file, its
// contents typed and picked from the field list, the dimensions, labels
// and the test pattern printed, and the files it refuses.
#include "print/label_designer.h"

#include <gtest/gtest.h>

#include <string>

#include "print/label_file.h"
#include "runtime/core/fixed_width.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/screen/console.h"
#include "tests/support/contact_desk.h"
#include "tests/support/printer_env.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::TempCwd;

// Runs the label designer against a small contact table on a headless screen, with LPT1 sent to a
// file in the temporary directory. A test first puts any files or memory variables it needs in
// place, then calls Start(), and from there feeds keys and checks what the screen shows. What was
// saved or printed is then checked on disk, by reading the label file back or comparing the
// printer file byte for byte. Each test ends with Q at the main menu and requires the designer to
// have returned.
class LabelDesignerTest : public ::testing::Test {
 protected:
  // Bo gets no BADDR1, so his label has one more blank line to close up than Ana's. GoTop() makes
  // Ana the current record, which the sample in the field list depends on.
  LabelDesignerTest() {
    env.Locale("C");
    ports.Map("LPT1", "file:" + desk.cwd.path() + "/lpt1.prn");
    desk.Add({{"FIRST", "Ana"}, {"LAST", "Lopez"}, {"BADDR1", "1 Main St"}, {"BCITY", "Boston"}, {"BZIP", "02110"}});
    desk.Add({{"FIRST", "Bo"}, {"LAST", "Smith"}, {"BCITY", "Denver"}, {"BZIP", "80202"}});
    desk.contacts().GoTop();
    desk.rt.console().Clear();
  }
  bool Shows(std::string_view text) { return desk.harness.Shows(text); }
  // The three arrays are looked up when the harness runs the lambda, and Find() is dereferenced
  // unchecked, so they must exist by then.
  void Start() {
    desk.harness.Start([this] {
      auto array = [this](const char* name) { return *desk.rt.memvars().Find(name); };
      RunLabelDesigner(desk.rt, array("FLDSX"), array("DESX"), array("TYPX"));
    });
  }
  // Queues keys (single characters typed, longer ones by name) and goes on.
  void Press(std::initializer_list<std::string_view> keys) { desk.harness.Press(keys); }
  void Type(std::string_view text) { desk.harness.Type(text); }
  // Works from the main menu and takes the name without extension: "mail" becomes MAIL.lbl. The
  // ASSERT only leaves this helper; the calling test goes on after a failure.
  void NewFile(std::string_view stem) {
    Press({"N"});
    ASSERT_TRUE(Shows("Name of label file:")) << desk.harness.Screen();
    Type(stem);
    Press({"Enter"});
  }

  testing::ScopedEnv env;
  testing::ContactDesk desk;
  // Built from the printer of desk.rt, so it has to stay declared after desk.
  testing::PrinterEnv ports{desk.rt.printer()};
};

TEST_F(LabelDesignerTest, NewFileContentsLabelsAndTestPattern) {
  Start();
  EXPECT_TRUE(Shows("[Labels/Rolodex]")) << desk.harness.Screen();
  EXPECT_TRUE(Shows("Label file in use  : []"));
  NewFile("mail");
  // The file is on disk at full size as soon as the name is entered, before anything is saved from
  // the form.
  EXPECT_EQ(TempCwd::ReadFile("MAIL.lbl").size(), kLabelFileSize);
  EXPECT_TRUE(Shows("Label file in use  : [MAIL.lbl]")) << desk.harness.Screen();

  Press({"C"});
  EXPECT_TRUE(Shows("[ EDITING LABEL CONTENTS ]")) << desk.harness.Screen();
  EXPECT_EQ(desk.harness.Text(5, 6, 8), "Line 01 ");
  // One entry for each of the five lines of a standard label; the fourth is left empty on purpose.
  // Enter on the fifth ends the form and brings up the save question.
  for (const char* line : {"FIRST+' '+LAST", "BADDR1", "BCITY", "", "BZIP"}) {
    Type(line);
    desk.harness.Key("Enter");
  }
  desk.harness.Continue();
  EXPECT_TRUE(Shows("Save changes ?")) << desk.harness.Screen();
  Press({"Enter"});  // YES
  LabelDefinition saved;
  int error = 0;
  ASSERT_EQ(ReadLabelFile("MAIL.lbl", &saved, &error), LabelFileResult::kOk);
  EXPECT_EQ(saved.lines[0], FitToWidth("FIRST+' '+LAST", 60));
  EXPECT_EQ(saved.lines[4], FitToWidth("BZIP", 60));

  Press({"G"});
  EXPECT_TRUE(Shows("Maximum labels to Print (ENTER for rest) :")) << desk.harness.Screen();
  Press({"Enter"});
  EXPECT_TRUE(Shows("Number of EACH to print :")) << desk.harness.Screen();
  Press({"Enter"});
  EXPECT_TRUE(Shows("Are you using individual sheets ?")) << desk.harness.Screen();
  Press({"Enter"});  // No
  EXPECT_TRUE(Shows("Process Complete")) << desk.harness.Screen();
  Press({"Enter"});
  // The expected bytes of one label: CR LF before each line, padded to the standard width of 35,
  // then one more CR LF for the line between labels.
  auto label = [](std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) out += "\r\n" + FitToWidth(line, 35);
    return out + "\r\n";
  };
  // Blank lines move to the bottom but still take up height. Ana loses only the empty fourth line,
  // so her zip prints fourth; Bo also lacks an address, so his city comes first and two blank
  // lines follow the zip.
  EXPECT_EQ(TempCwd::ReadFile("lpt1.prn"),
            label({"Ana Lopez", "1 Main St", "Boston", "02110", ""}) + label({"Bo Smith", "Denver", "80202", "", ""}));

  ::unlink("lpt1.prn");
  // The pattern prints without questions: five rows of 35 X and the line between labels.
  Press({"P"});
  const std::string x35 = "\r\n" + std::string(35, 'X');
  EXPECT_EQ(TempCwd::ReadFile("lpt1.prn"), x35 + x35 + x35 + x35 + x35 + "\r\n");
  Press({"Q"});
  ASSERT_TRUE(desk.harness.finished());
}

TEST_F(LabelDesignerTest, TagsAndTheQueryChooseTheRecords) {
  // With one line of ten characters and no gap, each label is just CR LF and a name, so the
  // printer file shows directly which records were chosen.
  LabelDefinition def;
  def.height = 1;
  def.width = 10;
  def.lines_between = 0;
  def.lines[0] = FitToWidth("LAST", 60);
  int error = 0;
  ASSERT_EQ(CreateLabelFile("ONE.lbl", def, &error), LabelFileResult::kOk);
  // Set before Start() because the first screen already shows whether a query is active.
  desk.rt.memvars().Assign("QUERY_EXP", Value::Chars("LAST = 'Smith'"));
  Start();
  EXPECT_TRUE(Shows("[Query Active]")) << desk.harness.Screen();
  Press({"O", "Enter"});
  Press({"G"});
  EXPECT_TRUE(Shows("Use Query Condition to filter records ?")) << desk.harness.Screen();
  Press({"Y"});
  Press({"Enter", "Enter", "Enter"});  // the maximum, one of each, no sheets
  EXPECT_TRUE(Shows("Process Complete")) << desk.harness.Screen();
  Press({"Enter"});
  EXPECT_EQ(TempCwd::ReadFile("lpt1.prn"), "\r\n" + FitToWidth("Smith", 10));

  // A query that is no condition is refused before anything is asked.
  desk.rt.memvars().Assign("QUERY_EXP", Value::Chars("LAST"));
  // LAST gives characters, not true or false. The variable was changed while the designer was
  // running, so this also shows that the query is read anew for each run.
  Press({"G", "Y"});
  EXPECT_TRUE(Shows("The query does not fit this Database")) << desk.harness.Screen();
  Press({"Enter"});

  // Tagged records only.
  Value* tagged = desk.rt.memvars().Find("TAGGED");
  ASSERT_NE(tagged, nullptr);
  // Written through the pointer into the live array, so the running designer sees the tag.
  // QUERY_EXP still holds the refused query, yet the tagged run prints.
  tagged->array().at(1) = Value::Number(1);  // Ana Lopez
  ::unlink("lpt1.prn");
  Press({"G"});
  EXPECT_TRUE(Shows("Print only tagged records ?")) << desk.harness.Screen();
  Press({"Enter"});  // YES
  Press({"Enter", "Enter", "Enter"});
  Press({"Enter"});  // Process Complete
  EXPECT_EQ(TempCwd::ReadFile("lpt1.prn"), "\r\n" + FitToWidth("Lopez", 10));
  Press({"Q"});
  ASSERT_TRUE(desk.harness.finished());
}

TEST_F(LabelDesignerTest, FieldListBuildsTheLine) {
  Start();
  NewFile("pick");
  Press({"C"});
  Press({"F2"});
  EXPECT_TRUE(Shows("*-Select/Deselect Fields for Label line contents-*")) << desk.harness.Screen();
  // FIRST is the sixth field, LAST the eighth.
  Press({"Home", "Down", "Down", "Down", "Down", "Down", "Enter"});
  // The bar stays on FIRST after Enter, so two steps down from the sixth field reach the eighth.
  Press({"Down", "Down", "Enter"});
  // Picked fields are joined with +" "+, and the sample is that expression worked out for the
  // current record, Ana.
  EXPECT_TRUE(Shows("[CONTENTS:FIRST+\" \"+LAST")) << desk.harness.Screen();
  EXPECT_TRUE(Shows("[SAMPLE  :Ana Lopez")) << desk.harness.Screen();
  Press({"F10"});
  // The line now holds the expression; the form goes on to line 2.
  EXPECT_EQ(desk.harness.Text(5, 14, 16), "FIRST+\" \"+LAST  ") << desk.harness.Screen();
  Press({"Ctrl-W"});
  Press({"Enter"});  // save
  LabelDefinition saved;
  int error = 0;
  ASSERT_EQ(ReadLabelFile("PICK.lbl", &saved, &error), LabelFileResult::kOk);
  EXPECT_EQ(saved.lines[0], FitToWidth("FIRST+\" \"+LAST", 60));
  Press({"Q"});
  ASSERT_TRUE(desk.harness.finished());
}

TEST_F(LabelDesignerTest, AnInvalidLineKeepsTheCursorAndHelpShows) {
  Start();
  NewFile("bad");
  Press({"C"});
  Type("LAST+");
  Press({"Enter"});
  EXPECT_TRUE(Shows("Not a valid expression")) << desk.harness.Screen();
  Press({"Enter"});
  EXPECT_EQ(desk.rt.console().screen().cursor_row(), 5);  // still on line 1
  Press({"F3"});
  EXPECT_TRUE(Shows("Help with Label Contents")) << desk.harness.Screen();
  EXPECT_TRUE(Shows("Example : LASTNAME+' '+FIRSTNAME"));
  Press({"x"});
  EXPECT_FALSE(Shows("Help with Label Contents"));
  Press({"Esc"});
  EXPECT_TRUE(Shows("Save changes ?")) << desk.harness.Screen();
  Press({"Right", "Enter"});  // NO
  LabelDefinition saved;
  int error = 0;
  ASSERT_EQ(ReadLabelFile("BAD.lbl", &saved, &error), LabelFileResult::kOk);
  // The answer NO leaves the blank line written when the file was created.
  EXPECT_EQ(saved.lines[0], FitToWidth("", 60));
  Press({"Q"});
  ASSERT_TRUE(desk.harness.finished());
}

TEST_F(LabelDesignerTest, FilesItRefusesAndItemsThatNeedAFile) {
  // Both end bytes are the 2 that a label file carries, so only the length is wrong.
  TempCwd::WriteFile("SHORT.lbl", std::string(100, '\x02'));
  Start();
  Press({"D"});
  EXPECT_TRUE(Shows("You need to either -")) << desk.harness.Screen();
  Press({"Enter"});
  Press({"O"});
  EXPECT_TRUE(Shows("Label Files")) << desk.harness.Screen();
  Press({"Enter"});
  EXPECT_TRUE(Shows("SHORT.lbl: Not a label file")) << desk.harness.Screen();
  Press({"Enter"});
  EXPECT_TRUE(Shows("Label file in use  : []"));

  // A file whose lines name fields the table does not have.
  LabelDefinition other;
  // The file itself is well formed; it is refused because its expression cannot be used with the
  // contact table.
  other.lines[0] = FitToWidth("NOSUCHFIELD", 60);
  int error = 0;
  ASSERT_EQ(CreateLabelFile("OTHER.lbl", other, &error), LabelFileResult::kOk);
  // One step down from where the bar opens reaches OTHER.lbl; the erase list further down counts
  // on the same position.
  Press({"O", "Down", "Enter"});
  EXPECT_TRUE(Shows("That label file doesn't match this Database")) << desk.harness.Screen();
  Press({"Enter"});
  EXPECT_TRUE(Shows("Label file in use  : []"));

  // New on a name that exists asks first.
  Press({"N"});
  Type("other");
  Press({"Enter"});
  EXPECT_TRUE(Shows("Replace existing label file?")) << desk.harness.Screen();
  Press({"Enter"});  // YES: the defaults, the file rewritten only on a save
  EXPECT_TRUE(Shows("Label file in use  : [OTHER.lbl]")) << desk.harness.Screen();

  // Erasing the file in use: it is no longer in use; a save says so.
  Press({"E"});
  EXPECT_TRUE(Shows("Label File to Erase:")) << desk.harness.Screen();
  Press({"Down", "Enter"});
  EXPECT_TRUE(Shows("Erase :OTHER.lbl?")) << desk.harness.Screen();
  Press({"Enter"});
  EXPECT_FALSE(TempCwd::Exists("OTHER.lbl"));
  EXPECT_TRUE(Shows("Label file in use  : []")) << desk.harness.Screen();
  Press({"Q"});
  ASSERT_TRUE(desk.harness.finished());
}

TEST_F(LabelDesignerTest, DimensionsStockSizesAndSaving) {
  Start();
  NewFile("dims");
  Press({"D"});
  EXPECT_TRUE(Shows("[Label Dimensions]")) << desk.harness.Screen();
  EXPECT_TRUE(Shows("<-- Number of labels across page -->")) << desk.harness.Screen();
  EXPECT_EQ(desk.harness.Text(6, 38, 2), " 5");
  EXPECT_EQ(desk.harness.Text(7, 38, 2), "35");
  Press({"C"});  // Cheshire
  // Cheshire stock is 32 wide and three across, against 35 and one for the standard label.
  EXPECT_EQ(desk.harness.Text(7, 38, 2), "32");
  EXPECT_EQ(desk.harness.Text(8, 72, 1), "3");
  // Here Q leaves the dimensions and returns to the main menu, not out of the designer.
  Press({"Q"});
  EXPECT_TRUE(Shows("Save changes ?")) << desk.harness.Screen();
  Press({"Right", "Enter"});  // NO: back to the standard sizes
  Press({"D"});
  EXPECT_EQ(desk.harness.Text(7, 38, 2), "35") << desk.harness.Screen();
  // Edit: a height of 17 cannot be left.
  Press({"E"});
  EXPECT_TRUE(Shows("Editing contents....")) << desk.harness.Screen();
  // A label has at most 16 lines, so 17 is one too many. The cursor stays in the height field,
  // where "08" then overwrites it.
  Type("17");
  Press({"Enter"});
  EXPECT_EQ(desk.harness.Text(6, 38, 2), "17");
  Type("08");
  Press({"Ctrl-W"});
  Press({"Q", "Enter"});  // save
  LabelDefinition saved;
  int error = 0;
  ASSERT_EQ(ReadLabelFile("DIMS.lbl", &saved, &error), LabelFileResult::kOk);
  EXPECT_EQ(saved.height, 8);
  // Still the standard width, so nothing of the discarded Cheshire sizes reached the file.
  EXPECT_EQ(saved.width, 35);
  Press({"Q"});
  ASSERT_TRUE(desk.harness.finished());
}

}  // namespace
}  // namespace hal
