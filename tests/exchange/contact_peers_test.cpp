// Contacts between this program and others that no one here wrote (abook,
// python3-vobject), and the commands as scripts run them, with another
// process holding the table open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "exchange/command_contacts.h"
#include "exchange/contact_card.h"
#include "runtime/core/cp437.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/exchange_contacts.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::ProgramRun;
using testing::RunProgram;

// An absolute path keeps out another python3 that comes first on PATH and may lack vobject.
constexpr const char* kPython = "/usr/bin/python3";

std::string PeerScript(const char* name) { return std::string(HALDOR_SOURCE_DIR) + "/tests/exchange/peers/" + name; }

bool VobjectInstalled() { return RunProgram({kPython, "-c", "import vobject"}).status == 0; }

// For a blank or empty field find_last_not_of returns npos, and npos + 1 wraps to 0, which gives
// an empty string. The cut comes before the conversion, while a character is still one byte.
std::string Trimmed(const std::string& field) { return Cp437ToUtf8(field.substr(0, field.find_last_not_of(' ') + 1)); }

// Runs the program as a separate process on the data in dir_ and reads the result back through rt_
// in this one. The constructor body runs after dir_ has changed the directory, so
// PrepareCurrentDirectory sets up that one.
class ContactPeersTest : public ::testing::Test {
 protected:
  ContactPeersTest() { testing::PrepareCurrentDirectory(); }

  // Runs `haldor -d <this directory> args...`.
  ProgramRun Haldor(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {testing::HaldorProgram(), "-d", dir_.path()});
    return RunProgram(args, input);
  }

  // Returns an absolute path, which still works after a change of directory. The contact is added
  // on each call, so a test that counts on a single record must call this once.
  std::string ExportedVcard() {
    testing::AddContacts(rt_, {testing::FullContact()});
    ProgramRun run = Haldor({"export", "contacts", "--format", "vcard", "-o", dir_.path() + "/ours.vcf"});
    EXPECT_EQ(run.status, 0) << run.err;
    return dir_.path() + "/ours.vcf";
  }

  testing::TempCwd dir_;
  Runtime rt_;
};

TEST_F(ContactPeersTest, VobjectReadsEveryMappedFieldOfOurs) {
  if (!VobjectInstalled()) GTEST_SKIP() << "python3-vobject is not installed";
  ProgramRun read = RunProgram({kPython, PeerScript("vobject_read.py"), ExportedVcard()});
  ASSERT_EQ(read.status, 0) << read.err;
  // The slash in an address parts the two street lines, while the comma before Suite 5 belongs to
  // the first and must not split it. X-HALDOR-CODES keeps the empty second code in its place;
  // CATEGORIES lists just the filled ones.
  for (const char* line : {
           "N: Müller|José|Q",
           "FN: José Q Müller",
           "ORG: Smith, \"Best\" & Söhne|Sales; East",
           "TITLE: Directeur",
           "ADR;WORK: 12 Main St, Suite 5/Rear Entrance|Zürich|MA|02110",
           "ADR;HOME: 7 Rue Ste-Cécile/Apt 2|Montréal|QC|H2X1Y4",
           "TEL;VOICE,WORK: (617) 555-0100 ext. 123",
           "TEL;FAX,WORK: (617) 555-0101",
           "TEL;HOME,VOICE: (514) 555-0102",
           "TEL;FAX,HOME: (514) 555-0103",
           "NOTE: Met at the fair in Genève.\\nLikes: coffee, tea; not \"decaf\" \\ ever.\\n\tIndented line",
           "X-HALDOR-ACCT: A-1001",
           "X-HALDOR-CODES: VIP;;NEW;Z9",
           "CATEGORIES: VIP|NEW|Z9",
           "REV: 2024-02-29",
       }) {
    EXPECT_NE(read.out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << read.out;
  }
}

TEST_F(ContactPeersTest, VobjectsCardImports) {
  if (!VobjectInstalled()) GTEST_SKIP() << "python3-vobject is not installed";
  ProgramRun written = RunProgram({kPython, PeerScript("vobject_write.py")});
  ASSERT_EQ(written.status, 0) << written.err;
  testing::TempCwd::WriteFile("theirs.vcf", written.out);
  ProgramRun run = Haldor({"import", "contacts", dir_.path() + "/theirs.vcf"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Ø has no code in CP437: it is replaced, and counted.
  EXPECT_EQ(run.out, "Imported 1 contact (1 field lost characters code page 437 lacks (replaced by ?)).\n");
  const auto records = testing::ReadContacts(rt_);
  ASSERT_EQ(records.size(), 1u);
  const auto& r = records[0];
  const std::pair<int, const char*> expected[] = {
      {kLast, "?degård"},
      {kFirst, "Åse"},
      {kMi, "K"},
      {kCompany, "Fjord, \"Nord\" AS"},
      {kDept, "Research"},
      {kTitle, "Chief"},
      {kBaddr1, "Strandgata 5"},
      {kBcity, "Bergen"},
      {kBstate, "HO"},
      {kBzip, "5013"},
      {kHaddr1, "Lia 2"},
      {kHaddr2, "Leil. 3"},
      {kHcity, "Os"},
      {kHzip, "5200"},
      {kBphone, "(617) 555-0100"},
      {kBext, "77"},
      {kHphone, "(617) 555-0102"},
      {kBfax, "(617) 555-0101"},
  };
  for (const auto& [field, text] : expected) EXPECT_EQ(Trimmed(r[static_cast<size_t>(field)]), text) << field;
  // The memo keeps what no field holds.
  EXPECT_EQ(r[kEditBufferFields],
            "First line; with, marks\r\nSecond line\r\nBusiness country: Norway\r\nEmail: ase@example.org");
}

TEST_F(ContactPeersTest, AbookReadsOursAndWritesOneWeImport) {
  if (!testing::ProgramInstalled("abook")) GTEST_SKIP() << "abook is not installed";
  const std::string ours = ExportedVcard();
  const std::string native = dir_.path() + "/book.abook";
  ProgramRun convert = RunProgram(
      {"abook", "--convert", "--informat", "vcard", "--infile", ours, "--outformat", "abook", "--outfile", native});
  ASSERT_EQ(convert.status, 0) << convert.err;
  const std::string book = testing::TempCwd::ReadFile(native);
  // abook keeps one address and one number of each kind, and does not
  // resolve the escaped comma in the street.
  for (const char* line : {"name=José Q Müller", "address=12 Main St\\, Suite 5,Rear Entrance", "city=Zürich",
                           "state=MA", "zip=02110", "phone=(514) 555-0102", "workphone=(617) 555-0100 ext. 123"}) {
    EXPECT_NE(book.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << book;
  }
  const std::string theirs = dir_.path() + "/theirs.vcf";
  convert = RunProgram(
      {"abook", "--convert", "--informat", "abook", "--infile", native, "--outformat", "vcard", "--outfile", theirs});
  ASSERT_EQ(convert.status, 0) << convert.err;
  // The first directory still holds the contact that was exported, so the import goes to a second,
  // newly prepared one, where the single record can only have come through abook.
  testing::TempCwd other;
  testing::PrepareCurrentDirectory();
  ProgramRun run = RunProgram({testing::HaldorProgram(), "-d", other.path(), "import", "contacts", theirs});
  ASSERT_EQ(run.status, 0) << run.err << testing::TempCwd::ReadFile(theirs);
  const auto records = testing::ReadContacts(rt_);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Trimmed(records[0][kLast]), "Müller");
  EXPECT_EQ(Trimmed(records[0][kFirst]), "José Q");  // abook writes the middle initial with the first name
  EXPECT_EQ(Trimmed(records[0][kBaddr1]), "12 Main St, Suite 5");
  EXPECT_EQ(Trimmed(records[0][kBcity]), "Zürich");
  EXPECT_EQ(Trimmed(records[0][kBphone]), "(617) 555-0100");
  // The single number "(617) 555-0100 ext. 123" is split again into phone and extension.
  EXPECT_EQ(Trimmed(records[0][kBext]), "123");
  EXPECT_EQ(Trimmed(records[0][kHphone]), "(514) 555-0102");
}

// The contact table held open by this process (as a user of the
// interactive program would) while `haldor import` runs in another.
TEST_F(ContactPeersTest, ImportRunsWhileAnotherProcessHoldsTheTable) {
  testing::AddContacts(rt_, {testing::FullContact()});
  ASSERT_EQ(OpenContactsForCommand(rt_, ContactOrder::kIndexed), "");
  WorkArea& held = rt_.work_areas().current();
  ASSERT_EQ(held.LastRec(), 1u);
  testing::TempCwd::WriteFile("new.csv", "LAST,FIRST,COMPANY\r\nZeta,Zoe,Newco\r\n");
  ProgramRun run = Haldor({"import", "contacts", dir_.path() + "/new.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 1 contact.\n");
  // The holder sees the new contact as soon as it moves, through its
  // index too.
  held.cursor().GoBottom();
  EXPECT_EQ(held.LastRec(), 2u);
  held.indexes().SetOrder(1);
  // Order 1 is keyed by the name in capitals, last name first, so ZETA matches as the beginning of
  // a longer key.
  ASSERT_TRUE(held.cursor().Seek(Value::Chars("ZETA")));
  EXPECT_EQ(Trimmed(held.GetField("COMPANY").text()), "Newco");

  // A contact the holder has locked is skipped by --update, and said so.
  held.indexes().SetOrder(3);
  // Order 3 is keyed by account number, which is also what --update uses to pair A-1001 in the
  // file with this contact.
  ASSERT_TRUE(held.cursor().Seek(Value::Chars("A-1001")));
  // The lock must be held while the other process runs, so it is released only after that output
  // has been checked.
  ASSERT_TRUE(held.changes().Lock());
  testing::TempCwd::WriteFile("change.csv", "ACCT,LAST\r\nA-1001,Changed\r\n");
  run = Haldor({"import", "contacts", "--update", dir_.path() + "/change.csv"});
  // A skipped contact is not a failure: the exit status stays 0 and the count goes into the
  // message.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 0 contacts (1 contact locked by another user skipped).\n");
  held.changes().Unlock();
  // The table is closed here because ReadContacts opens it itself; the last name is then read
  // afresh, still Müller and not Changed.
  rt_.work_areas().CloseDatabases();
  EXPECT_EQ(Trimmed(testing::ReadContacts(rt_)[0][kLast]), "Müller");
}

TEST_F(ContactPeersTest, ProgressShowsOnlyOnATerminal) {
  if (!testing::ProgramInstalled("script")) GTEST_SKIP() << "script (bsdutils) is not installed";
  testing::TempCwd::WriteFile("new.csv", "LAST,FIRST\r\nZeta,Zoe\r\nYork,Yan\r\n");
  // script runs the command on a terminal of its own.
  ProgramRun run = RunProgram(
      {"script", "-qec",
       testing::HaldorProgram() + " -d " + dir_.path() + " import contacts " + dir_.path() + "/new.csv", "/dev/null"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The carriage return puts each progress report over the one before, on one line.
  EXPECT_NE(run.out.find("\rImporting contacts: 1 of 2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Imported 2 contacts."), std::string::npos) << run.out;
  // Not on a terminal: the result alone.
  testing::TempCwd::WriteFile("more.csv", "LAST,FIRST\r\nXu,Xi\r\n");
  run = Haldor({"import", "contacts", dir_.path() + "/more.csv"});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "Imported 1 contact.\n");
}

TEST_F(ContactPeersTest, CommandsAsAScriptRunsThem) {
  testing::AddContacts(rt_, {testing::FullContact()});
  // A relative -o and FILE are taken from where the program was started.
  testing::TempCwd caller;
  // -d still names dir_, where the contact is, while out.csv lands in caller.
  ProgramRun run = Haldor({"export", "contacts", "--format", "csv", "-o", "out.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  // rfind with position 0 can match only at the start, so this checks how the header begins.
  EXPECT_EQ(testing::TempCwd::ReadFile("out.csv").rfind("ACCT,CODE1,", 0), 0u);

  // The word is found in the city, though the output shows name, company and two phone numbers,
  // parted by tabs.
  run = Haldor({"find", "zürich"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "José Q Müller\tSmith, \"Best\" & Söhne\t(617) 555-0100 ext. 123\t(514) 555-0102\n");
  // Digits alone match a number stored with brackets, blank and hyphen.
  EXPECT_EQ(Haldor({"find", "6175550100"}).out, run.out);
  EXPECT_EQ(Haldor({"find", "nobody"}).out, "");
  // In any letter case, accented letters too.
  for (const char* text : {"ZÜRICH", "josé q MÜLLER", "SÖHNE"}) EXPECT_EQ(Haldor({"find", text}).out, run.out) << text;

  testing::TempCwd::WriteFile("broken.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Broken;Bob;;;\r\n");
  run = Haldor({"import", "contacts", "broken.vcf"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "haldor: import contacts: broken.vcf: line 1: vCard without END:VCARD; nothing imported\n");
  run = Haldor({"import", "contacts", "missing.vcf"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot read"), std::string::npos);

  testing::TempCwd empty;  // no data files
  // Run without -d, which makes the program look in the current directory, so the message has to
  // name the table it misses there.
  run = RunProgram({testing::HaldorProgram(), "export", "contacts", "--format", "vcard"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("NAME.DBF"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace hal
