// The record screen: its layout cell by cell and colour by colour over a
// small NAME.DBF, the deletion banner, the memo indicator, the counter, and
// the command loop's Next, Prev, Delete and Esc.
#include "app/record_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_loop.h"
#include "app/program_commands.h"
#include "app/record_commands.h"
#include "app/record_context.h"
#include "app/startup.h"
#include "app/work_area_contacts.h"
#include "contacts/contact_layout.h"
#include "contacts/installation.h"
#include "contacts/shared_variables.h"
#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless_backend.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/fake_contacts.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "ui/helpers/toolkit_startup.h"
#include "ui/video/heap_preconditioner.h"

namespace hal {
namespace {

using testing::FakeContact;
using testing::FakeContacts;

// Runs the record screen's own command loop on scripted keys, then reads characters and colours
// back from the cells it drew. Most tests queue keys, let the fixture draw the frame and start the
// loop, and look at the screen once the script runs dry, which leaves the loop waiting as it would
// for a user. The contacts come either from a real NAME.DBF or from an in-memory list, and the
// cursor, memory variables, heap counter and bound commands carry over from one run to the next
// within a test. The end-of-table tests set up their own runtime, because their pop-up is gone by
// the time the loop stops and has to be caught during its timed wait.
constexpr uint8_t kLabelAttr = 0x17;    // w/b
// An attribute byte keeps the background in its high four bits and the foreground in its low four:
// 0x1E is background 1, blue, under foreground 14, bright yellow.
constexpr uint8_t kValueAttr = 0x1E;    // gr+/b
constexpr uint8_t kHeaderAttr = 0x0E;   // gr+/n
constexpr uint8_t kBarAttr = 0x4F;      // W+/R
constexpr uint8_t kHighlight = 0x70;    // I
constexpr uint8_t kBannerAttr = 0x0C;   // R+/N
constexpr uint8_t kDefaultAttr = 0x07;  // W/N

// A record with every character field filled to its width with its own
// name followed by '#', so each value is told apart on the screen.
FakeContact FullRecord(const std::string& last) {
  FakeContact c;
  for (int i = 0; i < kEditBufferFields; ++i) {
    const ContactField& f = ContactFields()[i];
    // Forty '#' are more than enough to reach the field's width, and the cut on the next line then
    // makes the value exactly that wide, so a column shown too short or shifted fails the
    // comparison.
    std::string text = std::string(f.name) + std::string(40, '#');
    c.fields[f.name] = text.substr(0, static_cast<size_t>(f.width));
  }
  // LAST does not keep the pattern: it becomes the caller's text padded to 15 columns, "MARKED"
  // plus nine blanks for instance. A test that wants the pattern in LAST has to put it back.
  c.fields["LAST"] = (last + std::string(15, ' ')).substr(0, 15);
  return c;
}

// Sets LAST alone, for tests that only need to tell records apart.
FakeContact Named(const std::string& last) {
  FakeContact c;
  c.fields["LAST"] = last;
  return c;
}

// Rebuilds the pattern FullRecord stores for a field, so the two must change together. A name that
// is not a contact field gives an empty string.
std::string FieldText(const std::string& field) {
  for (const ContactField& f : ContactFields()) {
    if (field == f.name) return (field + std::string(40, '#')).substr(0, static_cast<size_t>(f.width));
  }
  return "";
}

class RecordScreenTest : public ::testing::Test {
 protected:
  RecordScreenTest() {
    // The fixed day is what makes the date in row 0 predictable, 03/09/26.
    rt.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 3, 9), 36000));
    ui::StartToolkit(rt);
    SetRunTimeSwitches(rt);
    CreateSharedVariables(rt);
    rt.memvars().Assign("XCOLOR", Value::Chars("W+/R"));
  }

  void SetCount(double n) { rt.memvars().Assign("MNUMREC", Value::Number(n)); }

  // Draws the frame and runs the loop until it ends (true) or waits for a
  // key the script does not have (false).
  bool RunLoop(ContactCursor& contacts) {
    // MNUMREC is set from the cursor before the frame is drawn, so each run starts from the true
    // number of records.
    SetCount(contacts.RecordCount());
    DrawRecordScreenFrame(rt);
    // The context is new for each run but refers to the fixture's heap and the caller's cursor, so
    // a second run goes on from the record where the first one stopped.
    RecordContext context{rt, contacts, heap};
    return harness.Run([&] { RunCommandLoop(context, commands); });
  }

  // The records as a real NAME.DBF in the test's directory, open in work
  // area 1 in record order on the first record.
  ContactCursor& Table(const std::vector<FakeContact>& records) {
    // EXPECT is used rather than ASSERT because a fatal assertion can only stand in a function
    // returning void, and this one returns a reference.
    EXPECT_EQ(PrepareDataDirectory(cwd.path()), "");
    WorkArea& area = rt.work_areas().area(1);
    EXPECT_TRUE(area.Use("NAME.DBF"));
    for (const FakeContact& r : records) {
      std::vector<FieldValue> values;
      for (const auto& [name, text] : r.fields) values.push_back({name, Value::Chars(text)});
      // The memo is written only when there is text, so a record without comments keeps an empty
      // memo field and shows no indicator.
      if (!r.comments.empty()) values.push_back({"COMMENTS", Value::Memo(r.comments)});
      EXPECT_TRUE(area.changes().AppendRecordWith(values));
      // The mark has to be set straight after the append, while the new record is still the
      // current one.
      if (r.deleted) area.changes().Delete();
    }
    area.GoTop();
    // The fixture owns the cursor; the reference returned is good until the next call of Table or
    // the end of the test.
    table_ = std::make_unique<WorkAreaContacts>(area);
    return *table_;
  }

  // Members are destroyed in reverse order, so the cursor goes before the runtime whose work area
  // it uses, and the runtime before the temporary directory that holds its files. Keep this order
  // when adding members.
  testing::TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  ui::HeapPreconditioner heap;
  RecordCommands commands;
  std::unique_ptr<WorkAreaContacts> table_;
};

// Rows and columns count from 0, as in the harness calls.
struct LabelCase {
  int row, col;
  const char* text;
};

// The record box's labels as the screen shows them.
// clang-format off
const LabelCase kExpectedLabels[] = {
    {2, 4, "Account Number:"}, {3, 8, "First Name:"}, {3, 37, "MI:"},       {3, 44, "Last Name:"},
    {5, 13, "Title:"},         {6, 11, "Company:"},   {7, 6, "Company Dept:"}, {8, 4, "Business Addr1:"},
    {9, 13, "Addr2:"},         {10, 14, "City:"},     {10, 42, "State:"},   {10, 53, "Zip:"},
    {11, 9, "Telephone:"},     {11, 36, "Ext:"},      {11, 49, "Fax:"},     {13, 8, "Home Addr1:"},
    {14, 13, "Addr2:"},        {15, 14, "City:"},     {15, 42, "State:"},   {15, 53, "Zip:"},
    {16, 9, "Telephone:"},     {16, 49, "Fax:"},      {18, 10, "Comments:"}, {18, 42, "Codes:"},
    {18, 52, ","},             {18, 57, ","},         {18, 62, ","},
};
// clang-format on

struct ValueCase {
  // The field name also leads to the edit buffer: BCITY is held in the memory variable MBCITY.
  int row, col;
  const char* field;
};

const ValueCase kExpectedValues[] = {
    {2, 20, "ACCT"},    {3, 20, "FIRST"},   {3, 41, "MI"},      {3, 55, "LAST"},    {5, 20, "TITLE"},
    {6, 20, "COMPANY"}, {7, 20, "DEPT"},    {8, 20, "BADDR1"},  {9, 20, "BADDR2"},  {10, 20, "BCITY"},
    {10, 49, "BSTATE"}, {10, 58, "BZIP"},   {11, 20, "BPHONE"}, {11, 41, "BEXT"},   {11, 58, "BFAX"},
    {13, 20, "HADDR1"}, {14, 20, "HADDR2"}, {15, 20, "HCITY"},  {15, 49, "HSTATE"}, {15, 58, "HZIP"},
    {16, 20, "HPHONE"}, {16, 58, "HFAX"},   {18, 49, "CODE1"},  {18, 54, "CODE2"},  {18, 59, "CODE3"},
    {18, 64, "CODE4"},
};

TEST_F(RecordScreenTest, LabelsSitWhereTheFormPutsThemInWhiteOnBlue) {
  ContactCursor& contacts = Table({FullRecord("LAST")});
  ASSERT_FALSE(RunLoop(contacts));
  for (const LabelCase& c : kExpectedLabels) {
    SCOPED_TRACE(c.text);
    const int len = static_cast<int>(std::string(c.text).size());
    EXPECT_EQ(harness.Text(c.row, c.col, len), c.text);
    EXPECT_EQ(harness.Attr(c.row, c.col), kLabelAttr);
    // The first and last cells stand for the whole label: "City:" at column 14 is five long, so
    // the last one is 14 + 5 - 1 = 18.
    EXPECT_EQ(harness.Attr(c.row, c.col + len - 1), kLabelAttr);
  }
}

TEST_F(RecordScreenTest, ValuesOfTheEditBufferSitAtTheirColumnsInYellowOnBlue) {
  FakeContact record = FullRecord("LAST");
  // Puts the '#' pattern back into LAST, which FullRecord filled with the plain name and blanks.
  record.fields["LAST"] = FieldText("LAST");
  ContactCursor& contacts = Table({record});
  ASSERT_FALSE(RunLoop(contacts));
  for (const ValueCase& c : kExpectedValues) {
    SCOPED_TRACE(c.field);
    const std::string text = FieldText(c.field);
    const int len = static_cast<int>(text.size());
    EXPECT_EQ(harness.Text(c.row, c.col, len), text);
    EXPECT_EQ(harness.Attr(c.row, c.col), kValueAttr);
    EXPECT_EQ(harness.Attr(c.row, c.col + len - 1), kValueAttr);
    // The edit buffer holds what is shown.
    EXPECT_EQ(rt.memvars().Find(std::string("M") + c.field)->text(), text);
  }
}

TEST_F(RecordScreenTest, FrameSeparatorsHeaderAndCommandBox) {
  ContactCursor& contacts = Table({FullRecord("LAST")});
  ASSERT_FALSE(RunLoop(contacts));
  // Row 0: the counter and the date.
  EXPECT_EQ(harness.Text(0, 1, 25), "Number of Records:      1");
  EXPECT_EQ(harness.Attr(0, 1), kHeaderAttr);
  // The counter text is 25 characters from column 1, so column 25 is its last cell: 18 for the
  // caption, a blank, and six for the number.
  EXPECT_EQ(harness.Attr(0, 25), kHeaderAttr);
  EXPECT_EQ(harness.Text(0, 71, 8), "03/09/26");
  EXPECT_EQ(harness.Attr(0, 71), kHeaderAttr);
  // The double-line box with its title in the top border.
  EXPECT_EQ(harness.Char(1, 0), 201);
  EXPECT_EQ(harness.Char(1, 79), 187);
  EXPECT_EQ(harness.Char(19, 0), 200);
  EXPECT_EQ(harness.Char(19, 79), 188);
  EXPECT_EQ(harness.Char(2, 0), 186);
  EXPECT_EQ(harness.Char(2, 79), 186);
  EXPECT_EQ(harness.Attr(19, 40), kLabelAttr);
  // The row is taken as raw bytes, one per column, so an offset found in it can be used as a
  // column.
  const std::string top = harness.Bytes(1);
  const size_t title = top.find("HALDOR'S NAME & ADDRESS SYSTEM");
  ASSERT_NE(title, std::string::npos);
  // A blank parts the title from the border pieces on both sides. The title is 30 characters, so
  // the right-hand blank is at title + 30 and the border piece at title + 31; on the left they are
  // at title - 1 and title - 2.
  EXPECT_EQ(static_cast<uint8_t>(top[title - 2]), 185);
  EXPECT_EQ(static_cast<uint8_t>(top[title + 31]), 204);
  // Separators across the box.
  const std::string separator = "\xC7" + std::string(78, '\xC4') + "\xB6";
  // The whole row is compared, 1 + 78 + 1 = 80 bytes, so a label or value straying onto a
  // separator fails too.
  for (int row : {4, 12, 17}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(harness.Bytes(row), separator);
    EXPECT_EQ(harness.Attr(row, 0), kLabelAttr);
    EXPECT_EQ(harness.Attr(row, 40), kLabelAttr);
  }
  // The command box: a single line frame in yellow on blue.
  EXPECT_EQ(harness.Char(21, 0), 218);
  EXPECT_EQ(harness.Char(21, 40), 196);
  EXPECT_EQ(harness.Char(21, 79), 191);
  EXPECT_EQ(harness.Char(22, 0), 179);
  EXPECT_EQ(harness.Char(22, 79), 179);
  EXPECT_EQ(harness.Char(23, 0), 192);
  EXPECT_EQ(harness.Char(23, 79), 217);
  EXPECT_EQ(harness.Attr(21, 0), kValueAttr);
  EXPECT_EQ(harness.Attr(23, 79), kValueAttr);
}

struct BarCase {
  const char* item;
  int col;
};

// Each column is the one before plus the item's length plus one blank: Next starts at 2, so Prev
// starts at 2 + 4 + 1 = 7. Renaming an item moves all those to its right.
const BarCase kBar[] = {{"Next", 2},    {"Prev", 7},  {"Add", 12},   {"Update", 16}, {"Delete", 23},
                        {"Search", 30}, {"Key", 37},  {"Table", 41}, {"Hard", 47},   {"View", 52},
                        {"Query", 57},  {"Memo", 63}, {"Other", 68}, {"Exit", 74}};

TEST_F(RecordScreenTest, CommandBarItemsColumnsAndFirstMessage) {
  FakeContacts contacts({FullRecord("LAST")});
  ASSERT_FALSE(RunLoop(contacts));
  for (const BarCase& c : kBar) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(harness.Text(22, c.col, static_cast<int>(std::string(c.item).size())), c.item);
    // No key has been pressed, so the highlight is still on the first item, at column 2.
    EXPECT_EQ(harness.Attr(22, c.col), c.col == 2 ? kHighlight : kBarAttr);
  }
  // The message is 13 wide, leaving 67 blanks; the odd one goes to the right, 33 before and 34
  // after.
  EXPECT_EQ(harness.Line(24), std::string(33, ' ') + " Next Record " + std::string(34, ' '));
}

TEST_F(RecordScreenTest, EachItemShowsItsMessageCentredOnRow24) {
  const char* messages[] = {" Next Record ",
                            " Previous Record ",
                            " Add a Record ",
                            " Edit Current Record ",
                            " Delete Current Record ",
                            " Search Records with Criteria ",
                            " Search on Current Record Key ",
                            " TableView of Records ",
                            " Print Current Record ",
                            " View Current Memo ",
                            " Query the Database ",
                            " Edit Current Memo ",
                            " PopUp Auxiliary Menu ",
                            " Exit the System "};
  FakeContacts contacts({FullRecord("LAST")});
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE(messages[i]);
    // The bar starts on Next again in every run, so i presses of Right reach item i and the
    // presses do not add up over the passes.
    for (int k = 0; k < i; ++k) harness.Key("Right");
    ASSERT_FALSE(RunLoop(contacts));
    const std::string m = messages[i];
    // Integer division rounds the column down: " Exit the System " is 17 wide, so it starts at (80
    // - 17) / 2 = 31.
    const int col = (80 - static_cast<int>(m.size())) / 2;
    EXPECT_EQ(harness.Text(24, col, static_cast<int>(m.size())), m);
    EXPECT_EQ(harness.Attr(22, kBar[i].col), kHighlight);
  }
}

TEST_F(RecordScreenTest, DeletionBannerAndMemoIndicator) {
  FakeContact marked = FullRecord("MARKED");
  marked.deleted = true;
  marked.comments = "   \r\n";  // blank lines still count as a memo
  FakeContact plain = FullRecord("PLAIN");
  ContactCursor& contacts = Table({marked, plain});
  ASSERT_FALSE(RunLoop(contacts));
  EXPECT_EQ(harness.Text(20, 22, 35), "*** Record Flagged for Deletion ***");
  EXPECT_EQ(harness.Attr(20, 22), kBannerAttr);
  EXPECT_EQ(harness.Text(18, 20, 13), "Memo Attached");
  EXPECT_EQ(harness.Attr(18, 20), kValueAttr);

  // The second record has neither mark nor memo, so moving to it must wipe what the first one left
  // on the screen.
  harness.Type("N");
  ASSERT_FALSE(RunLoop(contacts));
  EXPECT_EQ(harness.Text(3, 55, 15), "PLAIN          ");
  // The whole inside of the row is checked, not just the banner's 35 columns, and its colours must
  // be back to the default as well.
  EXPECT_EQ(harness.Text(20, 1, 78), std::string(78, ' '));
  EXPECT_EQ(harness.Attr(20, 1), kDefaultAttr);
  EXPECT_EQ(harness.Attr(20, 78), kDefaultAttr);
  EXPECT_EQ(harness.Text(18, 20, 13), std::string(13, ' '));
}

TEST_F(RecordScreenTest, EmptyTableShowsBlankValuesAndACountOfZero) {
  ContactCursor& contacts = Table({});
  ASSERT_FALSE(RunLoop(contacts));
  EXPECT_EQ(harness.Text(0, 1, 25), "Number of Records:      0");
  for (const ValueCase& c : kExpectedValues) {
    // Blanks are expected over each field's full width, so text left anywhere in a value's place
    // is noticed.
    EXPECT_EQ(harness.Text(c.row, c.col, static_cast<int>(FieldText(c.field).size())),
              std::string(FieldText(c.field).size(), ' '))
        << c.field;
  }
}

TEST_F(RecordScreenTest, EscAndExitEndTheLoop) {
  FakeContacts contacts({Named("A")});
  // Each of the three ways out gets a run of its own, which uses up its keys: Esc, the letter of
  // Exit, and End to reach the last item followed by Enter.
  harness.Key("Esc");
  EXPECT_TRUE(RunLoop(contacts));
  harness.Type("E");
  EXPECT_TRUE(RunLoop(contacts));
  harness.Keys({"End", "Enter"});
  EXPECT_TRUE(RunLoop(contacts));
}

TEST(RecordCommandsTest, TheProgramBindsEveryCommandButExit) {
  RecordCommands commands;
  BindProgramCommands(commands);
  for (int number = 1; number <= RecordCommands::kCount; ++number) {
    const RecordCommand& command = commands.at(number);
    SCOPED_TRACE(command.item);
    // A command must have an action or end the program, but not both and not neither; comparing
    // the two flags covers both mistakes.
    EXPECT_EQ(static_cast<bool>(command.action), !command.ends_program);
  }
}

TEST_F(RecordScreenTest, BoundCommandRunsAndTheLoopRedisplaysWhereItLeftThePointer) {
  FakeContacts contacts({Named("A"), Named("B"), Named("C")});
  int calls = 0;
  // The item is written "Key" on the bar, so this also shows that Bind ignores letter case.
  commands.Bind("key", [&](RecordContext& c) {
    ++calls;
    // The action moves the cursor itself; the loop has to show record C afterwards without being
    // told.
    c.contacts.GoBottom();
  });
  harness.Type("K");
  ASSERT_FALSE(RunLoop(contacts));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(harness.Text(3, 55, 1), "C");
  // A name that is not on the bar is refused with an exception, so a misspelt binding cannot go
  // unnoticed.
  EXPECT_THROW(commands.Bind("Frobnicate", {}), std::invalid_argument);
}

TEST_F(RecordScreenTest, SearchViewQueryAndMemoRunBetweenTwoPackitCalls) {
  FakeContacts contacts({Named("A")});
  std::vector<int> seen;
  for (const char* item : {"Search", "View", "Query", "Memo", "Key"}) {
    // Each action notes how many heap calls were made before it started, which shows the call
    // ahead of it; the call after it shows in the next action's number.
    commands.Bind(item, [&](RecordContext&) { seen.push_back(heap.calls()); });
  }
  harness.Type("SVQMK");
  ASSERT_FALSE(RunLoop(contacts));
  // Search sees 1 and is followed by call 2, View sees 3, Query 5 and Memo 7, with call 8 after
  // it. Key has no calls around it, so it still sees 8 and the total stays there.
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 5, 7, 8}));
  EXPECT_EQ(heap.calls(), 8);
}

TEST_F(RecordScreenTest, DeleteMarksThenOffersUnDelete) {
  FakeContacts contacts({Named("A"), Named("B")});
  // Enter takes the choice the box opens on, which for an unmarked record is to delete it.
  harness.Type("D").Key("Enter");
  ASSERT_FALSE(RunLoop(contacts));
  EXPECT_TRUE(contacts.record(0).deleted);
  EXPECT_EQ(harness.Text(20, 22, 35), "*** Record Flagged for Deletion ***");
  // Deleting only marks the record, so the count stays at 2.
  EXPECT_EQ(harness.Text(0, 1, 25), "Number of Records:      2");

  // No answer is queued this time, so the run stops with the box open and its choices can be read.
  harness.Type("D");
  ASSERT_FALSE(RunLoop(contacts));
  EXPECT_EQ(harness.Text(13, 27, 16), "Un-Delete Record");
  EXPECT_EQ(harness.Text(13, 45, 9), "No Action");
  EXPECT_EQ(harness.Attr(13, 27), 0x70);  // highlighted in the box's N/W
  EXPECT_EQ(harness.Attr(13, 45), 0x4F);  // the box's W+/R

  // Un-Delete chosen: the mark is gone and the banner cleared.
  harness.Type("D").Key("Enter");
  ASSERT_FALSE(RunLoop(contacts));
  EXPECT_FALSE(contacts.record(0).deleted);
  EXPECT_EQ(harness.Text(20, 22, 35), std::string(35, ' '));
  EXPECT_EQ(harness.Text(0, 1, 25), "Number of Records:      2");
}

TEST_F(RecordScreenTest, NoActionAndEscLeaveTheMarkAlone) {
  // Both ways of declining are tried, the letter of No Action and Esc, each on a fresh unmarked
  // record.
  for (int key : {static_cast<int>('N'), key::kEsc}) {
    SCOPED_TRACE(key);
    FakeContacts contacts({Named("A")});
    harness.Type("D").Code(key);
    ASSERT_FALSE(RunLoop(contacts));
    EXPECT_FALSE(contacts.record(0).deleted);
  }
}

TEST_F(RecordScreenTest, CounterTakesSixColumnsAndWidensRatherThanOverflow) {
  // clang-format off
  struct Case {
    // The number is padded to six places but never cut: 42 gets four blanks in front, 999999 fills
    // the field, and 1000000 makes the text one character longer.
    double count;
    const char* text;
  } cases[] = {
      {0, "Number of Records:      0"},
      {42, "Number of Records:     42"},
      {999999, "Number of Records: 999999"},
      {1000000, "Number of Records: 1000000"},
      {12345678, "Number of Records: 12345678"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(RecordCounterText(c.count), c.text);
}

// A scripted keyboard that also photographs the screen at every timed wait,
// where the end-of-table pop-up waits its second.
class TimedWaitCamera : public HeadlessBackend {
 public:
  explicit TimedWaitCamera(Runtime& rt) : HeadlessBackend(rt) {}
  int ReadKey(const ScreenBuffer& screen, double timeout) override {
    // Only waits with a time limit are recorded; the bar's wait for a command has none and passes
    // straight through.
    if (timeout > 0) {
      shots.push_back(screen.RowText(11));
      waits.push_back(timeout);
    }
    // The base class still supplies the key, so taking the picture does not change what the loop
    // reads.
    return HeadlessBackend::ReadKey(screen, timeout);
  }
  std::vector<std::string> shots;
  // Filled in step with shots: the same index in both belongs to the same wait.
  std::vector<double> waits;
};

struct MoveCase {
  const char* name;
  int records;
  std::string keys;
  size_t position;  // where the pointer ends
  // The texts expected, in order; an empty list means no pop-up may appear at all.
  std::vector<std::string> popups;
};

class TableEndTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(TableEndTest, NextAndPrevStayInsideTheTable) {
  const MoveCase& c = GetParam();
  testing::TempCwd cwd;
  Runtime rt;
  rt.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 3, 9), 36000));
  auto owned = std::make_unique<TimedWaitCamera>(rt);
  // The console takes ownership of the backend below, so this plain pointer is kept to queue keys
  // and read the pictures while the runtime lives.
  TimedWaitCamera* camera = owned.get();
  rt.console().set_backend(std::move(owned));
  ui::StartToolkit(rt);
  SetRunTimeSwitches(rt);
  CreateSharedVariables(rt);
  rt.memvars().Assign("XCOLOR", Value::Chars("W+/R"));
  std::vector<FakeContact> records;
  for (int i = 0; i < c.records; ++i) records.push_back(Named(std::string(1, static_cast<char>('A' + i))));
  FakeContacts contacts(records);
  ui::HeapPreconditioner heap;
  RecordCommands commands;
  RecordContext context{rt, contacts, heap};
  // With three records, "NNN" goes from position 0 to 1 to 2, and the third N brings up "Last
  // Record" and leaves the position at 2.
  for (char k : c.keys) camera->QueueKey(k);
  // A pop-up takes the key that comes during its second; the second Esc is
  // there for the bar when the last key brought one up.
  camera->QueueKey(key::kEsc);
  camera->QueueKey(key::kEsc);
  DrawRecordScreenFrame(rt);
  RunCommandLoop(context, commands);

  EXPECT_EQ(contacts.position(), c.position);
  // Fatal on a mismatch, because the loop below indexes shots and waits by the expected list.
  ASSERT_EQ(camera->shots.size(), c.popups.size());
  for (size_t i = 0; i < c.popups.size(); ++i) {
    // Both texts start at column 34 when centred: (80 - 11) / 2 for "Last Record" and (80 - 12) /
    // 2 for "First Record" round to the same number.
    EXPECT_EQ(camera->shots[i].substr(34, c.popups[i].size()), c.popups[i]);
    EXPECT_EQ(camera->waits[i], 1.0);
  }
  EXPECT_EQ(camera->bells(), static_cast<int>(c.popups.size()));
  // The pop-up is gone again: row 11 shows the record box.
  EXPECT_EQ(rt.console().screen().RowText(11).substr(9, 10), "Telephone:");
}

INSTANTIATE_TEST_SUITE_P(Moves, TableEndTest,
                         ::testing::Values(MoveCase{"NextOnce", 3, "N", 1, {}},
                                           MoveCase{"NextPastTheEnd", 3, "NNN", 2, {"Last Record"}},
                                           MoveCase{"PrevBeforeTheStart", 3, "P", 0, {"First Record"}},
                                           MoveCase{"BackAndForth", 3, "NNPP P", 0, {"First Record"}},
                                           MoveCase{"EmptyNext", 0, "N", 0, {"Last Record"}},
                                           MoveCase{"EmptyPrev", 0, "P", 0, {"First Record"}}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hal
