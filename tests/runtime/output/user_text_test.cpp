/*
 * Checks the conversion between the program's CP437 text and the files a user keeps, which may be
 * UTF-8 or CP437. For output the locale variables choose the encoding; for input the bytes
 * themselves are examined, and text that is not well-formed UTF-8 stays as it is. The stages are
 * tested one by one, then together through real files in a temporary directory.
 */
#include "runtime/output/user_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::ScopedEnv;
using testing::TempCwd;

TEST(UserText, LocaleDecidesTheOutputEncoding) {
  struct Case {
    // nullopt stands for an unset variable, which differs from one set to an empty string.
    std::optional<std::string> lc_all, lc_ctype, lang;
    TextEncoding want;
  };
  const Case cases[] = {
      {"C.UTF-8", std::nullopt, std::nullopt, TextEncoding::kUtf8},
      {"de_DE.utf8@euro", std::nullopt, std::nullopt, TextEncoding::kUtf8},
      {"C", std::nullopt, "en_US.UTF-8", TextEncoding::kCp437},  // LC_ALL wins
      {"", "en_GB.UTF-8", "C", TextEncoding::kUtf8},             // an empty one is skipped
      {std::nullopt, std::nullopt, "fr_FR.ISO-8859-1", TextEncoding::kCp437},
      {std::nullopt, std::nullopt, "POSIX", TextEncoding::kCp437},
      {std::nullopt, std::nullopt, std::nullopt, TextEncoding::kCp437},
  };
  for (const Case& c : cases) {
    ScopedEnv env;
    // All three are given in each case, the unset ones too, so the locale of the machine cannot
    // decide the result.
    env.Set("LC_ALL", c.lc_all).Set("LC_CTYPE", c.lc_ctype).Set("LANG", c.lang);
    EXPECT_EQ(UserTextEncoding(), c.want) << c.lc_all.value_or("-") << " " << c.lang.value_or("-");
  }
}

TEST(UserText, DetectsUtf8OnlyWhenWellFormedAndBeyondAscii) {
  struct Case {
    std::string bytes;
    // When false, the bytes are only the start of a longer text, so a character cut off at the end
    // does not count against UTF-8.
    bool whole_file;
    TextEncoding want;
  };
  // Plain ASCII reads the same in both encodings, so answering CP437 for it loses nothing.
  const Case cases[] = {
      {"plain ascii\r\n", true, TextEncoding::kCp437},  {"Jos\xC3\xA9", true, TextEncoding::kUtf8},
      {"Jos\x82", true, TextEncoding::kCp437},           // CP437 é
      {"\xC9\xCD\xBB", true, TextEncoding::kCp437},      // CP437 box corner, line, corner
      {"ok \xE2\x94", true, TextEncoding::kCp437},       // cut at the end of a whole file
      {"ok \xE2\x94", false, TextEncoding::kUtf8},       // cut at the end of a sample
      {"\xC0\xAF", true, TextEncoding::kCp437},          // overlong '/'
      {"\xED\xA0\x80", true, TextEncoding::kCp437},      // a surrogate
      {"\xF4\x90\x80\x80", true, TextEncoding::kCp437},  // beyond U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectTextEncoding(c.bytes, c.whole_file), c.want) << c.bytes;
  }
}

TEST(UserText, DecodesAndEncodes) {
  // Characters CP437 lacks become '?'.
  EXPECT_EQ(DecodeUserText("\xC2\xBD \xE2\x82\xAC"), "\xAB ?");
  // A lone 0xAB cannot begin a UTF-8 character, so the byte is taken as CP437 and kept.
  EXPECT_EQ(DecodeUserText("\xAB"), "\xAB");
  const std::string memo = "a\x8D\nb\r\n\xC9\xCD\xBB\f";
  // Byte 0x8D right before LF is a soft line break and is written as CR, whichever encoding is
  // chosen.
  EXPECT_EQ(EncodeUserText(memo, TextEncoding::kCp437), "a\r\nb\r\n\xC9\xCD\xBB\f");
  EXPECT_EQ(EncodeUserText(memo, TextEncoding::kUtf8), "a\r\nb\r\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\f");
  // An ì (141) not before LF is a letter.
  EXPECT_EQ(EncodeUserText("\x8Dx", TextEncoding::kUtf8), "\xC3\xACx");
}

TEST(UserText, FilesRoundTripInTheLocalesEncoding) {
  TempCwd cwd;
  ScopedEnv env;
  env.Locale("C.UTF-8");
  // The literal is split because a hex escape swallows every hex digit after it, and "e" is one.
  ASSERT_TRUE(WriteUserTextFile("Notes.txt",
                                "Stra\xE1"
                                "e"));  // ß
  EXPECT_EQ(TempCwd::ReadFile("Notes.txt"),
            "Stra\xC3\x9F"
            "e");
  EXPECT_EQ(ReadUserTextFile("Notes.txt"),
            "Stra\xE1"
            "e");
  // A text file read for a memo ends at its end-of-file mark.
  TempCwd::WriteFile("Dos.txt", "Dear\r\n\x1A");
  EXPECT_EQ(ReadUserTextFile("Dos.txt"), "Dear\r\n");
  // Text behind the mark is dropped too, not just the mark.
  TempCwd::WriteFile("Mid.txt",
                     "a\x1A"
                     "after");
  EXPECT_EQ(ReadUserTextFile("Mid.txt"), "a");
  // Starts at 0 so that a nonzero value proves the failed write reported its cause.
  int error = 0;
  EXPECT_FALSE(WriteUserTextFile("no/such/dir.txt", "x", &error));
  EXPECT_NE(error, 0);
}

}  // namespace
}  // namespace hal
