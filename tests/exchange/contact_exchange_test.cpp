// Contacts through vCard and CSV and back, in the program's own process.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "exchange/contact_card.h"
#include "exchange/contact_export.h"
#include "exchange/contact_import.h"
#include "exchange/output_target.h"
#include "exchange/progress_line.h"
#include "runtime/core/ascii_text.h"
#include "runtime/core/clock.h"
#include "runtime/core/cp437.h"
#include "runtime/core/date.h"
#include "runtime/runtime.h"
#include "tests/support/exchange_contacts.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::ContactFixture;
using Records = std::vector<std::vector<std::string>>;

class ContactExchangeTest : public ::testing::Test {
 protected:
  // The contact tables must exist before a test uses them. Each test that moves to another TempCwd
  // has to call PrepareCurrentDirectory again, since this call prepares only the first directory.
  ContactExchangeTest() {
    testing::PrepareCurrentDirectory();
    rt_.set_clock(std::make_unique<FixedClock>(kToday, 36000));
  }

  // The export as text, or the error.
  std::string Export(ContactFormat format, const std::string& query = "", std::string* error = nullptr) {
    // A caller that passes error expects a possible failure and judges it itself. Without it, any
    // error fails the test here.
    std::string open_error;
    std::unique_ptr<OutputTarget> out = OutputTarget::Open("export.out", &open_error);
    EXPECT_NE(out, nullptr) << open_error;
    ProgressLine quiet(stderr, false, "");
    ContactExportResult result = ExportContacts(rt_, format, query, *out, quiet);
    // Finish runs only after a successful export, so the export's own error is never replaced by a
    // later one.
    if (result.error.empty()) result.error = out->Finish();
    if (error != nullptr) *error = result.error;
    EXPECT_TRUE(error != nullptr || result.error.empty()) << result.error;
    return testing::TempCwd::ReadFile("export.out");
  }

  ContactImportReport Import(const std::string& text, ContactImportOptions options = {}) {
    ProgressLine quiet(stderr, false, "");
    return ImportContacts(rt_, text, options, quiet);
  }

  static constexpr int32_t kToday = 739000;
  testing::TempCwd dir_;
  Runtime rt_;
};

// Export, then import into an empty directory: the same 28 fields.
TEST_F(ContactExchangeTest, EveryFieldSurvivesARoundTripThroughEachFormat) {
  ContactFixture sparse;  // blanks in the middle, no memo
  // The list gets its full size first, because the lines below set single fields by index. The
  // third code is set while others stay blank: an export that closed up the gaps would bring it
  // back in another field.
  sparse.text.assign(kEditBufferFields, "");
  sparse.text[kCompany] = "Only A Company";
  sparse.text[kCode3] = "C3";
  sparse.text[kHfax] = "(212) 555-0199";
  sparse.date = DayNumber(1999, 12, 31);
  testing::AddContacts(rt_, {testing::FullContact(), sparse});
  const Records original = testing::ReadContacts(rt_);
  ASSERT_EQ(original.size(), 2u);
  for (ContactFormat format : {ContactFormat::kVcard, ContactFormat::kCsv}) {
    const std::string file = Export(format);
    // Lives for one round of the loop. When it goes, the first directory is current again and the
    // next format exports the original contacts rather than the imported ones.
    testing::TempCwd empty;
    testing::PrepareCurrentDirectory();
    ContactImportReport report = Import(file);
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.added, 2u);
    EXPECT_EQ(report.fields_with_lost_characters, 0);
    EXPECT_EQ(report.fields_cut, 0);
    EXPECT_EQ(testing::ReadContacts(rt_), original) << file;
  }
}

TEST_F(ContactExchangeTest, ExportedVcardWritesTheHardCasesEscaped) {
  testing::AddContacts(rt_, {testing::FullContact()});
  std::string card = Export(ContactFormat::kVcard);
  // Long vCard lines are folded with a line break and a blank. Taking out those three characters
  // joins them again; otherwise a searched line could be split at any point and not be found.
  for (size_t fold; (fold = card.find("\r\n ")) != std::string::npos;) card.erase(fold, 3);
  // Commas and semicolons within a value get a backslash, those that separate parts do not: in ADR
  // the escaped comma belongs to the first street line and the bare one begins the second.
  // X-HALDOR-CODES keeps the empty second code to hold the places, while CATEGORIES leaves it out.
  for (const char* line : {
           "N:Müller;José;Q;;\r\n",
           "ORG:Smith\\, \"Best\" & Söhne;Sales\\; East\r\n",
           "ADR;TYPE=WORK:;;12 Main St\\, Suite 5,Rear Entrance;Zürich;MA;02110;\r\n",
           "TEL;TYPE=WORK,VOICE:(617) 555-0100 ext. 123\r\n",
           "NOTE:Met at the fair in Genève.\\nLikes: coffee\\, tea\\; not \"decaf\" \\\\ ever.\\n\tIndented line\r\n",
           "X-HALDOR-CODES:VIP;;NEW;Z9\r\n",
           "CATEGORIES:VIP,NEW,Z9\r\n",
           "REV:2024-02-29\r\n",
       }) {
    EXPECT_NE(card.find(line), std::string::npos) << line << card;
  }
}

TEST_F(ContactExchangeTest, QueryChoosesTheContactsAndABadOneWritesNothing) {
  ContactFixture other = testing::FullContact();
  other.text[kAcct] = "B-2";
  other.text[kBstate] = "NY";
  testing::AddContacts(rt_, {testing::FullContact(), other});
  const std::string csv = Export(ContactFormat::kCsv, "BSTATE = 'NY'");
  EXPECT_EQ(csv.find("A-1001"), std::string::npos);
  EXPECT_NE(csv.find("B-2"), std::string::npos);
  // A comparison without its right side, a field that is no condition by itself, and an unknown
  // field. Each must give an error, and one that fits on a single line.
  for (const char* query : {"BSTATE = ", "BSTATE", "NOSUCHFIELD = 1"}) {
    std::string error;
    const std::string text = Export(ContactFormat::kCsv, query, &error);
    EXPECT_NE(error, "") << query;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// The command line is UTF-8 and the table CP437: an accented letter in the
// query means the same letter in the table.
TEST_F(ContactExchangeTest, AQueryWithAnAccentedLetterMatchesItInTheTable) {
  ContactFixture plain = testing::FullContact();
  plain.text[kLast] = "Muller";
  ContactFixture accented = testing::FullContact();
  accented.text[kAcct] = "B-2";
  // A hex escape takes in every hex digit that follows. Here "l" ends it; before a digit or a
  // letter from a to f the literal would have to be split.
  accented.text[kLast] = "M\x81ller";  // CP437 for "Müller"
  testing::AddContacts(rt_, {plain, accented});
  // Two things must work for a match: the query's Ü is converted to CP437, and UPPER raises the
  // table's ü as well. The plain Muller shows that the accent is not simply dropped.
  const std::string csv = Export(ContactFormat::kCsv, "UPPER(LAST) = 'MÜLLER'");
  EXPECT_EQ(csv.find("A-1001"), std::string::npos) << csv;
  EXPECT_NE(csv.find("B-2"), std::string::npos) << csv;
}

// Accented letters take their capitals as on the entry form: an account
// number in capitals, and a name that differs only in the letter case of
// an accented letter is the contact already present.
TEST_F(ContactExchangeTest, AccentedLettersCountInCapitalsAndDuplicates) {
  ContactImportReport first = Import("ACCT,LAST,FIRST,COMPANY\r\né-1,Ann,Bo,X\r\n,Über,Ann,Ö Co\r\n");
  EXPECT_EQ(first.added, 2u) << first.error;
  const Records added = testing::ReadContacts(rt_);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0][kAcct].substr(0, 3), "\x90-1");  // CP437 for "É-1"
  // The letter case is reversed against the first file. É-1 is found by its account number; the
  // other contact has none and is found by name and company.
  ContactImportReport again = Import("ACCT,LAST,FIRST,COMPANY\r\nÉ-1,Ann,Bo,X\r\n,über,ANN,ö co\r\n");
  EXPECT_EQ(again.error, "");
  EXPECT_EQ(again.added, 0u);
  EXPECT_EQ(again.duplicates, 2u);
  EXPECT_EQ(testing::ReadContacts(rt_).size(), 2u);
}

TEST_F(ContactExchangeTest, DuplicatesAreSkippedOrWithUpdateReplaced) {
  // The contacts are made and exported in a directory that ends with the lambda, so the imports
  // below start from the fixture's own empty tables and only the text is carried over.
  const std::string file = [&] {
    testing::TempCwd other;
    testing::PrepareCurrentDirectory();
    ContactFixture no_account = testing::FullContact();
    no_account.text[kAcct] = "";
    // Another first name keeps the contact without an account number from matching the full one by
    // name and company.
    no_account.text[kFirst] = "Ann";
    testing::AddContacts(rt_, {testing::FullContact(), no_account});
    return Export(ContactFormat::kVcard);
  }();
  ContactImportReport first = Import(file);
  EXPECT_EQ(first.added, 2u);
  // The same file again: both present (by account number, and by name and
  // company for the one without).
  ContactImportReport again = Import(file);
  EXPECT_EQ(again.error, "");
  EXPECT_EQ(again.added, 0u);
  EXPECT_EQ(again.duplicates, 2u);
  EXPECT_EQ(testing::ReadContacts(rt_).size(), 2u);
  // The same account number with a changed city, under --update.
  std::string changed = file;
  changed.replace(changed.find("Zürich"), 6, "Basel");
  ContactImportReport update = Import(changed, {.update = true});
  EXPECT_EQ(update.error, "");
  // One place in the file was changed, yet both contacts count as updated: being present already
  // is enough, whether or not anything differs.
  EXPECT_EQ(update.updated, 2u);
  const Records now = testing::ReadContacts(rt_);
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0][kBcity].substr(0, 5), "Basel");
}

TEST_F(ContactExchangeTest, MalformedFilesImportNothingUnlessPartial) {
  const std::string good = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:One;Ann;;;\r\nEND:VCARD\r\n";
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {good + "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Two;Bob;;;\r\n", "line 5: vCard without END:VCARD"},
      {"LAST,FIRST\r\nOne,Ann\r\nTwo,\"Bob\r\n", "line 3: quoted field without its closing quote"},
      {"LAST,FIRST\r\nOne,Ann\r\nTwo\r\n", "line 3: 1 fields where the header has 2"},
      {"LAST,DATE\r\nOne,2024-01-01\r\nTwo,tomorrow\r\n", "line 3: \"tomorrow\" is not a date (YYYY-MM-DD)"},
      {"NICK,MAIL\r\nx,y\r\n", "line 1: the header names no contact field"},
      {"LAST\r\nM\xFCller\r\n", "line 2: not UTF-8 text"},
  };
  for (const Case& c : cases) {
    ContactImportReport report = Import(c.text);
    EXPECT_EQ(report.error, c.error) << c.text;
    EXPECT_EQ(report.added, 0u) << c.text;
  }
  // The cases share one directory, so a single look at the end covers them all.
  EXPECT_EQ(testing::ReadContacts(rt_).size(), 0u);
  // The first case again, now keeping the complete card ahead of the broken one. The error is
  // still reported.
  ContactImportReport partial = Import(cases[0].text, {.partial = true});
  EXPECT_EQ(partial.error, "line 5: vCard without END:VCARD");
  EXPECT_EQ(partial.added, 1u);
  EXPECT_EQ(testing::ReadContacts(rt_).size(), 1u);
}

TEST_F(ContactExchangeTest, LostCharactersAndCutFieldsAreCountedAndKept) {
  // Email has no field of its own here and goes to the memo under a label. Ł and the arrow each
  // become a question mark, while ë exists in CP437 and survives.
  const std::string csv =
      "Last Name,First Name,Company,Email,Comments\r\n"
      "Łukasz,Zoë,A company name that is far longer than forty characters,z@example.org,→ arrow\r\n";
  ContactImportReport report = Import(csv);
  EXPECT_EQ(report.error, "");
  EXPECT_EQ(report.added, 1u);
  EXPECT_EQ(report.fields_with_lost_characters, 2);  // Ł, and the arrow in the memo
  EXPECT_EQ(report.fields_cut, 1);
  const Records records = testing::ReadContacts(rt_);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0][kLast].substr(0, 6), "?ukasz");
  EXPECT_EQ(Cp437ToUtf8(records[0][kFirst].substr(0, 3)), "Zoë");
  // The field keeps the first 40 characters, and the memo below gets the whole name, so cutting
  // loses nothing.
  EXPECT_EQ(records[0][kCompany], "A company name that is far longer than f");
  // Each record holds the text fields first, then the memo at index kEditBufferFields and the date
  // after it. The comment from the file comes first in the memo, followed by the labelled lines.
  EXPECT_EQ(records[0][kEditBufferFields],
            "? arrow\r\nEmail: z@example.org\r\nCompany: A company name that is far longer than forty characters");
  EXPECT_EQ(records[0][kEditBufferFields + 1], DateToSortable(kToday));  // no date in the file: today
  const std::string line = DescribeImport(report);
  EXPECT_NE(line.find("2 fields lost characters"), std::string::npos) << line;
  EXPECT_NE(line.find("1 field was longer"), std::string::npos) << line;
}

TEST_F(ContactExchangeTest, Vcard40WithUrisLowerCaseTypesAndTimestampsImports) {
  // The phone as a URI is split into number and extension and put into the form the table uses.
  // What has no field goes to the memo: the mobile number as written, the country, and a category
  // other than a code such as VIP.
  const std::string card =
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Dana Li\r\n"
      "TEL;VALUE=uri;TYPE=\"work,voice\":tel:+1-617-555-0100;ext=42\r\n"
      "TEL;TYPE=cell:+1 617 555 0111\r\n"
      "ADR;TYPE=home:;;1 Elm St;Salem;ma;01970;USA\r\n"
      "CATEGORIES:VIP,Friends and family\r\n"
      "REV:20240115T101500Z\r\nEND:VCARD\r\n";
  ContactImportReport report = Import(card);
  ASSERT_EQ(report.error, "");
  ASSERT_EQ(report.added, 1u);
  const Records r = testing::ReadContacts(rt_);
  ASSERT_EQ(r.size(), 1u);
  auto field = [&](int f) { return std::string(TrimTrailingBlanks(r[0][static_cast<size_t>(f)])); };
  EXPECT_EQ(field(kFirst), "Dana");  // from FN: no N
  EXPECT_EQ(field(kLast), "Li");
  EXPECT_EQ(field(kBphone), "(617) 555-0100");
  EXPECT_EQ(field(kBext), "42");
  EXPECT_EQ(field(kHaddr1), "1 Elm St");
  EXPECT_EQ(field(kHstate), "MA");
  EXPECT_EQ(field(kCode1), "VIP");
  EXPECT_EQ(r[0][kEditBufferFields], "Mobile: +1 617 555 0111\r\nHome country: USA\r\nCategory: Friends and family");
  // Only the day of the REV timestamp is kept.
  EXPECT_EQ(r[0][kEditBufferFields + 1], "20240115");
}

TEST_F(ContactExchangeTest, ContactsWithoutNameCompanyOrAccountAreSkipped) {
  // A title and a city do not say whose contact it is. The record is counted as empty rather than
  // reported as an error.
  ContactImportReport report = Import("TITLE,BCITY\r\nBoss,Boston\r\n");
  EXPECT_EQ(report.empty, 1u);
  EXPECT_EQ(report.added, 0u);
  EXPECT_EQ(testing::ReadContacts(rt_).size(), 0u);
}

TEST_F(ContactExchangeTest, FormatIsToldApartByContent) {
  // Blank space ahead of the first line and small letters must not hide a vCard. The result is a C
  // string, so STREQ compares the text and not the pointers.
  EXPECT_STREQ(DetectContactFormat("\r\n  begin:vcard\r\n"), "vcard");
  EXPECT_STREQ(DetectContactFormat("LAST,FIRST\r\n"), "csv");
}

}  // namespace
}  // namespace hal
