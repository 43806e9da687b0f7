// Two copies of the program on one contact table: Update holds the record's
// lock while its form is open, refuses a record another copy holds, and
// shows a change made behind the form's back (by a program that takes no
// locks) before the save writes over it; the record counter counts what
// the other copy adds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/command_loop.h"
#include "app/contact_entry.h"
#include "app/overwrite_question.h"
#include "app/program_commands.h"
#include "app/record_commands.h"
#include "app/record_context.h"
#include "app/record_screen.h"
#include "app/work_area_contacts.h"
#include "contacts/contact_changes.h"
#include "runtime/storage/dbf/dbf_table.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/child_process.h"
#include "tests/support/contact_desk.h"
#include "ui/dialogs/record_change_lock.h"
#include "ui/video/heap_preconditioner.h"

namespace hal {
namespace {

using testing::ContactDesk;
using testing::JoinChild;
using testing::Signal;
using testing::SpawnChild;

// Plays one copy of the program in this process and the other in a child process, both on the same
// NAME.DBF. The harness can leave Update or the command loop waiting for a key, so a child can
// lock, write or append at a chosen moment before the next keys are fed in. Signals fix the order
// where both sides must be alive at once, and a child's exit code carries its result back. Each
// test starts from a single record, Jones of Dallas, with no lock held on it.
class SharedContactsTest : public ::testing::Test {
 protected:
  SharedContactsTest() {
    desk.Add({{"LAST", "Jones"}, {"FIRST", "Bob"}, {"BCITY", "Dallas"}});
    // Lets go of any lock left from adding the record, so that a child can take it.
    desk.contacts().changes().Unlock();
    // The edit buffer holds values padded to the field's width, here 15 columns.
    desk.rt.memvars().Assign("MLAST", Value::Chars("Jones          "));
    desk.rt.memvars().Assign("MFIRST", Value::Chars("Bob            "));
    desk.rt.memvars().Assign("MBCITY", Value::Chars("Dallas              "));
  }
  // Screen rows are joined by line breaks, so only text that lies within one row is found.
  bool ScreenHas(std::string_view text) { return desk.harness.Screen().find(text) != std::string::npos; }

  // Another program, which knows nothing of locks, puts `city` into BCITY
  // of record 1 with a plain write of its own process.
  void WriteCityBehindTheForm(const std::string& city) {
    DbfTable::Options o;
    // The table is opened just to learn where BCITY lies, and is closed again before the child
    // writes.
    o.read_only = true;
    auto table = DbfTable::Open("NAME.DBF", o);
    std::string record;
    table->ReadRecord(1, &record);
    const DbfField& field = table->fields()[static_cast<size_t>(table->FieldIndex("BCITY"))];
    std::string text = city;
    // Padding to the full width makes the write replace the whole field, with no tail of a longer
    // old city, and stops it at the field's end.
    text.resize(static_cast<size_t>(field.width), ' ');
    // Record 1 follows the header directly, so no record length comes into the sum.
    const uint64_t at = HeaderLength() + static_cast<uint64_t>(field.offset);
    table.reset();
    const pid_t child = SpawnChild([&] {
      const int fd = ::open("NAME.DBF", O_RDWR);
      return fd >= 0 &&
                     ::pwrite(fd, text.data(), text.size(), static_cast<off_t>(at)) == static_cast<ssize_t>(text.size())
                 ? 0
                 : 1;
    });
    ASSERT_EQ(JoinChild(child), 0);
  }
  static uint64_t HeaderLength() {
    unsigned char b[2] = {0, 0};
    const int fd = ::open("NAME.DBF", O_RDONLY);
    if (fd < 0 || ::pread(fd, b, 2, 8) != 2) ADD_FAILURE() << "no header";
    ::close(fd);
    // Bytes 8 and 9 of a DBF header give its length, low byte first: 0x61 and 0x01 make 97 + 256 =
    // 353.
    return b[0] | b[1] << 8;
  }

  ContactDesk desk;
};

TEST_F(SharedContactsTest, ARecordAnotherCopyHoldsIsNotOpenedForUpdate) {
  // One signal says the child has the lock; the other lets it go only after this side has seen the
  // refusal.
  Signal locked, looked;
  const pid_t child = SpawnChild([&] {
    auto table = DbfTable::Open("NAME.DBF", {});
    // The exit codes tell the failures apart: 1 for a lock not obtained, 2 for a signal that never
    // came.
    if (!table->LockRecord(1)) return 1;
    locked.Send();
    return looked.Wait() ? 0 : 2;
  });
  ASSERT_TRUE(locked.Wait());
  auto& h = desk.harness;
  EXPECT_FALSE(h.Run([&] { UpdateContact(desk.rt); }));
  EXPECT_TRUE(ScreenHas(ui::kRecordInUse)) << h.Screen();
  EXPECT_FALSE(ScreenHas(kEntryHint)) << "the form must not open";
  looked.Send();
  // Once the child has ended its lock is gone, so the next Update can succeed.
  ASSERT_EQ(JoinChild(child), 0);

  // Released: the form opens and holds the lock against the other copy.
  h.Start([&] { UpdateContact(desk.rt); });
  EXPECT_TRUE(ScreenHas(kEntryHint));
  const pid_t other = SpawnChild([&] {
    auto table = DbfTable::Open("NAME.DBF", {});
    // Being refused is the success here, so a lock obtained gives the failing code 1.
    return table->LockRecord(1) ? 1 : 0;
  });
  EXPECT_EQ(JoinChild(other), 0) << "the open form holds the record's lock";
  h.Key("Esc");
  h.Continue();
  ASSERT_TRUE(h.finished());
  EXPECT_FALSE(desk.contacts().changes().HoldsLock()) << "released when the form closed";
}

TEST_F(SharedContactsTest, AChangeBehindTheFormsBackIsShownBeforeItIsOverwritten) {
  // Y writes the form's Dallas over the other program's Austin; N must leave Austin in the file.
  struct Case {
    const char* answer;
    const char* city_after;
  };
  const Case cases[] = {{"Y", "Dallas"}, {"N", "Austin"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Sets the starting city afresh, whatever the previous answer left in the file.
    WriteCityBehindTheForm("Dallas");
    desk.contacts().Goto(1);
    auto& h = desk.harness;
    h.Start([&] { UpdateContact(desk.rt); });
    ASSERT_TRUE(ScreenHas(kEntryHint));
    // Written while the form is open with Dallas in it, so the file and the form now differ.
    WriteCityBehindTheForm("Austin");
    h.Key("PgDn").Type("Y");
    h.Continue();
    EXPECT_TRUE(ScreenHas(kChangedMeanwhile)) << h.Screen();
    EXPECT_TRUE(ScreenHas("Bus. City: Austin")) << h.Screen();
    h.Key("Enter");
    h.Continue();
    EXPECT_TRUE(ScreenHas(kOverwriteChangesQuestion)) << h.Screen();
    h.Type(c.answer);
    h.Continue();
    // The two answers part here: Y goes on to the memo question, while N returns to the form,
    // which then has to be left with Esc.
    if (std::string_view(c.answer) == "Y") {
      EXPECT_TRUE(ScreenHas(kUpdateMemoQuestion)) << h.Screen();
      h.Type("N");
    } else {
      EXPECT_TRUE(ScreenHas(kEntryHint)) << "back in the form with the typed values";
      h.Key("Esc");
    }
    h.Continue();
    ASSERT_TRUE(h.finished()) << h.Screen();
    desk.contacts().Goto(1);
    EXPECT_EQ(desk.Field("BCITY"), c.city_after);
  }
}

TEST_F(SharedContactsTest, AnUnchangedRecordSavesWithoutAQuestion) {
  auto& h = desk.harness;
  // These keys are just enough for a save with no extra question; another prompt would use one up
  // and leave the run unfinished.
  h.Key("PgDn").Type("Y").Type("N");
  h.Start([&] { UpdateContact(desk.rt); });
  ASSERT_TRUE(h.finished()) << h.Screen();
  EXPECT_FALSE(ScreenHas(kChangedMeanwhile));
  EXPECT_EQ(desk.Field("BCITY"), "Dallas");
  EXPECT_FALSE(desk.contacts().changes().HoldsLock());
}

TEST_F(SharedContactsTest, TheRecordCounterCountsWhatTheOtherCopyAdds) {
  RecordCommands commands;
  BindProgramCommands(commands);
  WorkAreaContacts contacts(desk.contacts());
  ui::HeapPreconditioner heap;
  RecordContext context{desk.rt, contacts, heap};
  desk.contacts().GoTop();
  DrawRecordScreenFrame(desk.rt);
  auto& h = desk.harness;
  h.Start([&] { RunCommandLoop(context, commands); });
  EXPECT_EQ(h.Text(0, 1, 25), RecordCounterText(1));
  // The child has its own runtime and opens the table itself, so this side can learn of the two
  // records only from the file.
  const pid_t child = SpawnChild([] {
    Runtime rt;
    WorkArea& a = rt.work_areas().current();
    if (!a.Use("NAME")) return 1;
    for (const char* last : {"Adams", "Baker"}) {
      if (!a.changes().AppendRecordWith({{"LAST", Value::Chars(last)}})) return 2;
    }
    return 0;
  });
  // Both records are in the file before the next key, so the redraw must count 1 + 2 = 3.
  ASSERT_EQ(JoinChild(child), 0);
  h.Type("N");  // any command redraws the screen
  h.Continue();
  EXPECT_EQ(h.Text(0, 1, 25), RecordCounterText(3)) << h.Screen();
  EXPECT_EQ(desk.rt.memvars().Find("MNUMREC")->number(), 3);
}

}  // namespace
}  // namespace hal
