/*
 * Checks the CSV reader and writer on text held in memory: what the reader makes of quoted fields,
 * which error it gives for malformed text, and that a record the writer produced is read back as
 * the same fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/csv_reader.h"
#include "exchange/csv_writer.h"

namespace hal {
namespace {

using Fields = std::vector<std::string>;

TEST(CsvReaderTest, QuotedFieldsHoldCommasQuotesAndLineBreaks) {
  CsvParseResult result = ParseCsv("a,\"b, \"\"c\"\"\",\"line1\r\nline2\"\r\n\r\nx,,\"\"\nlast,row,end");
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(result.records.size(), 3u);
  EXPECT_EQ(result.records[0].fields, (Fields{"a", "b, \"c\"", "line1\r\nline2"}));
  EXPECT_EQ(result.records[0].line, 1);
  EXPECT_EQ(result.records[1].fields, (Fields{"x", "", ""}));
  EXPECT_EQ(result.records[1].line, 4);
  EXPECT_EQ(result.records[2].fields, (Fields{"last", "row", "end"}));
}

TEST(CsvReaderTest, MalformedTextNamesTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"a,b\r\nc,\"open\r\nstill open", "line 2: quoted field without its closing quote"},
      {"a,\"b\"x\r\n", "line 1: text after a closing quote"},
      {"a,b\r\nc,d\"e\r\n", "line 2: quote inside a field that is not quoted"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCsv(c.text).error, c.error) << c.text;
}

TEST(CsvWriterTest, QuotesOnlyWhatNeedsItAndReadsBack) {
  // The leading blank in the last field is enough for it to be quoted.
  const Fields fields = {"plain", "", "a,b", "say \"hi\"", "two\r\nlines", " padded"};
  std::string out;
  AppendCsvRecord(fields, &out);
  EXPECT_EQ(out, "plain,,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\" padded\"\r\n");
  CsvParseResult back = ParseCsv(out);
  ASSERT_EQ(back.error, "");
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(back.records[0].fields, fields);
}

}  // namespace
}  // namespace hal
