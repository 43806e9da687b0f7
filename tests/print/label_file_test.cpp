// The label file byte for byte: what a new file holds, what a save changes
// and leaves, and the files that are not label files.
#include "print/label_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/temp_cwd.h"

namespace hal {
namespace {

using testing::TempCwd;

std::string Line(std::string_view text) {
  std::string line(text);
  line.resize(kLabelLineWidth, ' ');
  return line;
}

// The image of a file as another tool may have left it: every byte set, so
// that what a save must not touch is seen.
std::string ForeignImage(int height, int width) {
  std::string image(kLabelFileSize, '#');
  image[0] = 2;
  image[kLabelFileSize - 1] = 2;
  const int dims[] = {height, width, 3, 2, 1, 2};
  for (int i = 0; i < 6; ++i) {
    image[61 + 2 * i] = static_cast<char>(dims[i]);
    image[62 + 2 * i] = 7;  // a high byte, never read
  }
  for (int k = 1; k <= 16; ++k) image.replace(13 + 60 * k, 60, Line("OLD" + std::to_string(k)));
  return image;
}

TEST(LabelFile, NewFileIsTheDefaultsWritten) {
  TempCwd cwd;
  int error = 0;
  ASSERT_EQ(CreateLabelFile("MAIL.lbl", LabelDefinition{}, &error), LabelFileResult::kOk);
  std::string want(1, '\x02');
  want += std::string(60, ' ');
  want += std::string("\x05\x00\x23\x00\x00\x00\x01\x00\x00\x00\x01\x00", 12);
  want += std::string(960, ' ');
  want += '\x02';
  EXPECT_EQ(TempCwd::ReadFile("MAIL.lbl"), want);
  // Creating again leaves the file as it is.
  TempCwd::WriteFile("MAIL.lbl", ForeignImage(3, 30));
  EXPECT_EQ(CreateLabelFile("MAIL.lbl", LabelDefinition{}, &error), LabelFileResult::kExists);
  EXPECT_EQ(TempCwd::ReadFile("MAIL.lbl"), ForeignImage(3, 30));
  EXPECT_EQ(CreateLabelFile("no/such/dir/X.lbl", LabelDefinition{}, &error), LabelFileResult::kFailed);
  EXPECT_NE(error, 0);
}

TEST(LabelFile, ReadTakesTheHeightsLinesAndClampsWhatIsTooLarge) {
  TempCwd cwd;
  int error = 0;
  const struct {
    int height, width;
    int want_height, want_width;
  } cases[] = {{3, 30, 3, 30}, {40, 99, 16, 60}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    TempCwd::WriteFile("a.lbl", ForeignImage(c.height, c.width));
    LabelDefinition def;
    ASSERT_EQ(ReadLabelFile("a.lbl", &def, &error), LabelFileResult::kOk);
    EXPECT_EQ(def.height, c.want_height);
    EXPECT_EQ(def.width, c.want_width);
    EXPECT_EQ(def.margin, 3);
    EXPECT_EQ(def.lines_between, 2);
    EXPECT_EQ(def.spaces_between, 1);
    EXPECT_EQ(def.across, 2);
    for (int k = 1; k <= 16; ++k) {
      EXPECT_EQ(def.lines[k - 1], k <= c.want_height ? Line("OLD" + std::to_string(k)) : Line("")) << k;
    }
  }
  // A file only read keeps its bytes and may be read-only.
  ::chmod("a.lbl", 0444);
  LabelDefinition def;
  EXPECT_EQ(ReadLabelFile("a.lbl", &def, &error), LabelFileResult::kOk);
}

TEST(LabelFile, FilesThatAreNotLabelFilesAreNotUsed) {
  TempCwd cwd;
  std::string truncated = ForeignImage(5, 35).substr(0, 1033);
  std::string bad_start = ForeignImage(5, 35);
  bad_start[0] = 3;
  std::string bad_end = ForeignImage(5, 35);
  bad_end[1033] = 0;
  int error = 0;
  for (const std::string& bytes : {truncated, bad_start, bad_end, std::string()}) {
    TempCwd::WriteFile("bad.lbl", bytes);
    LabelDefinition def;
    def.height = 9;
    EXPECT_EQ(ReadLabelFile("bad.lbl", &def, &error), LabelFileResult::kNotLabelFile);
    EXPECT_EQ(def.height, 9);  // unchanged
    EXPECT_EQ(SaveLabelFile("bad.lbl", LabelDefinition{}, &error), LabelFileResult::kNotLabelFile);
    EXPECT_EQ(TempCwd::ReadFile("bad.lbl"), bytes);
  }
  EXPECT_EQ(LabelFileMessage(LabelFileResult::kNotLabelFile, "bad.lbl", 0), "bad.lbl: Not a label file");
}

TEST(LabelFile, SaveRewritesOnlyTheLowBytesAndLinesUpToTheHeight) {
  TempCwd cwd;
  TempCwd::WriteFile("a.lbl", ForeignImage(6, 40));
  LabelDefinition def;
  def.height = 2;
  def.width = 32;
  def.margin = 4;
  def.lines_between = 0;
  def.spaces_between = 2;
  def.across = 3;
  def.lines[0] = Line("FIRST+' '+LAST");
  def.lines[1] = Line("BCITY");
  def.lines[2] = Line("NOT WRITTEN");
  int error = 0;
  ASSERT_EQ(SaveLabelFile("a.lbl", def, &error), LabelFileResult::kOk);
  std::string want = ForeignImage(6, 40);
  const int dims[] = {2, 32, 4, 0, 2, 3};
  for (int i = 0; i < 6; ++i) want[61 + 2 * i] = static_cast<char>(dims[i]);
  want.replace(73, 60, Line("FIRST+' '+LAST"));
  want.replace(133, 60, Line("BCITY"));
  EXPECT_EQ(TempCwd::ReadFile("a.lbl"), want);

  // A file that is gone, or cannot be written, says so.
  EXPECT_EQ(SaveLabelFile("gone.lbl", def, &error), LabelFileResult::kMissing);
  EXPECT_FALSE(TempCwd::Exists("gone.lbl"));
  if (::geteuid() != 0) {
    ::chmod("a.lbl", 0444);
    EXPECT_EQ(SaveLabelFile("a.lbl", def, &error), LabelFileResult::kFailed);
    EXPECT_EQ(LabelFileMessage(LabelFileResult::kFailed, "a.lbl", error), "a.lbl: Permission denied");
  }
}

}  // namespace
}  // namespace hal
