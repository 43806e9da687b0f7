/*
 * Exercises the variable file at three levels: SaveMemvars and RestoreMemvars through a real file,
 * EncodeMemvars and DecodeMemvars on bytes in memory, and NameMatches on patterns alone. The
 * fixture supplies a path for the file, while Entry and Double build entries by hand, so the
 * decoder is checked without leaning on the encoder. The later tests feed in cut, garbled and
 * oversized data, to show that a bad entry costs as little as possible and that a failure leaves
 * both the store and the old file as they were.
 */
#include "runtime/lang/memvar_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/lang/memvar_store.h"

namespace hal {
namespace {

// A fresh directory per test, removed afterwards.
class MemvarFileTest : public ::testing::Test {
 protected:
  MemvarFileTest() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/memvar_file_test.XXXXXX";
    dir_ = mkdtemp(tmpl);
    path_ = dir_ + "/COLORS.MEM";
  }
  ~MemvarFileTest() override {
    // rmdir takes only an empty directory, so the files have to go first. Removing a name that was
    // never created merely returns an error, which suits the tests that write nothing.
    std::remove(path_.c_str());
    std::remove((path_ + ".tmp").c_str());
    rmdir(dir_.c_str());
  }

  // The unnamed stream is closed at the end of the statement, so the bytes can be read back
  // straight afterwards.
  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_;
  std::string path_;
};

// One entry built by hand from the layout, without the high bit on the type.
std::string Entry(const char* name, char type, int b16, int b17, const std::string& value) {
  // The zero fill ends a short name. A name of 11 characters fills bytes 0 to 10 right up to the
  // type at 11 and so has no zero byte.
  std::string h(32, '\0');
  std::memcpy(h.data(), name, std::strlen(name));
  h[11] = type;
  h[16] = static_cast<char>(b16);
  h[17] = static_cast<char>(b17);
  return h + value;
}

// Copies the number in the machine's own byte order, the form the written file is compared with.
std::string Double(double d) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &d, 8);
  return s;
}

TEST_F(MemvarFileTest, RoundTripOfEveryType) {
  MemvarStore out;
  out.Assign("C_NORMCOL", Value::Chars("W+/B,N/W"));
  out.Assign("C_SHADATT", Value::Number(7));
  out.Assign("C_RATE", Value::Number(12.75, 8, 2));
  out.Assign("C_XPLODE", Value::Logical(true));
  out.Assign("C_NOPE", Value::Logical(false));
  out.Assign("C_WHEN", Value::Date(DayNumber(2026, 3, 15)));
  out.Assign("C_BLANK", Value::BlankDate());
  out.Assign("C_EMPTY", Value::Chars(""));
  out.Assign("C_NOTE", Value::Memo("line\r\nline"));
  out.Assign("C_ARR", Value::NewArray(2));  // not saved
  out.Assign("OTHER", Value::Chars("not matched"));
  // Eleven variables go in and nine are written: the array is passed over, and OTHER does not
  // match. The small c in the pattern still finds the upper-case names.
  SaveMemvars(out, path_, "c_*");

  MemvarStore in;
  in.Assign("KEPT", Value::Number(1));
  // The result counts what came from the file, so KEPT is not in it.
  EXPECT_EQ(RestoreMemvars(in, path_, /*additive=*/true), 9);
  EXPECT_EQ(in.Find("C_NORMCOL")->text(), "W+/B,N/W");
  EXPECT_EQ(in.Find("C_SHADATT")->number(), 7);
  EXPECT_EQ(in.Find("C_RATE")->number(), 12.75);
  EXPECT_EQ(in.Find("C_RATE")->width(), 8);
  EXPECT_EQ(in.Find("C_RATE")->decimals(), 2);
  EXPECT_TRUE(in.Find("C_XPLODE")->logical());
  EXPECT_FALSE(in.Find("C_NOPE")->logical());
  EXPECT_EQ(in.Find("C_WHEN")->day(), DayNumber(2026, 3, 15));
  EXPECT_EQ(in.Find("C_BLANK")->day(), 0);
  EXPECT_EQ(in.Find("C_EMPTY")->text(), "");
  // A memo comes back as plain text: its characters survive, its type does not.
  EXPECT_EQ(in.Find("C_NOTE")->type(), Type::kCharacter);
  EXPECT_EQ(in.Find("C_NOTE")->text(), "line\r\nline");
  EXPECT_EQ(in.Find("C_ARR"), nullptr);
  EXPECT_EQ(in.Find("OTHER"), nullptr);
  EXPECT_NE(in.Find("KEPT"), nullptr);  // additive keeps what was there

  // Without additive the store is emptied before the file's variables go in, so KEPT disappears
  // while C_XPLODE returns.
  RestoreMemvars(in, path_, /*additive=*/false);
  EXPECT_EQ(in.Find("KEPT"), nullptr);
  EXPECT_NE(in.Find("C_XPLODE"), nullptr);
}

TEST_F(MemvarFileTest, WritesTheDocumentedBytes) {
  MemvarStore s;
  s.Assign("c_frame", Value::Chars("ab"));
  s.Assign("c_shadpos", Value::Number(1));
  SaveMemvars(s, path_);
  std::string bytes = Read();
  // A header of 32 bytes and a value of 3, then 32 and 8: the second entry starts at 35 and the
  // file ends at 75.
  ASSERT_EQ(bytes.size(), 32u + 3 + 32 + 8);
  EXPECT_EQ(std::string(bytes.data(), 8), std::string("C_FRAME\0", 8));
  EXPECT_EQ(bytes[10], '\0');
  // The cast matters where char is signed: 0xC3 would otherwise compare as a negative number.
  EXPECT_EQ(static_cast<unsigned char>(bytes[11]), 'C' | 0x80);
  EXPECT_EQ(bytes[16], 3);  // length with the zero byte
  EXPECT_EQ(bytes[17], 0);
  EXPECT_EQ(std::string(bytes.data() + 32, 3), std::string("ab\0", 3));
  EXPECT_EQ(static_cast<unsigned char>(bytes[35 + 11]), 'N' | 0x80);
  EXPECT_EQ(bytes.substr(35 + 32), Double(1));
}

TEST_F(MemvarFileTest, ReadsFilesOfEitherTypeForm) {
  // The text's length counts the zero byte that ends it.
  std::string file = Entry("C_POPCOL", 'C', 6, 0, std::string("GR+/B\0", 6)) +
                     Entry("C_SHADATT", static_cast<char>('N' | 0x80), 3, 0, Double(8)) +
                     Entry("C_XPLODE", 'L', 0, 0, "\1");
  // Nothing separates the entries, so the reader must take each value's size from its header: 6
  // bytes for the text, 8 for the number, 1 for the logical. One wrong size would misplace the
  // next header.
  auto entries = DecodeMemvars(file);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "C_POPCOL");
  EXPECT_EQ(entries[0].value.text(), "GR+/B");
  EXPECT_EQ(entries[1].value.number(), 8);
  EXPECT_TRUE(entries[2].value.logical());
}

TEST_F(MemvarFileTest, TruncatedFileStopsAtTheFirstIncompleteEntry) {
  MemvarStore s;
  s.Assign("A", Value::Chars("first"));
  s.Assign("B", Value::Number(2));
  s.Assign("C", Value::Chars("third"));
  const std::string whole = EncodeMemvars(s, "*");
  // The first entry is 32 + 6 = 38 bytes, the second 32 + 8 = 40, so the second ends at 78.
  const size_t second_end = 32 + 6 + 32 + 8;
  // The cuts fall inside a header, inside a value, exactly on a boundary and one byte to either
  // side of being complete. Byte 109, for instance, is one short of the third header.
  for (size_t cut : {size_t{0}, size_t{10}, size_t{32 + 3}, size_t{38}, second_end - 1, second_end, second_end + 31,
                     whole.size() - 1}) {
    SCOPED_TRACE(cut);
    auto entries = DecodeMemvars(std::string_view(whole).substr(0, cut));
    // A cut at 77 leaves only the first entry whole, a cut at 78 leaves two. The incomplete rest
    // is dropped without a fault.
    size_t expected = cut < 38 ? 0 : (cut < second_end ? 1 : 2);
    EXPECT_EQ(entries.size(), expected);
  }
  EXPECT_EQ(DecodeMemvars(whole).size(), 3u);
}

TEST_F(MemvarFileTest, GarbledInputIsSkippedOrStopsReading) {
  // Unknown type: nothing after it can be found.
  EXPECT_TRUE(DecodeMemvars(Entry("X", 'Q', 0, 0, "")).empty());
  // Entries with unusable names or values are skipped, the rest is read.
  std::string file = Entry("", 'L', 0, 0, "\1") + Entry("9BAD", 'L', 0, 0, "\1") +
                     Entry("NAN", 'N', 10, 0, Double(std::nan(""))) + Entry("BADDAY", 'D', 0, 0, Double(1e12)) +
                     Entry("HALFDAY", 'D', 0, 0, Double(2.5)) + Entry("GOOD", 'L', 0, 0, "\1");
  auto entries = DecodeMemvars(file);
  // Five of the six are refused: an empty name, a leading digit, a NaN, a day far out of range and
  // a day that is not whole. Their types are known, so their sizes are too, and the reader still
  // finds GOOD.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "GOOD");
  // A name without its zero byte is cut at 11 bytes and then refused.
  EXPECT_TRUE(DecodeMemvars(Entry("ABCDEFGHIJK", 'L', 0, 0, "\1")).empty());
  // Random bytes never crash.
  std::mt19937 gen(7);
  for (int i = 0; i < 2000; ++i) {
    std::string junk(gen() % 200, '\0');
    for (char& c : junk) c = static_cast<char>(gen());
    // A random byte is seldom a known type, so every second input that is long enough gets one, to
    // reach the code behind the type check.
    if (junk.size() > 11 && i % 2 == 0) junk[11] = "CNDL"[gen() % 4];
    DecodeMemvars(junk);
  }
}

TEST_F(MemvarFileTest, Patterns) {
  // clang-format off
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"*", "ANYTHING", true},     {"C_*", "C_NORMCOL", true}, {"c_*", "C_NORMCOL", true},
      {"C_*", "XC_NORM", false},   {"C_?RAME", "C_FRAME", true}, {"C_?RAME", "C_FFRAME", false},
      {"*COL", "C_POPCOL", true},  {"*COL", "C_POPCOLX", false}, {"A*B*C", "AXXBYYC", true},
      {"A*B*C", "AXXBYY", false},  {"", "", true},               {"", "A", false},
      {"**", "", true},
  };
  // clang-format on
  for (const auto& [pattern, name, expected] : cases) {
    SCOPED_TRACE(std::string(pattern) + " ~ " + name);
    // The pattern must cover the whole name. A star may stand for nothing, a question mark takes
    // exactly one character.
    EXPECT_EQ(NameMatches(pattern, name), expected);
  }
}

TEST_F(MemvarFileTest, FailuresAreReportedAndLoseNothing) {
  MemvarStore s;
  s.Assign("KEEP", Value::Number(1));
  // The file has to be read before anything is released, or a missing one would cost the caller
  // its variables.
  EXPECT_THROW(RestoreMemvars(s, dir_ + "/missing.mem", false), RuntimeFault);
  EXPECT_NE(s.Find("KEEP"), nullptr);  // a failed restore releases nothing
  EXPECT_THROW(RestoreMemvars(s, dir_, false), RuntimeFault);  // opens, but every read fails
  EXPECT_NE(s.Find("KEEP"), nullptr);
  EXPECT_THROW(SaveMemvars(s, dir_ + "/no/such/dir/x.mem"), RuntimeFault);

  Write("old contents");
  // This is more than a two-byte length can count (65535). KEEP could be written, yet the fault
  // must come before any of the new contents replace the file.
  s.Assign("HUGE", Value::Chars(std::string(70000, 'x')));
  EXPECT_THROW(SaveMemvars(s, path_), RuntimeFault);
  EXPECT_EQ(Read(), "old contents");  // the previous file is untouched
}

}  // namespace
}  // namespace hal
