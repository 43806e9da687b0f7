/*
 * Checks the vCard reader and writer on text in memory. The reader joins folded lines and keeps
 * values escaped as they stand in the file; splitting and unescaping are separate steps that the
 * caller applies afterwards. The writer's output is compared as text and also given back to the
 * reader.
 */
#include <gtest/gtest.h>

#include <string>

#include "exchange/vcard_reader.h"
#include "exchange/vcard_writer.h"

namespace hal {
namespace {

TEST(VcardReaderTest, ContentLinesWithGroupsParametersAndFolding) {
  const std::string text =
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "item1.TEL;type=\"work,voice\";PREF=1:+1 617\r\n"
      " 555 0100\r\n"
      "TEL;WORK;FAX:(617) 555-0101\n"  // 2.1 bare types, LF only
      "NOTE:a\\, b\\; c\\\\d\\nsecond\r\n"
      "\tline\r\n"
      "END:VCARD\r\n";
  VcardParseResult result = ParseVcards(text);
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.cards.size(), 1u);
  const Vcard& card = result.cards[0];
  EXPECT_EQ(card.version, "4.0");
  ASSERT_EQ(card.properties.size(), 3u);
  const VcardProperty& tel = card.properties[0];
  EXPECT_EQ(tel.group, "item1");
  EXPECT_EQ(tel.name, "TEL");
  // Joining a folded line drops the line break and the one blank after it, so "+1 617" and "555
  // 0100" meet without a space. The property keeps the number of the line it began on.
  EXPECT_EQ(tel.value, "+1 617555 0100");
  EXPECT_EQ(tel.line, 3);
  // The quoted "work,voice" counts as two values, and names and values match in any letter case.
  EXPECT_TRUE(tel.HasParameterValue("TYPE", "WORK"));
  EXPECT_TRUE(tel.HasParameterValue("TYPE", "voice"));
  EXPECT_FALSE(tel.HasParameterValue("TYPE", "FAX"));
  EXPECT_TRUE(card.properties[1].HasParameterValue("TYPE", "fax"));
  // Unescaping comes after the fold is joined: the tab that marks the fold disappears, while the
  // escaped n becomes a real line break.
  EXPECT_EQ(UnescapeVcardText(card.properties[2].value), "a, b; c\\d\nsecondline");
}

TEST(VcardReaderTest, StructuredValuesSplitAtUnescapedSeparators) {
  EXPECT_EQ(SplitVcardValue("M\\;ller;Jos\\,e;;"), (std::vector<std::string>{"M;ller", "Jos,e", "", ""}));
  EXPECT_EQ(SplitVcardValue("Acme\\"), (std::vector<std::string>{"Acme\\"}));  // a backslash at the end
  // This split leaves the escapes in the parts, so they still have to be unescaped;
  // SplitVcardValue above has already done so.
  EXPECT_EQ(SplitEscapedVcardValue("1 Main St,Suite 5\\, rear", ','),
            (std::vector<std::string>{"1 Main St", "Suite 5\\, rear"}));
}

TEST(VcardReaderTest, MalformedFilesNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
    size_t cards_before;
  };
  // A missing END is reported at the BEGIN of the card left open, even when another BEGIN is what
  // reveals it. Cards completed before the error are still returned, as the 1 in the first case
  // shows.
  const Case cases[] = {
      {"BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:B\r\n", "line 4: vCard without END:VCARD", 1},
      {"BEGIN:VCARD\r\nFN:A\r\nBEGIN:VCARD\r\nEND:VCARD\r\n", "line 1: vCard without END:VCARD", 0},
      {"END:VCARD\r\n", "line 1: END:VCARD without BEGIN:VCARD", 0},
      {"BEGIN:VCARD\r\nthis is no property\r\nEND:VCARD\r\n", "line 2: not a vCard content line", 0},
      {"FN:outside\r\n", "line 1: text outside BEGIN:VCARD ... END:VCARD", 0},
  };
  for (const Case& c : cases) {
    VcardParseResult result = ParseVcards(c.text);
    EXPECT_EQ(result.error, c.error) << c.text;
    EXPECT_EQ(result.cards.size(), c.cards_before) << c.text;
  }
}

TEST(VcardWriterTest, FoldsAt75OctetsWithoutSplittingACharacter) {
  std::string note;
  for (int i = 0; i < 60; ++i) note += "é,";  // 3 octets each once escaped: é is 2, "\," is 2
  std::string out;
  VcardWriter writer(&out);
  writer.BeginCard();
  writer.AddText("NOTE", note);
  writer.EndCard();
  // Walks the output from one line break to the next and measures each line in octets, not
  // counting the break itself.
  size_t start = 0;
  while (start < out.size()) {
    const size_t end = out.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - start, 75u);
    start = end + 2;
  }
  VcardParseResult back = ParseVcards(out);
  ASSERT_EQ(back.error, "");
  ASSERT_EQ(back.cards.size(), 1u);
  EXPECT_EQ(back.cards[0].version, "3.0");
  // Folding and escaping must both be undone to give exactly the text that went in.
  EXPECT_EQ(UnescapeVcardText(back.cards[0].properties[0].value), note);
}

TEST(VcardWriterTest, EscapesTextAndLineBreaks) {
  // A CR LF pair and a lone LF each become one escaped line break.
  EXPECT_EQ(EscapeVcardText("a,b;c\\d\r\ne\nf"), "a\\,b\\;c\\\\d\\ne\\nf");
  std::string out;
  VcardWriter writer(&out);
  // Semicolons and commas within a part are escaped, while the one between the parts stays bare,
  // so a reader can tell them apart.
  writer.AddStructured("ORG", {"Smith; Jones, \"Partners\"", "Sales"});
  EXPECT_EQ(out, "ORG:Smith\\; Jones\\, \"Partners\";Sales\r\n");
}

}  // namespace
}  // namespace hal
