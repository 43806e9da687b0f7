// Adding and updating a contact on the record screen's form, over a real
// contact table: the hint box, the typed values saved (proper case where
// the field asks for it, phone literals kept, DATE stamped), the questions,
// the state check with its browse, the memo offer and the record counter;
// the forms that are dropped without a word.
#include "app/contact_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/contact_entry_form.h"
#include "app/program_commands.h"
#include "app/record_commands.h"
#include "contacts/contact_layout.h"
#include "contacts/contact_save.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/storage/work_areas.h"
#include "tests/support/contact_desk.h"
#include "ui/dialogs/help_browse.h"

namespace hal {
namespace {

using testing::ContactDesk;
using Typed = std::vector<std::pair<std::string, std::string>>;

// Drops the leading letter before comparing, so "MLAST" finds the table field LAST. A variable
// without a table field gives 0, and Fill would then take an empty text as filling it and queue no
// Enter.
int WidthOf(std::string_view variable) {
  for (const ContactField& field : ContactFields()) {
    if (variable.substr(1) == field.name) return field.width;
  }
  return 0;
}

class EntryTest : public ::testing::Test {
 protected:
  // Queues the keys that type `typed` into the form, walking the fields in
  // visiting order up to the last one given; a value that fills its field
  // moves on by itself, the others with Enter. With `save`, PgDn ends it.
  void Fill(const Typed& typed, bool save = true) {
    // Counts the values used up so far. It moves on only when the visited field is the one the
    // next value names, so `typed` has to follow the order of EntryFields().
    size_t next = 0;
    for (const EntryField& field : EntryFields()) {
      // Fields after the last given value are not visited. With an empty `typed` the loop ends at
      // once and PgDn is the only key queued.
      if (next == typed.size()) break;
      std::string text;
      // A field that `typed` leaves out gets no text and only an Enter, which passes over it.
      if (typed[next].first == field.variable) text = typed[next++].second;
      desk.harness.Type(text);
      // A width of 14 marks a phone field, where ten digits are enough because the form supplies
      // the literals: "5125551234" becomes "(512) 555-1234", which is 14 characters.
      const bool phone = WidthOf(field.variable) == 14;
      const bool fills = static_cast<int>(text.size()) == WidthOf(field.variable) || (phone && text.size() == 10);
      // An Enter after a value that already moved on would skip the next field and put every later
      // value one field too far.
      if (!fills) desk.harness.Key("Enter");
    }
    // A misspelt or misplaced name never matches, so `next` stops short of the end. The failure
    // leaves only this helper, before PgDn is queued; the calling test carries on.
    ASSERT_EQ(next, typed.size()) << "values not in visiting order";
    if (save) desk.harness.Key("PgDn");
  }

  bool ScreenHas(std::string_view text) { return desk.harness.Screen().find(text) != std::string::npos; }
  // The variable has to exist already, since the result of Find is used without a test.
  double Counter() { return desk.rt.memvars().Find("MNUMREC")->number(); }

  ContactDesk desk;
};

TEST_F(EntryTest, AddShowsTheHintAsksAndSavesTheContact) {
  auto& h = desk.harness;
  // Taken before the form opens, so that the last check can tell whether the hint box restored the
  // row beneath it.
  const std::string row21_before = h.Line(21);
  // No key is queued yet, so the form stops at its first field and the hint box can be read. The
  // values are queued afterwards and played by Continue.
  h.Start([&] { AddContact(desk.rt); });
  EXPECT_EQ(h.Text(21, 27, kEntryHint.size()), kEntryHint);
  EXPECT_EQ(h.Text(22, 23, kEntryKeys.size()), kEntryKeys);
  EXPECT_EQ(h.Text(18, 20, 13), std::string(13, ' '));

  // The values are typed in the wrong case on purpose. Proper case raises first letters and leaves
  // the rest, so "ACME widgets" keeps its capitals. A hyphen starts a new word, giving
  // "Main-Street", but an apostrophe does not, giving "O'neil". The account, state, zip and code
  // fields go wholly to capitals.
  Fill({{"MACCT", "a100"},
        {"MFIRST", "john"},
        {"MLAST", "smith"},
        {"MTITLE", "sales rep"},
        {"MCOMPANY", "ACME widgets"},
        {"MDEPT", "o'neil unit"},
        {"MBADDR1", "PO BOX 5"},
        {"MBADDR2", "12 elm st."},
        {"MBCITY", "austin"},
        {"MBSTATE", "tx"},
        {"MBZIP", "78701a"},
        {"MBPHONE", "5125551234"},
        {"MBEXT", "12"},
        {"MBFAX", ""},
        {"MHADDR1", "3 main-street"},
        {"MHADDR2", ""},
        {"MHCITY", "round rock"},
        {"MHSTATE", ""},
        {"MHZIP", ""},
        {"MHPHONE", ""},
        {"MHFAX", ""},
        {"MCODE1", "vip"}});
  h.Continue();
  ASSERT_FALSE(h.finished());
  EXPECT_TRUE(ScreenHas(kAddQuestion));
  EXPECT_EQ(desk.contacts().LastRec(), 0u) << "nothing is written before yes";
  h.Type("Y");
  h.Continue();
  ASSERT_FALSE(h.finished());
  EXPECT_TRUE(ScreenHas(kAddMemoQuestion));
  h.Type("N");
  h.Continue();
  ASSERT_TRUE(h.finished());

  ASSERT_EQ(desk.contacts().LastRec(), 1u);
  // The new record stays current, which the memo offer and the field checks below depend on.
  EXPECT_EQ(desk.contacts().recno(), 1u);
  // clang-format off
  const std::vector<std::pair<const char*, const char*>> saved = {
      {"ACCT", "A100"},          {"FIRST", "John"},        {"LAST", "Smith"},
      {"TITLE", "Sales Rep"},    {"COMPANY", "ACME Widgets"}, {"DEPT", "O'neil Unit"},
      {"BADDR1", "PO BOX 5"},    {"BADDR2", "12 Elm St."}, {"BCITY", "Austin"},
      {"BSTATE", "TX"},          {"BZIP", "78701A"},       {"BPHONE", "(512) 555-1234"},
      {"BEXT", "12"},            {"BFAX", ""},             {"HADDR1", "3 Main-Street"},
      {"HCITY", "Round Rock"},   {"HPHONE", ""},           {"CODE1", "VIP"},
  };
  // clang-format on
  for (const auto& [field, text] : saved) EXPECT_EQ(desk.Field(field), text) << field;
  // Nothing typed above gives a date, so this value can only come from the save.
  EXPECT_EQ(desk.contacts().GetField("DATE").day(), ContactDesk::Today());
  EXPECT_EQ(Counter(), 1);
  EXPECT_EQ(h.Line(21), row21_before) << "the box gives back what it covered";
}

TEST_F(EntryTest, NoToTheSaveQuestionKeepsTheTypedValuesInTheForm) {
  auto& h = desk.harness;
  // Queued before the form starts, so Start runs straight through to the save question and waits
  // there.
  Fill({{"MFIRST", "ann"}, {"MLAST", "lee"}});
  h.Start([&] { AddContact(desk.rt); });
  h.Type("N");
  h.Continue();
  ASSERT_FALSE(h.finished());
  EXPECT_FALSE(ScreenHas(kAddQuestion));
  // The names already stand in proper case on the form, so the conversion does not wait for a yes.
  EXPECT_EQ(h.Text(3, 55, 3), "Lee");
  EXPECT_EQ(h.Text(3, 20, 3), "Ann");
  EXPECT_EQ(h.Text(21, 27, kEntryHint.size()), kEntryHint);
  EXPECT_EQ(desk.Var("MLAST"), "Lee");
  EXPECT_EQ(desk.contacts().LastRec(), 0u);

  // Nothing is typed again: PgDn saves what the form kept, Y answers the save question and N turns
  // down the memo.
  h.Key("PgDn").Type("Y").Type("N");
  h.Continue();
  ASSERT_TRUE(h.finished());
  EXPECT_EQ(desk.contacts().LastRec(), 1u);
  EXPECT_EQ(desk.Field("LAST"), "Lee");
  EXPECT_EQ(Counter(), 1);
}

TEST_F(EntryTest, FormsWithoutNameOrCompanyOrEndedWithEscSaveNothingAndAskNothing) {
  struct Case {
    const char* what;
    Typed typed;
    bool esc;
    uint32_t records;
  };
  // The second case shows that an account and a city are not enough to make a contact worth
  // saving.
  const std::vector<Case> cases = {
      {"nothing typed", {}, false, 0},
      {"only the account and a city", {{"MACCT", "x1"}, {"MBCITY", "Austin"}}, false, 0},
      {"a full name, then Esc", {{"MFIRST", "Ann"}, {"MLAST", "Lee"}}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& h = desk.harness;
    if (c.esc) {
      for (const auto& [variable, text] : c.typed) {
        (void)variable;
        h.Type(text).Key("Enter");
      }
      h.Key("Esc");
    } else {
      Fill(c.typed);
    }
    // Run() comes back true only when AddContact ends without waiting for any
    // other key: no question was asked.
    EXPECT_TRUE(h.Run([&] { AddContact(desk.rt); }));
    // The desk is shared by all the cases, so a record written by an earlier one would show up
    // here too.
    EXPECT_EQ(desk.contacts().LastRec(), c.records);
    EXPECT_EQ(Counter(), 0);
  }
}

TEST_F(EntryTest, AContactWithOnlyACompanySaves) {
  // "globex" is shorter than its field, so Fill adds Enter before PgDn.
  Fill({{"MCOMPANY", "globex"}});
  desk.harness.Type("Y").Type("N");
  ASSERT_TRUE(desk.harness.Run([&] { AddContact(desk.rt); }));
  ASSERT_EQ(desk.contacts().LastRec(), 1u);
  EXPECT_EQ(desk.Field("COMPANY"), "Globex");
  EXPECT_EQ(desk.Field("LAST"), "");
}

TEST_F(EntryTest, AnUnknownStateOpensTheStateBrowseAndTheChosenCodeIsTaken) {
  auto& h = desk.harness;
  // "qq" fills the two-character state field, so the check runs without an Enter. PgDn is held
  // back because the browse would otherwise receive it.
  Fill({{"MLAST", "ng"}, {"MBSTATE", "qq"}}, false);
  h.Start([&] { AddContact(desk.rt); });
  ASSERT_FALSE(h.finished());
  EXPECT_TRUE(ScreenHas(ui::kCodePickHint));
  h.Key("Enter");  // the highlighted state, the table's first: AK
  h.Key("PgDn").Type("Y").Type("N");
  h.Continue();
  ASSERT_TRUE(h.finished());
  ASSERT_EQ(desk.contacts().LastRec(), 1u);
  EXPECT_EQ(desk.Field("BSTATE"), "AK");
  // Looking up the state must leave the contact table's work area selected, or later field access
  // would go to the wrong table.
  EXPECT_EQ(desk.rt.work_areas().current_number(), 1);
}

TEST_F(EntryTest, EscInTheStateBrowseLeavesTheCodeAsTypedInTheField) {
  auto& h = desk.harness;
  Fill({{"MLAST", "ng"}, {"MBSTATE", "qq"}}, false);
  // Queued ahead, so the browse opens and closes within Start and the test next sees the form.
  h.Key("Esc");
  h.Start([&] { AddContact(desk.rt); });
  ASSERT_FALSE(h.finished());
  EXPECT_FALSE(ScreenHas(ui::kCodePickHint));
  EXPECT_EQ(h.Text(10, 49, 2), "QQ");
  h.Key("PgDn");  // the field still holds an unknown code: the browse again
  h.Continue();
  EXPECT_TRUE(ScreenHas(ui::kCodePickHint));
  h.Key("Esc").Key("Esc");  // out of the browse, then out of the form
  h.Continue();
  ASSERT_TRUE(h.finished());
  EXPECT_EQ(desk.contacts().LastRec(), 0u);
}

TEST_F(EntryTest, UpdateRewritesTheCurrentContactAndItsDateEvenUnchanged) {
  desk.Add({{"LAST", "Jones"}, {"FIRST", "Bob"}, {"BCITY", "Dallas"}});
  // Moves the stamp 400 days back. Without this the record might already carry today's date and
  // the check at the end would prove nothing.
  ASSERT_TRUE(desk.contacts().changes().ReplaceFields({{"DATE", Value::Date(ContactDesk::Today() - 400)}}));
  // The form works on the M variables, and this test calls UpdateContact directly, so it loads
  // them itself. The texts are padded with blanks to 15, 15 and 20 characters.
  desk.rt.memvars().Assign("MLAST", Value::Chars("Jones          "));
  desk.rt.memvars().Assign("MFIRST", Value::Chars("Bob            "));
  desk.rt.memvars().Assign("MBCITY", Value::Chars("Dallas              "));
  auto& h = desk.harness;
  // Leaves the form at once with nothing changed; the question must come all the same.
  h.Key("PgDn");
  h.Start([&] { UpdateContact(desk.rt); });
  EXPECT_TRUE(ScreenHas(kUpdateQuestion));
  h.Type("Y");
  h.Continue();
  EXPECT_TRUE(ScreenHas(kUpdateMemoQuestion));
  h.Type("N");
  h.Continue();
  ASSERT_TRUE(h.finished());
  // Still one record: the update wrote over the current one and did not append.
  EXPECT_EQ(desk.contacts().LastRec(), 1u);
  EXPECT_EQ(desk.Field("LAST"), "Jones");
  EXPECT_EQ(desk.Field("BCITY"), "Dallas");
  EXPECT_EQ(desk.contacts().GetField("DATE").day(), ContactDesk::Today());
  EXPECT_EQ(Counter(), 1) << "an update does not count a record";
}

// Without a current record there is nothing to write over: Update says so
// and opens no form, on an empty table and at the end of a full one.
TEST_F(EntryTest, UpdateWithoutACurrentRecordSaysSoAndOpensNoForm) {
  // The order matters, since both passes share one desk: the empty table has to come before the
  // pass that adds a record.
  for (const bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "empty table" : "end of file");
    if (!empty) {
      desk.Add({{"LAST", "Jones"}});
      desk.contacts().cursor().GoBottom();
      // One step beyond the last record gives end of file while the table still holds a contact.
      desk.contacts().Skip(1);
    }
    ASSERT_TRUE(desk.contacts().eof());
    const std::string before = desk.harness.Screen();
    auto& h = desk.harness;
    h.Start([&] { UpdateContact(desk.rt); });
    ASSERT_FALSE(h.finished());
    EXPECT_TRUE(ScreenHas(kNoRecordToUpdate)) << h.Screen();
    EXPECT_FALSE(ScreenHas(kEntryHint));
    h.Type(" ");
    h.Continue();
    ASSERT_TRUE(h.finished()) << h.Screen();
    // The message has to restore everything it covered.
    EXPECT_EQ(h.Screen(), before);
    EXPECT_EQ(desk.contacts().LastRec(), empty ? 0u : 1u);
  }
}

TEST_F(EntryTest, YesToTheMemoOfferEditsTheNewRecordsMemo) {
  auto& h = desk.harness;
  // An older contact gives the memo a wrong record to land in, which the check on record 1 would
  // catch.
  desk.Add({{"LAST", "Older"}});
  Fill({{"MLAST", "newer"}});
  // The first Y saves the contact, the second accepts the memo offer, and Ctrl-W closes the editor
  // and keeps its text.
  h.Type("Y").Type("Y").Type("call back").Code(key::kCtrlW);
  h.Start([&] { AddContact(desk.rt); });
  ASSERT_TRUE(h.finished()) << h.Screen();
  ASSERT_EQ(desk.contacts().LastRec(), 2u);
  EXPECT_EQ(desk.contacts().recno(), 2u);
  EXPECT_EQ(desk.contacts().GetField("COMMENTS").text(), "call back");
  desk.contacts().Goto(1);
  EXPECT_EQ(desk.contacts().GetField("COMMENTS").text(), "");
  // The older contact and the new one.
  EXPECT_EQ(Counter(), 2);
}

TEST_F(EntryTest, TheProgramBindsAddAndUpdate) {
  RecordCommands commands;
  BindProgramCommands(commands);
  // Checks only that an action is bound at each position; what the actions do is left to the tests
  // above.
  EXPECT_TRUE(static_cast<bool>(commands.at(3).action));
  EXPECT_TRUE(static_cast<bool>(commands.at(4).action));
}

}  // namespace
}  // namespace hal
