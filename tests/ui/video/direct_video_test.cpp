#include "ui/video/direct_video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "tests/support/frame_recorder.h"
#include "ui/helpers/current_colors.h"
#include "ui/video/delay_units.h"
#include "ui/video/exploding_box.h"
#include "ui/video/framed_box.h"
#include "ui/video/heap_preconditioner.h"
#include "ui/video/imploding_restore.h"

namespace hal::ui {
namespace {

constexpr uint8_t kSingle[] = {218, 196, 191, 179, 217, 196, 192, 179};  // frame characters 1-8
constexpr Cell kHash{'#', 0x70};

class DirectVideoTest : public ::testing::Test {
 protected:
  DirectVideoTest() {
    auto recorder = std::make_unique<FrameRecorder>();
    recorder_ = recorder.get();
    con.set_backend(std::move(recorder));
    // A recognisable background: every cell its own character, attribute 0x17.
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) screen.Put(r, c, static_cast<uint8_t>('a' + (r + c) % 26), 0x17);
    }
    background = screen.Save(0, 0, 24, 79);
  }

  Cell Before(int row, int col) const { return FrameCell(background, row, col); }
  // Delay units waited in all.
  long TotalUnits() const { return std::lround(recorder_->total_pause() / kDelayUnitSeconds); }

  Runtime rt;
  Console& con = rt.console();
  ScreenBuffer& screen = con.screen();
  FrameRecorder* recorder_ = nullptr;
  std::string background;
};

TEST_F(DirectVideoTest, WriteCellsWritesRowMajorAndStopsAtTheLastCell) {
  WriteCells(screen, 24, 75, "ABCDEFGH", 7);
  EXPECT_EQ(screen.RowText(24).substr(75), "ABCDE");
  for (int c = 75; c < 80; ++c) EXPECT_EQ(screen.at(24, c).attr, 7);
  EXPECT_EQ(screen.at(0, 0), Before(0, 0));  // nothing wrapped round to the top

  WriteCells(screen, 3, 77, "WXYZ", 0x1E);
  EXPECT_EQ(screen.RowText(3).substr(77), "WXY");
  EXPECT_EQ(screen.at(4, 0).ch, 'Z');
  EXPECT_EQ(screen.at(4, 0).attr, 0x1E);

  WriteCells(screen, 6, 0, "dark");  // no attribute: black on black
  EXPECT_EQ(screen.at(6, 0).attr, 0);
  WriteCells(screen, 7, 0, "\x01\x07\x0D", 0x170);  // control characters go in as they are; low byte only
  EXPECT_EQ(screen.at(7, 1).ch, 0x07);
  EXPECT_EQ(screen.at(7, 2).ch, 0x0D);
  EXPECT_EQ(screen.at(7, 0).attr, 0x70);

  const std::string before = screen.Save(0, 0, 24, 79);
  WriteCells(screen, 8, 8, "", 7);
  WriteCells(screen, 25, 0, "off", 7);
  EXPECT_EQ(FirstDifference(screen.Save(0, 0, 24, 79), before), "");
  EXPECT_EQ(con.Row(), 0);  // the cursor never moves
  EXPECT_EQ(con.Col(), 0);
}

TEST_F(DirectVideoTest, FillRectSetsAttributesAndOptionallyCharacters) {
  FillRect(screen, 5, 10, 5, 20, 112);
  for (int c = 9; c <= 21; ++c) {
    const bool inside = c >= 10 && c <= 20;
    EXPECT_EQ(screen.at(5, c).attr, inside ? 112 : 0x17) << c;
    EXPECT_EQ(screen.at(5, c).ch, Before(5, c).ch) << c;
  }
  FillRect(screen, 6, 10, 6, 20, 0x4F, "*x");
  EXPECT_EQ(screen.RowText(6).substr(10, 11), std::string(11, '*'));
  EXPECT_EQ(screen.at(6, 20).attr, 0x4F);
  FillRect(screen, 7, 0, 7, 0, 7, "");
  EXPECT_EQ(screen.at(7, 0).ch, 0);

  const std::string before = screen.Save(0, 0, 24, 79);
  FillRect(screen, 6, 20, 5, 10, 7);
  FillRect(screen, 5, 20, 6, 10, 7, "#");
  EXPECT_EQ(FirstDifference(screen.Save(0, 0, 24, 79), before), "");

  // Off-screen parts are skipped, the rest is drawn.
  FillRect(screen, 23, 78, 26, 82, 0x70);
  EXPECT_EQ(screen.at(24, 79).attr, 0x70);
  EXPECT_EQ(screen.at(23, 77).attr, 0x17);
}

TEST_F(DirectVideoTest, SetRectAttributeRangeChecks) {
  struct Case {
    int top, left, bottom, right;
    bool draws;
  };
  const Case cases[] = {
      {25, 0, 30, 10, false}, {0, 80, 5, 90, false},  {5, 0, 4, 10, false},
      {5, 10, 6, 9, false},   {24, 79, 24, 79, true}, {20, 70, 40, 100, true},
  };
  for (const Case& k : cases) {
    screen.Restore(0, 0, 24, 79, background);
    SetRectAttribute(screen, k.top, k.left, k.bottom, k.right, 8);
    EXPECT_EQ(screen.at(24, 79).attr == 8, k.draws && k.bottom >= 24 && k.right >= 79) << k.top << "," << k.left;
    if (k.draws) {
      EXPECT_EQ(screen.at(k.top, k.left).attr, 8);
      EXPECT_EQ(screen.at(k.top, k.left).ch, Before(k.top, k.left).ch);
    } else {
      EXPECT_EQ(FirstDifference(screen.Save(0, 0, 24, 79), background), "");
    }
  }
}

TEST_F(DirectVideoTest, DrawFramedBoxDrawsFrameFillAndShadow) {
  DrawFramedBox(screen, 5, 10, 10, 30, 31, 3, -1, "");
  EXPECT_EQ(screen.at(5, 10).ch, kSingle[0]);
  EXPECT_EQ(screen.at(5, 20).ch, kSingle[5]);
  EXPECT_EQ(screen.at(5, 30).ch, kSingle[2]);
  EXPECT_EQ(screen.at(7, 30).ch, kSingle[3]);
  EXPECT_EQ(screen.at(10, 30).ch, kSingle[4]);
  EXPECT_EQ(screen.at(10, 20).ch, kSingle[5]);
  EXPECT_EQ(screen.at(10, 10).ch, kSingle[6]);
  EXPECT_EQ(screen.at(7, 10).ch, kSingle[3]);  // left edge too uses character 4
  EXPECT_EQ(screen.RowText(8).substr(11, 19), std::string(19, ' '));
  for (int r = 5; r <= 10; ++r) {
    for (int c = 10; c <= 30; ++c) EXPECT_EQ(screen.at(r, c).attr, 31);
  }
  // Shadow in attribute 7 over column 31 rows 6-11 and row 11 columns 11-31.
  for (int r = 4; r <= 12; ++r) {
    for (int c = 9; c <= 32; ++c) {
      const bool in_box = r >= 5 && r <= 10 && c >= 10 && c <= 30;
      if (in_box) continue;
      const bool shadow = (c == 31 && r >= 6 && r <= 11) || (r == 11 && c >= 11 && c <= 31);
      EXPECT_EQ(screen.at(r, c).attr, shadow ? 7 : 0x17) << r << "," << c;
      EXPECT_EQ(screen.at(r, c).ch, Before(r, c).ch);
    }
  }
}

TEST_F(DirectVideoTest, DrawFramedBoxShadowFallsTowardTheNamedCorner) {
  const int top = 8, left = 20, bottom = 12, right = 40;
  for (int position : {0, 1, 3, 7, 9, 5, -3}) {
    screen.Restore(0, 0, 24, 79, background);
    DrawFramedBox(screen, top, left, bottom, right, 0x70, position, 8, "");
    const int dr = position == 1 || position == 3 ? 1 : position == 7 || position == 9 ? -1 : 0;
    const int dc = position == 3 || position == 9 ? 1 : position == 1 || position == 7 ? -1 : 0;
    for (int r = top - 2; r <= bottom + 2; ++r) {
      for (int c = left - 2; c <= right + 2; ++c) {
        const bool in_box = r >= top && r <= bottom && c >= left && c <= right;
        if (in_box) continue;
        const bool moved = (dr != 0) && r >= top + dr && r <= bottom + dr && c >= left + dc && c <= right + dc;
        EXPECT_EQ(screen.at(r, c).attr, moved ? 8 : 0x17) << "position " << position << " at " << r << "," << c;
      }
    }
  }
}

TEST_F(DirectVideoTest, DrawFramedBoxFrameVariantsAndDegenerateBoxes) {
  // Both horizontal edges take the sixth character; no ninth means fill 0.
  DrawFramedBox(screen, 2, 2, 5, 8, 7, 0, 0, "12345678");
  EXPECT_EQ(screen.RowText(2).substr(2, 7), "1666663");
  EXPECT_EQ(screen.RowText(3).substr(2, 7), std::string("4\0\0\0\0\0"
                                                        "4",
                                                        7));
  EXPECT_EQ(screen.RowText(5).substr(2, 7), "7666665");
  // A one-row box ends with the bottom-row characters, a one-column box with
  // the right-hand corners.
  DrawFramedBox(screen, 10, 10, 10, 14, 7, 0, 0, "123456789");
  EXPECT_EQ(screen.RowText(10).substr(10, 5), "76665");
  DrawFramedBox(screen, 12, 10, 15, 10, 7, 0, 0, "123456789");
  EXPECT_EQ(screen.at(12, 10).ch, '3');
  EXPECT_EQ(screen.at(13, 10).ch, '4');
  EXPECT_EQ(screen.at(15, 10).ch, '5');
  // A box at the corner of the screen with its shadow falling off it.
  DrawFramedBox(screen, 0, 0, 3, 5, 7, 7, 8, "");
  DrawFramedBox(screen, 22, 75, 24, 79, 7, 3, 8, "");
  EXPECT_EQ(screen.at(0, 0).ch, kSingle[0]);
  EXPECT_EQ(screen.at(24, 79).ch, kSingle[4]);
  // Far off the screen: nothing is written.
  const std::string before = screen.Save(0, 0, 24, 79);
  DrawFramedBox(screen, -30000, -30000, -20000, 30000, 7, 1, 8, "");
  EXPECT_EQ(FirstDifference(screen.Save(0, 0, 24, 79), before), "");
}

TEST_F(DirectVideoTest, DrawExplodingBoxBringsItsCornersOntoTheScreen) {
  DrawExplodingBox(con, 30, 90, 10, 5, 0x1F, 0, 0, "", 0);  // top 0, left 0, bottom 10, right 79
  EXPECT_EQ(screen.at(0, 0).ch, kSingle[0]);
  EXPECT_EQ(screen.at(0, 79).ch, kSingle[2]);
  EXPECT_EQ(screen.at(10, 79).ch, kSingle[4]);
  EXPECT_EQ(screen.at(10, 0).ch, kSingle[6]);
  EXPECT_EQ(screen.at(11, 0), Before(11, 0));
  DrawExplodingBox(con, 20, 10, 2, 90, 0x1F, 0, 0, "", 0);  // bottom above top: 24; right 79
  EXPECT_EQ(screen.at(24, 79).ch, kSingle[4]);
  EXPECT_EQ(screen.at(20, 10).ch, kSingle[0]);
  EXPECT_TRUE(recorder_->pauses().empty());  // speed 0: no pauses
}

TEST_F(DirectVideoTest, DrawExplodingBoxEndsAsTheFilledFramedBoxWithItsShadow) {
  // The same box drawn at once: with a frame whose second and eighth
  // characters match the sixth and fourth, both draw identical screens.
  struct Case {
    int top, left, bottom, right, shadow;
  };
  const Case cases[] = {
      {5, 10, 9, 40, 1}, {3, 3, 3, 60, 3},    // one row high
      {3, 3, 4, 60, 9},  {2, 30, 20, 30, 7},  // two rows high; one column wide
      {0, 0, 24, 79, 1}, {10, 40, 12, 41, 3}, {7, 7, 7, 7, 1},
  };
  for (const Case& k : cases) {
    screen.Restore(0, 0, 24, 79, background);
    DrawFramedBox(screen, k.top, k.left, k.bottom, k.right, 0x4F, k.shadow, 8, "");
    const std::string at_once = screen.Save(0, 0, 24, 79);
    screen.Restore(0, 0, 24, 79, background);
    DrawExplodingBox(con, k.top, k.left, k.bottom, k.right, 0x4F, k.shadow, 8, "", 50);
    EXPECT_EQ(FirstDifference(screen.Save(0, 0, 24, 79), at_once), "")
        << k.top << "," << k.left << "," << k.bottom << "," << k.right;
  }
  // XBXX's top and left edges use the second and eighth characters.
  DrawExplodingBox(con, 5, 10, 9, 20, 7, 0, 0, "12345678.", 0);
  EXPECT_EQ(screen.RowText(5).substr(10, 11), "12222222223");
  EXPECT_EQ(screen.RowText(7).substr(10, 11), "8.........4");
  EXPECT_EQ(screen.RowText(9).substr(10, 11), "76666666665");
}

TEST_F(DirectVideoTest, DrawExplodingBoxGrowsFromTheCentreWithPausesBetweenSteps) {
  DrawExplodingBox(con, 5, 10, 15, 50, 0x2E, 0, 0, "", 50);
  // Each step is shown, then paused for ten units (speed 50).
  const std::vector<std::string>& frames = recorder_->frames();
  ASSERT_GT(frames.size(), 1u);
  EXPECT_EQ(TotalUnits(), static_cast<long>(frames.size()) * 10);
  // Each frame shown is a growing rectangle of fill around the centre, never
  // the whole box before the last step.
  const auto painted = [&](const std::string& frame) {
    int cells = 0;
    for (int r = 5; r <= 15; ++r) {
      for (int c = 10; c <= 50; ++c) cells += FrameCell(frame, r, c).attr == 0x2E;
    }
    return cells;
  };
  EXPECT_EQ(FrameCell(frames.front(), 10, 30).attr, 0x2E);  // the centre
  EXPECT_EQ(FrameCell(frames.front(), 5, 10), Before(5, 10));
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_GT(painted(frames[i]), painted(frames[i - 1]));
  EXPECT_LT(painted(frames.back()), 11 * 41);
  const size_t steps = frames.size();

  // Speeds round up to whole units per five; negative speeds make no pause.
  for (auto [speed, per_step] : std::vector<std::pair<int, long>>{{7, 2}, {1, 1}, {-5, 0}}) {
    auto recorder = std::make_unique<FrameRecorder>();
    FrameRecorder* r = recorder.get();
    con.set_backend(std::move(recorder));
    screen.Restore(0, 0, 24, 79, background);
    DrawExplodingBox(con, 5, 10, 15, 50, 0x2E, 0, 0, "", speed);
    EXPECT_EQ(std::lround(r->total_pause() / kDelayUnitSeconds), static_cast<long>(steps) * per_step) << speed;
    EXPECT_EQ(r->frames().size(), per_step == 0 ? 0u : steps) << speed;
  }
}

TEST_F(DirectVideoTest, ExplodingTheWholeScreenStaysWellUnderATenthOfASecond) {
  DrawExplodingBox(con, 0, 0, 24, 79, 0x1F, 1, 8, "", 50);
  EXPECT_GT(recorder_->total_pause(), 0);
  EXPECT_LT(recorder_->total_pause(), 0.05);
}

TEST_F(DirectVideoTest, RestoreImplodingRestoresFromTheEdgesInward) {
  const std::string image = screen.Save(4, 10, 8, 20);
  screen.Fill(0, 0, 24, 79, '#', 0x70);
  RestoreImploding(con, 4, 10, 8, 20, image, 2);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const bool inside = r >= 4 && r <= 8 && c >= 10 && c <= 20;
      EXPECT_EQ(screen.at(r, c), (inside ? Before(r, c) : kHash)) << r << "," << c;
    }
  }
  const std::vector<std::string>& frames = recorder_->frames();
  ASSERT_FALSE(frames.empty());
  // First the top row, left to right.
  EXPECT_EQ(FrameCell(frames[0], 4, 10), Before(4, 10));
  EXPECT_EQ(FrameCell(frames[0], 4, 11).ch, '#');
  // After the top row, the bottom row comes next, not the second row.
  EXPECT_EQ(FrameCell(frames[11], 8, 10), Before(8, 10));
  EXPECT_EQ(FrameCell(frames[11], 5, 15).ch, '#');
  // Every cell restored is shown. Row passes pause the speed after each of
  // their 55 cells, the column passes (left and right columns of three
  // cycles, 5 cells each) half of it.
  EXPECT_EQ(frames.size(), 55u + 30u);
  EXPECT_EQ(TotalUnits(), 55 * 2 + 30 * 1);
}

TEST_F(DirectVideoTest, RestoreImplodingNarrowerThanTallStaysInsideItsColumns) {
  const std::string image = screen.Save(2, 30, 9, 31);  // 2 wide, 8 high
  screen.Fill(0, 0, 24, 79, '#', 0x70);
  RestoreImploding(con, 2, 30, 9, 31, image, 4);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const bool inside = r >= 2 && r <= 9 && c >= 30 && c <= 31;
      EXPECT_EQ(screen.at(r, c), (inside ? Before(r, c) : kHash)) << r << "," << c;
    }
  }
  // 16 row-pass cells at 4 units; the columns 30 and 31 are each restored
  // twice (from the left and from the right) over 8 rows, at 2 units.
  EXPECT_EQ(recorder_->frames().size(), 48u);
  EXPECT_EQ(TotalUnits(), 16 * 4 + 32 * 2);
}

TEST_F(DirectVideoTest, RestoreImplodingWithAShortImageOrOffScreenRectangle) {
  screen.Fill(0, 0, 24, 79, '#', 0x70);
  RestoreImploding(con, 0, 0, 1, 3,
                   std::string("a\x07"
                               "b\x07",
                               4),
                   0);
  EXPECT_EQ(screen.RowText(0).substr(0, 4), "ab##");
  EXPECT_EQ(screen.at(1, 0).ch, '#');
  // A rectangle reaching off the screen takes the image SAVESCREEN made of it.
  screen.Restore(0, 0, 24, 79, background);
  const std::string image = screen.Save(22, 75, 30, 90);
  screen.Fill(0, 0, 24, 79, '#', 0x70);
  RestoreImploding(con, 22, 75, 30, 90, image, 0);
  EXPECT_EQ(screen.at(24, 79), Before(24, 79));
  EXPECT_EQ(screen.at(22, 75), Before(22, 75));
  EXPECT_EQ(screen.at(21, 75).ch, '#');
  EXPECT_TRUE(recorder_->pauses().empty());
  RestoreImploding(con, 10, 10, 5, 5, image, 5);  // inverted: nothing
}

TEST_F(DirectVideoTest, CursorShapeHidesAndRestores) {
  const int start = CursorStartLine(screen);
  const int end = CursorEndLine(screen);
  SetCursorLines(screen, 32, 0);
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_EQ(CursorStartLine(screen), 32);
  SetCursorLines(screen, start, end);
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(CursorStartLine(screen), start);
  EXPECT_EQ(CursorEndLine(screen), end);
  SetCursorLines(screen, 0x100 + 1, 0x200 + 7);  // low bytes
  EXPECT_EQ(CursorStartLine(screen), 1);
  EXPECT_EQ(CursorEndLine(screen), 7);
}

TEST_F(DirectVideoTest, ExtremeCoordinatesNeverFail) {
  // Whatever numbers arrive, each primitive either draws its on-screen part
  // or nothing; none of them fails.
  const int extremes[] = {INT_MIN, -32769, -32768, -1, 0, 24, 25, 79, 80, 32767, 65536 + 5, INT_MAX};
  for (int a : extremes) {
    for (int b : extremes) {
      WriteCells(screen, a, b, "xy", 7);
      FillRect(screen, a, a, b, b, 7, "*");
      SetRectAttribute(screen, a, b, b, a, 8);
      DrawFramedBox(screen, a, b, b, a, 7, 3, 8, "");
      DrawFramedBox(screen, b, a, a, b, 7, 7, 8, "123");
      DrawExplodingBox(con, a, b, b, a, 7, 9, 8, "", 0);
      RestoreImploding(con, a, a, b, b, background, 0);
    }
  }
  // 65,541 is taken as 5.
  screen.Restore(0, 0, 24, 79, background);
  WriteCells(screen, 65536 + 5, 65536 + 3, "Q", 7);
  EXPECT_EQ(screen.at(5, 3).ch, 'Q');
}

TEST(HeapPreconditionerTest, ElevenActiveCallsThenZero) {
  HeapPreconditioner heap;
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(heap.Precondition(), 20) << i;
  EXPECT_EQ(heap.Precondition(), 0);
  EXPECT_EQ(heap.Precondition(), 0);
  EXPECT_EQ(heap.calls(), 13);
}

TEST(HeapPreconditionerTest, HalvesTheBlockSizeAfterEachRefusal) {
  std::vector<size_t> tried;
  HeapPreconditioner refusing([&](size_t size, int) {
    tried.push_back(size);
    return false;
  });
  EXPECT_EQ(refusing.Precondition(), 0);
  EXPECT_EQ(tried, (std::vector<size_t>{65435, 32717, 16358, 8179, 4089, 2044}));

  // A heap of 200,000 bytes: three big blocks, then only a 2,044-byte one fits.
  size_t used = 0;
  HeapPreconditioner limited([&](size_t size, int held) {
    if (held == 0) used = 0;
    if (used + size > 200000) return false;
    used += size;
    return true;
  });
  EXPECT_EQ(limited.Precondition(), 4);
  EXPECT_EQ(limited.Precondition(), 4);  // everything was let go in between
}

TEST(CurrentColorsTest, CurrentStandardAndEnhancedAttributesReadTheColourSetting) {
  Runtime rt;
  rt.console().SetColor("W+/R,N/W");
  EXPECT_EQ(CurrentStandardAttribute(rt.console()), 79);
  EXPECT_EQ(CurrentEnhancedAttribute(rt.console()), 112);
  rt.console().SetColor("*GR+/B,BG/N");
  EXPECT_EQ(CurrentStandardAttribute(rt.console()), 128 + 30);
  EXPECT_EQ(CurrentEnhancedAttribute(rt.console()), 3);

  RegisterColorFunctions(rt.functions());
  const FunctionInfo* standard = rt.functions().Find("standard");
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(standard->kind, FunctionKind::kProgram);
  std::vector<Value> none;
  EXPECT_EQ(standard->fn(rt, none).number(), 158);
  EXPECT_EQ(rt.functions().Find("ENHANCED")->fn(rt, none).number(), 3);
}

}  // namespace
}  // namespace hal::ui
