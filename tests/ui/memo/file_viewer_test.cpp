/*
 * Tests text viewing in three layers: a reader that steps through a file line by line in both
 * directions, a viewer that keeps a window of lines and their offsets over that reader, and
 * ViewTextFile, which adds the frame, the name prompt and the messages. The reader and viewer are
 * called directly, partly with random data checked against a plain forward read. The full viewer
 * runs in the screen harness: Start leaves it waiting, Press feeds it keys, and Shown returns the
 * text rows to compare.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/output/file_handles.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/screen_buffer.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "ui/memo/text_file_viewer.h"
#include "ui/memo/text_line_reader.h"
#include "ui/memo/view_text_file.h"

namespace hal::ui {
namespace {

using testing::TempCwd;

// "Line 1" CR LF ... "Line n" CR LF.
std::string NumberedLines(int n) {
  std::string text;
  for (int k = 1; k <= n; ++k) text += "Line " + std::to_string(k) + "\r\n";
  return text;
}

class LineReaderTest : public ::testing::Test {
 protected:
  // Opens a file holding `bytes` for a reader.
  TextLineReader& Open(const std::string& bytes) {
    // Each call rewrites t.txt and replaces the reader, so a reference from an earlier call is
    // dead afterwards. The handle is overwritten too, which is why loops close it before they open
    // the next file.
    TempCwd::WriteFile("t.txt", bytes);
    handle = files.Open("t.txt", FileHandleTable::kRead);
    EXPECT_GT(handle, 0);
    reader = std::make_unique<TextLineReader>(files, handle);
    return *reader;
  }

  // reader is declared after files so that it is destroyed before the handle table it reads
  // through.
  TempCwd cwd;
  FileHandleTable files;
  int handle = -1;
  std::unique_ptr<TextLineReader> reader;
};

// lines is compared only when long_line is false; for a line over the limit, what ReadLine gave
// back is not checked.
struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;  // lines read until the end of file is met
  bool long_line = false;
};

TEST_F(LineReaderTest, ReadsLinesUntilTheEnd) {
  // The end is met by the read that finds no further CR LF, so a file ending in CR LF gives one
  // more, empty line. The zero-byte case passes its length, 7, because the string would otherwise
  // stop at the zero. 1,100 bytes without a CR are still a line, while 1,101 set long_line.
  const std::vector<ReadCase> cases = {
      {"empty file", "", {""}},
      {"ends with CR LF", "abc\r\ndef\r\n", {"abc", "def", ""}},
      {"last line without CR LF", "abc\r\ndef", {"abc", "def"}},
      {"empty line kept", "abc\r\n\r\n  x\r\n", {"abc", "", "  x", ""}},
      {"blanks at the end read as empty", "abc\r\n   ", {"abc", ""}},
      {"zero byte ends the data", std::string("ab\0cd\r\n", 7), {"ab"}},
      {"line over one chunk", std::string(250, 'q') + "\r\nz", {std::string(250, 'q'), "z"}},
      {"1,100 bytes without CR is one line", std::string(1100, 'x'), {std::string(1100, 'x')}},
      {"a line of 1,099 then CR", std::string(1099, 'x') + "\r\nok", {std::string(1099, 'x'), "ok"}},
      {"more than 1,100 without CR is not a text", std::string(1101, 'x'), {}, true},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    TextLineReader& r = Open(c.bytes);
    std::vector<std::string> got;
    // The guard ends the loop after 20 reads should the reader never report an end, so such a
    // failure shows as a wrong list and not as a hang.
    for (int guard = 0; guard < 20 && !r.end_of_file() && !r.long_line(); ++guard) got.push_back(r.ReadLine());
    EXPECT_EQ(r.long_line(), c.long_line);
    if (!c.long_line) {
      EXPECT_EQ(got, c.lines);
    }
    files.Close(handle);
  }
}

TEST_F(LineReaderTest, PositionsFollowEachLine) {
  // The position after a read is the start of the next line, with both CR and LF counted: 3 + 2 =
  // 5, then 5 + 2 = 7, then 7 + 5 = 12. That is the file's size, yet end_of_file() stays false
  // until another read is tried.
  TextLineReader& r = Open("abc\r\n\r\ndef\r\n");
  EXPECT_EQ(r.ReadLine(), "abc");
  EXPECT_EQ(r.position(), 5);
  EXPECT_EQ(r.ReadLine(), "");
  EXPECT_EQ(r.position(), 7);
  EXPECT_EQ(r.ReadLine(), "def");
  EXPECT_EQ(r.position(), 12);
  EXPECT_FALSE(r.end_of_file());
}

TEST_F(LineReaderTest, GoesBackOneLine) {
  const std::string long_line(500, 'L');  // three backward chunks
  const std::string text = "abc\r\n\r\n" + long_line + "\r\nlast";
  const int64_t long_start = 7;
  // This is 7 + 500 + 2 = 509, and the four bytes of "last" put the end of the file at 513.
  const int64_t last_start = long_start + 500 + 2;
  struct Case {
    int64_t from;
    int64_t to;
  };
  const Case cases[] = {
      {0, 0},                    // stays at the start
      {5, 0},                    // the second line's previous is the first
      {7, 5},                    // lands on the empty line
      {last_start, long_start},  // over a line longer than a chunk
      {long_start, 5},
      {static_cast<int64_t>(text.size()), last_start},  // from the end of an unended last line
  };
  TextLineReader& r = Open(text);
  for (const Case& c : cases) {
    r.Seek(c.from);
    r.GoBackOneLine();
    EXPECT_EQ(r.position(), c.to) << "from " << c.from;
  }
  r.Bottom();
  EXPECT_EQ(r.position(), static_cast<int64_t>(text.size()));
}

// Lines of random lengths around the chunk sizes, empty ones among them:
// going back from every line start must land on the start before it.
TEST_F(LineReaderTest, GoingBackRetracesReadingForward) {
  // The fixed seed gives the same texts on each run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::string text;
    const int lines = 1 + static_cast<int>(random() % 30);
    for (int k = 0; k < lines; ++k) {
      const size_t length = random() % 4 == 0 ? 0 : random() % 400;
      for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + random() % 26));
      text += "\r\n";
    }
    TextLineReader& r = Open(text);
    std::vector<int64_t> starts;
    // The loop compares positions because end_of_file() is still false after the last CR LF;
    // testing that flag would read one more line and record the file's size twice.
    while (r.position() < static_cast<int64_t>(text.size())) {
      starts.push_back(r.position());
      r.ReadLine();
    }
    starts.push_back(static_cast<int64_t>(text.size()));  // the empty line after the last CR LF
    for (size_t k = 1; k < starts.size(); ++k) {
      r.Seek(starts[k]);
      r.GoBackOneLine();
      ASSERT_EQ(r.position(), starts[k - 1]) << "round " << round << ", line " << k;
    }
    files.Close(handle);
  }
}

// Random keys over random files: the window always holds consecutive lines
// of the file, each shown as it reads from its offset.
TEST_F(LineReaderTest, ViewerWindowStaysConsecutiveUnderRandomKeys) {
  std::mt19937 random(11);
  const int keys[] = {key::kUp, key::kDown, key::kPgUp, key::kPgDn, key::kHome, key::kEnd, key::kRight, key::kLeft};
  for (int round = 0; round < 10; ++round) {
    std::string text;
    const int lines = static_cast<int>(random() % 40);
    for (int k = 0; k < lines; ++k) {
      const size_t length = random() % 3 == 0 ? 0 : random() % 120;
      text += std::string(length, static_cast<char>('a' + k % 26)) + "\r\n";
    }
    if (random() % 2 == 0) text += "unended";
    TextLineReader& r = Open(text);
    ScreenBuffer screen;
    TextFileViewer viewer(screen, r, TextArea{3, 3, 9, 40}, 0x1F);
    viewer.Fill();
    for (int step = 0; step < 60; ++step) {
      viewer.HandleKey(keys[random() % 8]);
      const auto& offsets = viewer.offsets();
      // A second handle and reader do the checking, so that the viewer's own file position is not
      // moved between keys.
      FileHandleTable check_files;
      const int check = check_files.Open("t.txt", FileHandleTable::kRead);
      TextLineReader check_reader(check_files, check);
      // Only the first row's offset is used to seek. The later offsets must match where plain
      // reading arrives, so a skipped or repeated line in the window shows up as a mismatch.
      check_reader.Seek(offsets[0]);
      for (size_t k = 0; k < offsets.size(); ++k) {
        ASSERT_EQ(check_reader.position(), offsets[k]) << "round " << round << " step " << step << " row " << k;
        const std::string line = check_reader.ReadLine();
        ASSERT_EQ(viewer.lines()[k], line + std::string(TextFileViewer::kTrailingBlanks, ' '));
        // line_offset() counts from 1, so offset 6 means skipping 5 characters. The size test is
        // needed because substr throws when its start lies beyond the end, as happens with a short
        // line in a window shifted far right. Padding to 38 matches columns 3 to 40.
        const size_t from = static_cast<size_t>(viewer.line_offset() - 1);
        std::string shown = from < viewer.lines()[k].size() ? viewer.lines()[k].substr(from, 38) : "";
        shown.resize(38, ' ');
        std::string on_screen;
        for (int c = 3; c <= 40; ++c) on_screen.push_back(static_cast<char>(screen.at(3 + static_cast<int>(k), c).ch));
        ASSERT_EQ(on_screen, shown) << "round " << round << " step " << step << " row " << k;
      }
    }
    files.Close(handle);
  }
}

class FileViewerTest : public ::testing::Test {
 protected:
  // "" when the screen shows `image` again, else the first row that differs.
  std::string Differs(const std::string& image) {
    // A saved image holds two bytes for each of the 80 columns, so row r starts at byte r * 160.
    // Comparing row by row lets a failure name the row and its text.
    const std::string now = con.screen().Save(0, 0, 24, 79);
    for (int r = 0; r < 25; ++r) {
      if (now.compare(static_cast<size_t>(r) * 160, 160, image, static_cast<size_t>(r) * 160, 160) != 0) {
        return "row " + std::to_string(r) + ": " + harness.TrimmedLine(r);
      }
    }
    return "";
  }

  FileViewerTest() {
    rt.switches().bell = false;
    rt.switches().scoreboard = false;
    con.Clear();
    before = con.screen().Save(0, 0, 24, 79);
  }

  // A viewer over rows 2-12, columns 10-40: text rows 3-9 (7 lines), 29 columns.
  static constexpr ViewerWindow kSmall{2, 10, 12, 40};
  // These two follow from kSmall and must change with it: the top border is on row 2, and the
  // separator, legend and bottom border take rows 10 to 12, leaving 3 to 9 for text.
  static constexpr int kFirstRow = 3;
  static constexpr int kRows = 7;

  // The text rows of the small window, trimmed.
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    for (int r = kFirstRow; r < kFirstRow + kRows; ++r) {
      std::string text = harness.Text(r, 11, 29);
      text.erase(text.find_last_not_of(' ') + 1);
      rows.push_back(text);
    }
    return rows;
  }
  // Short ranges are filled up with empty rows to the window's height, so Numbered(1, 3) is three
  // lines and four blanks, and Numbered(1, 0) is an empty window.
  std::vector<std::string> Numbered(int first, int last) {
    std::vector<std::string> rows;
    for (int k = first; k <= last; ++k) rows.push_back("Line " + std::to_string(k));
    while (rows.size() < static_cast<size_t>(kRows)) rows.push_back("");
    return rows;
  }

  // Starts the viewer on `name` in the small window; it waits for keys.
  void Start(const std::string& name) {
    harness.Start([this, name] { result = ViewTextFile(rt, kSmall, name); });
  }
  void Press(std::initializer_list<std::string_view> keys) {
    harness.Keys(keys);
    harness.Continue();
  }

  TempCwd cwd;
  Runtime rt;
  ScreenHarness harness{rt};
  Console& con = rt.console();
  std::string before;
  bool result = false;
};

TEST_F(FileViewerTest, FrameTitleAndLegend) {
  TempCwd::WriteFile("report.txt", NumberedLines(3));
  Start("report.txt");
  EXPECT_EQ(harness.Text(2, 12, 12), "[REPORT.TXT]");
  EXPECT_EQ(harness.Char(10, 10), 0xC3);
  EXPECT_EQ(harness.Char(10, 25), 0xC4);
  EXPECT_EQ(harness.Char(10, 40), 0xB4);
  EXPECT_EQ(harness.Text(11, 12, 5), "[↑↓→←");
  // The legend is cut at the window's inner edge: 23 characters from column 17 end at column 39,
  // just before the border on 40. Taking the first 23 bytes works because this part is plain
  // ASCII.
  EXPECT_EQ(harness.Text(11, 17, 34).substr(0, 23), " PGUP PGDN HOME END] [E");
  EXPECT_EQ(Shown(), Numbered(1, 3));
  EXPECT_FALSE(con.screen().cursor_on());
  Press({"Esc"});
  ASSERT_TRUE(harness.finished());
  EXPECT_TRUE(result);
  EXPECT_EQ(Differs(before), "");
  EXPECT_TRUE(con.screen().cursor_on());
  // Leaving the viewer must also give back its file handle.
  EXPECT_EQ(rt.files().open_count(), 0u);
}

// A file in UTF-8 shows its characters, not their bytes; a CP437 file shows
// as it always did.
TEST_F(FileViewerTest, Utf8FileIsDecoded) {
  // Both files hold the same first line in different encodings: é is the two bytes C3 A9 in UTF-8
  // and the single byte 82 in CP437. They must look alike on the screen.
  TempCwd::WriteFile("utf8.txt", "Jos\xC3\xA9 \xE2\x94\x80\xC2\xBD\r\nplain\r\n");
  TempCwd::WriteFile("cp437.txt", "Jos\x82 \xC4\xAB\r\n");
  for (const char* name : {"utf8.txt", "cp437.txt"}) {
    Start(name);
    EXPECT_EQ(Shown()[0], "José ─½") << name;
    Press({"Esc"});
    ASSERT_TRUE(harness.finished());
  }
}

TEST_F(FileViewerTest, EmptyFileShowsAnEmptyWindowAndIgnoresMoves) {
  TempCwd::WriteFile("empty.txt", "");
  Start("empty.txt");
  const std::string shown = con.screen().Save(0, 0, 24, 79);
  EXPECT_EQ(Shown(), Numbered(1, 0));
  Press({"Down", "PgDn", "End", "Up", "PgUp", "Right"});
  EXPECT_EQ(Differs(shown), "");
  Press({"Esc"});
  EXPECT_TRUE(harness.finished());
  EXPECT_EQ(Differs(before), "");
}

TEST_F(FileViewerTest, PagesAndScrollsThroughTheFile) {
  TempCwd::WriteFile("long.txt", NumberedLines(30));
  Start("long.txt");
  EXPECT_EQ(Shown(), Numbered(1, 7));
  Press({"Down"});
  EXPECT_EQ(Shown(), Numbered(2, 8));
  Press({"PgDn"});
  EXPECT_EQ(Shown(), Numbered(9, 15));
  Press({"Up"});
  EXPECT_EQ(Shown(), Numbered(8, 14));
  Press({"PgUp"});
  EXPECT_EQ(Shown(), Numbered(1, 7));
  Press({"PgUp", "Up"});  // at the start both stay
  EXPECT_EQ(Shown(), Numbered(1, 7));
  // End shows the last lines, then the empty line after the last CR LF.
  Press({"End"});
  std::vector<std::string> end = Numbered(25, 30);
  EXPECT_EQ(Shown(), end);
  Press({"Down", "PgDn"});  // at the end nothing moves
  EXPECT_EQ(Shown(), end);
  Press({"Up"});
  EXPECT_EQ(Shown(), Numbered(24, 30));
  Press({"Home"});
  EXPECT_EQ(Shown(), Numbered(1, 7));
  // PgDn near the end stops at the end.
  Press({"PgDn", "PgDn", "PgDn", "PgDn", "PgDn"});
  EXPECT_EQ(Shown(), end);
  Press({"Esc"});
  EXPECT_TRUE(harness.finished());
}

TEST_F(FileViewerTest, LastLineWithoutCrLfIsShown) {
  TempCwd::WriteFile("tail.txt", NumberedLines(9) + "the end");
  Start("tail.txt");
  Press({"End"});
  // Numbered(4, 9) would be padded to seven rows and push "the end" to an eighth. Taking seven
  // lines and dropping the first leaves six, so the unended line becomes the seventh.
  std::vector<std::string> rows = Numbered(3, 9);
  rows.erase(rows.begin());
  rows.push_back("the end");
  EXPECT_EQ(Shown(), rows);
  Press({"Esc"});
}

TEST_F(FileViewerTest, ScrollingUpLandsOnAnEmptyLine) {
  TempCwd::WriteFile("gaps.txt", NumberedLines(3) + "\r\n" + NumberedLines(10));
  Start("gaps.txt");
  Press({"PgDn", "Up", "Up", "Up", "Up"});
  // Lines 1-3, the empty line, then Line 1 .. 10 again: PgDn shows 8-14,
  // four Ups go back to the empty line at the top.
  std::vector<std::string> rows = {"", "Line 1", "Line 2", "Line 3", "Line 4", "Line 5", "Line 6"};
  EXPECT_EQ(Shown(), rows);
  // One more step back from the empty line must find the line before it; two CR LF pairs in a row
  // count as two line ends.
  Press({"Up"});
  EXPECT_EQ(Shown()[0], "Line 3");
  Press({"Esc"});
}

TEST_F(FileViewerTest, RightShiftsWhileTheLongestLineReachesPastTheView) {
  // 40 characters + 10 blanks = 50: shifts at offsets 1, 6, 11, 16, 21 reach
  // (1 + 29 ... 21 + 29 = 50 <= 50); at 26 it stops.
  TempCwd::WriteFile("wide.txt", "0123456789abcdefghijklmnopqrstuvwxyzABCD\r\nshort\r\n");
  Start("wide.txt");
  Press({"Right"});
  EXPECT_EQ(Shown()[0], "56789abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(Shown()[1], "");
  // With the first one this makes seven presses. The fifth reaches offset 26, where 26 + 29 = 55
  // is more than 50, so the last two do nothing.
  Press({"Right", "Right", "Right", "Right", "Right", "Right"});
  EXPECT_EQ(Shown()[0], "pqrstuvwxyzABCD");
  Press({"Left"});
  EXPECT_EQ(Shown()[0], "klmnopqrstuvwxyzABCD");
  // Four of these six presses bring offset 21 back to 1; the other two must not go below it.
  Press({"Left", "Left", "Left", "Left", "Left", "Left"});
  EXPECT_EQ(Shown()[0], "0123456789abcdefghijklmnopqrs");
  EXPECT_EQ(Shown()[1], "short");
  Press({"Esc"});
}

TEST_F(FileViewerTest, NotATextFileGetsTheMessage) {
  // The first line is 1,100 + 9 = 1,109 bytes before its CR, over the reader's limit of 1,100, so
  // the file is refused although a CR LF does follow.
  TempCwd::WriteFile("binary.dat", std::string(1100, 'b') + "more data\r\n");
  Start("binary.dat");
  ASSERT_FALSE(harness.finished());
  const std::string screen = harness.Screen();
  EXPECT_NE(screen.find("---- Unable to read this file ----"), std::string::npos);
  EXPECT_NE(screen.find("---- (It does not appear to   ----"), std::string::npos);
  EXPECT_NE(screen.find("----   be a TEXT file)        ----"), std::string::npos);
  EXPECT_EQ(rt.files().open_count(), 0u) << "closed before the message";
  Press({"Enter"});
  EXPECT_TRUE(harness.finished());
  EXPECT_EQ(Differs(before), "");
}

TEST_F(FileViewerTest, ExactlyElevenHundredBytesWithoutCrIsOneLine) {
  TempCwd::WriteFile("one.txt", std::string(1100, 'o'));
  Start("one.txt");
  EXPECT_EQ(Shown()[0], std::string(29, 'o'));
  Press({"Esc"});
  EXPECT_TRUE(harness.finished());
}

TEST_F(FileViewerTest, MissingFileShowsNothing) {
  EXPECT_TRUE(harness.Run([&] { result = ViewTextFile(rt, kSmall, "nosuch.txt"); }));
  EXPECT_FALSE(result);
  EXPECT_EQ(Differs(before), "");
}

TEST_F(FileViewerTest, WindowWithoutRoomUsesTheStandardOne) {
  TempCwd::WriteFile("a.txt", NumberedLines(2));
  // Borders, separator and legend need four rows, but rows 5 to 7 are only three, so the viewer
  // takes its standard window instead.
  harness.Start([this] { result = ViewTextFile(rt, ViewerWindow{5, 5, 7, 40}, "a.txt"); });
  EXPECT_EQ(harness.Char(2, 2), 0xDA);
  EXPECT_EQ(harness.Char(22, 78), 0xD9);
  EXPECT_EQ(harness.Text(3, 3, 6), "Line 1");
  Press({"Esc"});
}

TEST_F(FileViewerTest, AsksForTheNameWhenNoneIsGiven) {
  TempCwd::WriteFile("notes.txt", "hello\r\n");
  // These keys are queued before the start and answer the name prompt. The viewer then finds the
  // queue empty and waits with its window open.
  harness.Type("notes.txt").Key("Enter");
  harness.Start([this] { result = ViewTextFile(rt); });
  // The standard window: rows 2-22, columns 2-78.
  EXPECT_EQ(harness.Text(2, 4, 11), "[NOTES.TXT]");
  EXPECT_EQ(harness.Text(3, 3, 5), "hello");
  Press({"Esc"});
  EXPECT_TRUE(result);

  harness.Key("Esc");
  EXPECT_TRUE(harness.Run([&] { result = ViewTextFile(rt); }));
  // result was true from the first run, so false here has to come from the cancelled prompt.
  EXPECT_FALSE(result);
  EXPECT_EQ(Differs(before), "");
}

TEST_F(FileViewerTest, BlankNameOffersThePickList) {
  TempCwd::WriteFile("a.txt", "from a\r\n");
  TempCwd::WriteFile("b.txt", "from b\r\n");
  harness.Key("Enter");  // blank: every file
  harness.Start([this] { result = ViewTextFile(rt); });
  EXPECT_NE(harness.Screen().find("[Select: ]"), std::string::npos);
  // The list is sorted, so one Down moves from a.txt to b.txt.
  Press({"Down", "Enter"});
  EXPECT_EQ(harness.Text(3, 3, 6), "from b");
  Press({"Esc"});
  EXPECT_TRUE(result);

  // A wildcard typed at the prompt also leads to the pick list. The first key sequence answers the
  // prompt, and the Esc queued after it cancels the list.
  harness.Type("*.txt").Key("Enter").Key("Esc");
  EXPECT_TRUE(harness.Run([&] { result = ViewTextFile(rt); }));
  EXPECT_FALSE(result) << "Esc in the pick list";
}

}  // namespace
}  // namespace hal::ui
