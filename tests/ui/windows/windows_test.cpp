/*
 * Checks pop-up windows, shadow boxes, expanding boxes, centred text and wait notices cell by cell
 * on a 25 by 80 screen. The opening functions return a string handle holding the covered region,
 * and the matching close function needs that string to put the region back. Most tests therefore
 * open, inspect, close and compare the whole screen with the background the fixture saved. Where
 * animation matters, a frame recorder replaces the console's backend and collects the frames shown
 * and the pauses made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/output/printer.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "tests/support/frame_recorder.h"
#include "tests/support/screen_harness.h"
#include "tests/support/temp_cwd.h"
#include "ui/helpers/toolkit_color.h"
#include "ui/video/delay_units.h"
#include "ui/windows/box_style.h"
#include "ui/windows/center.h"
#include "ui/windows/please_wait.h"
#include "ui/windows/popup_window.h"
#include "ui/windows/shadow_box.h"
#include "ui/windows/wait_notice.h"

namespace hal::ui {
namespace {

// The toolkit's colour variables as start-up sets them on a colour display.
void DefineToolkitColours(Runtime& rt, bool explode) {
  rt.memvars().Assign(kPopupColor, Value::Chars("W+/R,N/W,,,BG+/N"));
  // Eight frame characters run clockwise from the upper left corner; the ninth, a blank, fills the
  // inside.
  rt.memvars().Assign(kFrameCharacters, Value::Chars("\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 "));
  rt.memvars().Assign(kShadowAttribute, Value::Number(7));
  // Position 1 drops the shadow to the lower left, which widens the saved region by one column on
  // the left and one row below.
  rt.memvars().Assign(kShadowPosition, Value::Number(1));
  rt.memvars().Assign(kExplodingWindows, Value::Logical(explode));
}

class WindowsTest : public ::testing::Test {
 protected:
  WindowsTest() {
    for (int r = 0; r < 25; ++r) {
      // Stepping by 7 for each row and 1 for each column makes neighbouring cells differ, so a
      // region restored one row or column off shows up: (0,0) is 'a', (0,1) is 'b' and (1,0) is
      // 'h'.
      for (int c = 0; c < 80; ++c) con.screen().Put(r, c, static_cast<uint8_t>('a' + (r * 7 + c) % 26), 0x1E);
    }
    // The high attribute bit has to survive saving and restoring as well.
    con.screen().PutAttribute(10, 10, 0x8F);  // a blinking cell among them
    // Taken after all painting, since the tests treat this image as the untouched screen.
    background = Whole();
    // GR+/B is attribute 0x1E, the same as the background, so text in the current colour changes
    // characters but not attributes.
    con.SetColor("GR+/B,N/BG");
  }

  // Two bytes for each cell, character then attribute, row by row: 4,000 bytes in all.
  std::string Whole() { return con.screen().Save(0, 0, 24, 79); }
  Cell At(int row, int col) { return con.screen().at(row, col); }
  Cell Before(int row, int col) const { return FrameCell(background, row, col); }

  // The harness and the console reference below both refer to this runtime, so it has to be
  // constructed before them.
  Runtime rt;
  ScreenHarness harness{rt};
  Console& con = rt.console();
  std::string background;
};

TEST_F(WindowsTest, OpenPopupHandleColourAndShadow) {
  DefineToolkitColours(rt, false);
  // An empty string reads the current colour setting without changing it; the tests rely on this
  // throughout.
  const std::string before_color = con.SetColor("");
  const std::string handle = OpenPopup(rt, 5, 10, 9, 40, "W+/R");
  ASSERT_GE(handle.size(), 38u);
  // The handle opens with the caller's colour, padded to 30 characters so that the coordinates
  // after it sit at a fixed place.
  EXPECT_EQ(handle.substr(0, 30), before_color + std::string(30 - before_color.size(), ' '));
  // Four numbers of two characters each: top 5, left 9, bottom 10, right 40. The box itself is
  // 5,10 to 9,40; the shadow accounts for the extra column and row.
  EXPECT_EQ(handle.substr(30, 8), " 5 91040");
  // Rows 5-10, columns 9-40: 6 x 32 cells saved.
  EXPECT_EQ(handle.size(), 38u + 6 * 32 * 2);
  EXPECT_EQ(handle.substr(38, 2), background.substr((5 * 80 + 9) * 2, 2));
  EXPECT_EQ(con.SetColor("").substr(0, 5), "W+/R,");

  // W+/R is 4 * 16 + 15 = 79.
  EXPECT_EQ(At(5, 10), (Cell{0xDA, 79}));
  EXPECT_EQ(At(9, 40), (Cell{0xD9, 79}));
  EXPECT_EQ(At(7, 25), (Cell{' ', 79}));
  // The shadow falls to the lower left in attribute 7, characters kept.
  EXPECT_EQ(At(6, 9), (Cell{Before(6, 9).ch, 7}));
  EXPECT_EQ(At(10, 39), (Cell{Before(10, 39).ch, 7}));
  // The shadow is the box moved one row down and one column left, so these two corners of the
  // saved region stay uncovered.
  EXPECT_EQ(At(5, 9), Before(5, 9));
  EXPECT_EQ(At(10, 40), Before(10, 40));

  con.Say(7, 12, "typed into the window");
  ClosePopup(rt, handle);
  EXPECT_EQ(FirstDifference(Whole(), background), "");
  EXPECT_EQ(con.SetColor(""), before_color);
}

TEST_F(WindowsTest, OpenPopupSavedRegionFollowsTheShadow) {
  DefineToolkitColours(rt, false);
  struct Case {
    int top, left, bottom, right, position;
    const char* region;  // handle positions 31-38
  };
  // The region grows toward the shadow and is held at the screen edge. Position 7 turns 5,10 into
  // 4,9, while a box at column 0 with position 1 keeps left 0 and gains just the row below.
  const Case cases[] = {
      {5, 10, 9, 40, 0, " 510 940"},   {5, 10, 9, 40, 3, " 5101041"}, {5, 10, 9, 40, 7, " 4 9 940"},
      {5, 10, 9, 40, 9, " 410 941"},   {3, 0, 6, 20, 1, " 3 0 720"},  {0, 0, 24, 79, 7, " 0 02479"},
      {20, 60, 24, 79, 3, "20602479"}, {5, 10, 9, 40, 5, " 510 940"},  // any other position: none
  };
  for (const Case& k : cases) {
    con.screen().Restore(0, 0, 24, 79, background);
    const std::string handle = OpenPopup(rt, k.top, k.left, k.bottom, k.right, "W+/R", k.position);
    EXPECT_EQ(handle.substr(30, 8), k.region) << k.position;
    ClosePopup(rt, handle);
    EXPECT_EQ(FirstDifference(Whole(), background), "") << k.position;
  }
}

TEST_F(WindowsTest, OpenPopupWithoutToolkitVariables) {
  // Before start-up has defined them: current colour, no shadow, single line
  // frame, drawn at once.
  auto recorder = std::make_unique<FrameRecorder>();
  // The pointer must be taken before the move; afterwards the console owns the recorder and the
  // local unique_ptr is empty.
  FrameRecorder* shown = recorder.get();
  con.set_backend(std::move(recorder));
  const std::string handle = OpenPopup(rt, 5, 10, 9, 40);
  EXPECT_EQ(handle.substr(30, 8), " 510 940");
  EXPECT_EQ(At(5, 10), (Cell{0xDA, 0x1E}));
  EXPECT_EQ(At(6, 9), Before(6, 9));
  EXPECT_TRUE(shown->pauses().empty());
  ClosePopup(rt, handle);
  EXPECT_EQ(FirstDifference(Whole(), background), "");
}

TEST_F(WindowsTest, ExplodingMakeBoxEndsAsTheBoxDrawnAtOnceAndImplodesShut) {
  DefineToolkitColours(rt, false);
  // Drawn at once, this window is the reference for both the final screen and the handle of the
  // exploding one.
  const std::string plain = OpenPopup(rt, 4, 20, 14, 60, "W+/R");
  const std::string at_once = Whole();
  ClosePopup(rt, plain);

  rt.memvars().Assign(kExplodingWindows, Value::Logical(true));
  auto recorder = std::make_unique<FrameRecorder>();
  FrameRecorder* shown = recorder.get();
  con.set_backend(std::move(recorder));
  const std::string handle = OpenPopup(rt, 4, 20, 14, 60, "W+/R");
  EXPECT_EQ(FirstDifference(Whole(), at_once), "");
  // Frames from this index on belong to the closing animation.
  const size_t explosion_frames = shown->frames().size();
  EXPECT_GT(explosion_frames, 3u);
  // Animation must not leak into the handle: the colour, region and covered cells are the same as
  // for the plain window.
  EXPECT_EQ(handle, plain);

  ClosePopup(rt, handle);
  EXPECT_EQ(FirstDifference(Whole(), background), "");
  // The implosion showed itself cell by cell: the top row first.
  ASSERT_GT(shown->frames().size(), explosion_frames + 1);
  const std::string& first = shown->frames()[explosion_frames];
  // The saved region starts at column 19 because of the shadow, so the first cell put back is
  // (4,19) and the window still stands at column 20.
  EXPECT_EQ(FrameCell(first, 4, 19), Before(4, 19));
  EXPECT_EQ(FrameCell(first, 4, 20).attr, 79);
}

TEST_F(WindowsTest, NestedWindowsCloseInReverseOrder) {
  DefineToolkitColours(rt, false);
  const std::string color0 = con.SetColor("");
  const std::string outer = OpenPopup(rt, 3, 5, 15, 60, "W+/R");
  const std::string color1 = con.SetColor("");
  // This window overlaps the outer one, so its handle contains part of that window and its colour.
  // Closing in the other order would bring those cells back onto the screen.
  const std::string inner = OpenPopup(rt, 8, 30, 20, 75, "N/W");
  ClosePopup(rt, inner);
  EXPECT_EQ(con.SetColor(""), color1);
  ClosePopup(rt, outer);
  EXPECT_EQ(con.SetColor(""), color0);
  EXPECT_EQ(FirstDifference(Whole(), background), "");
}

TEST_F(WindowsTest, ClosePopupImageFormsLeaveTheColour) {
  const std::string part = con.screen().Save(2, 3, 6, 30);
  const std::string full = Whole();
  con.SetColor("W+/R");
  const std::string color = con.SetColor("");
  con.screen().Fill(0, 0, 24, 79, '#', 0x70);
  // With coordinates given, the text is a bare screen image without the 38-character header, so
  // there is no colour in it to restore.
  ClosePopup(rt, part, 2, 3, 6, 30);
  EXPECT_EQ(At(2, 3), Before(2, 3));
  EXPECT_EQ(At(6, 30), Before(6, 30));
  EXPECT_EQ(At(7, 3).ch, '#');
  ClosePopupFullScreen(rt, full);
  EXPECT_EQ(FirstDifference(Whole(), background), "");
  EXPECT_EQ(con.SetColor(""), color);

  // Texts that are not handles restore nothing and do not fail.
  ClosePopup(rt, "");
  // One character short of the colour and coordinates a handle begins with.
  ClosePopup(rt, std::string(37, 'x'));
  // Long enough for a header, but the coordinates are not numbers.
  ClosePopup(rt, std::string(30, ' ') + "xxyyzzww");
  // Shorter than the four coordinate bytes that begin a shadow box handle.
  CloseShadowBox(rt, "ab");
  EXPECT_EQ(FirstDifference(Whole(), background), "");
}

TEST_F(WindowsTest, BoxStyleStringStyles) {
  // Thirteen characters: eight for the frame clockwise from the upper left, the fill, two that
  // enclose a title in the border and two that join a separator bar to the sides.
  EXPECT_EQ(BoxStyleString(1), "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA \xB9\xCC\xCC\xB9");
  EXPECT_EQ(BoxStyleString(2), "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 \xB4\xC3\xC3\xB4");
  EXPECT_EQ(BoxStyleString(3), "\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3 \xB9\xCC\xC6\xB5");
  EXPECT_EQ(BoxStyleString(4), "\xD6\xC4\xB7\xBA\xBD\xC4\xD3\xBA \xB4\xC3\xC7\xB6");
  EXPECT_EQ(BoxStyleString(5), "\xDB\xDF\xDB\xDB\xDB\xDC\xDB\xDB \xDB\xDB\xDB\xDB");
  // An unknown style still yields thirteen characters, all blank, so the positions within the
  // string stay valid.
  for (int other : {0, 6, -1, 99}) EXPECT_EQ(BoxStyleString(other), std::string(13, ' ')) << other;
}

TEST_F(WindowsTest, OpenShadowBoxWithTitleInTheBorder) {
  con.SetColor("W/R");
  const std::string handle = OpenShadowBox(rt, 19, 20, 22, 60, 3, "ERROR");
  // The box is 41 wide, so its centre is 20 + 20.5 = 40.5. Half the title, 2, is taken off and cut
  // to column 38; the enclosing character and a blank come before it, from column 36.
  EXPECT_EQ(harness.Bytes(19).substr(36, 9), "\xB9 ERROR \xCC");
  EXPECT_EQ(At(19, 36).attr, 0x47);
  EXPECT_EQ(At(19, 20), (Cell{0xD5, 0x47}));
  EXPECT_EQ(At(22, 60), (Cell{0xBE, 0x47}));
  EXPECT_EQ(At(20, 40), (Cell{' ', 0x47}));
  for (int r = 18; r <= 24; ++r) {
    for (int c = 18; c <= 64; ++c) {
      if (r >= 19 && r <= 22 && c >= 20 && c <= 60) continue;
      // This shadow is two columns wide and one row high: columns 61 and 62 beside rows 20 to 23,
      // and row 23 from column 22.
      const bool shadow = (r >= 20 && r <= 23 && (c == 61 || c == 62)) || (r == 23 && c >= 22 && c <= 62);
      EXPECT_EQ(At(r, c), (shadow ? Cell{Before(r, c).ch, 8} : Before(r, c))) << r << "," << c;
    }
  }
  // Unlike the pop-up handle, this one starts with four binary bytes. They give the region
  // including the shadow, so bottom is 22 + 1 and right is 60 + 2.
  EXPECT_EQ(static_cast<uint8_t>(handle[0]), 19);
  EXPECT_EQ(static_cast<uint8_t>(handle[1]), 20);
  EXPECT_EQ(static_cast<uint8_t>(handle[2]), 23);
  EXPECT_EQ(static_cast<uint8_t>(handle[3]), 62);
  // Rows 19 to 23 by columns 20 to 62, two bytes a cell, after the four coordinates.
  EXPECT_EQ(handle.size(), 4u + 5 * 43 * 2);
  CloseShadowBox(rt, handle);
  EXPECT_EQ(FirstDifference(Whole(), background), "");
  EXPECT_EQ(con.SetColor("").substr(0, 4), "W/R,");
}

TEST_F(WindowsTest, OpenShadowBoxAtTheScreenEdgesSavesTheLargerRegionWithoutShadow) {
  struct Case {
    int top, left, bottom, right;
  };
  // The shadow would need row 25, column 80 and column 81 in turn. If any part of it misses the
  // screen, none of it is drawn, yet the handle still records the enlarged region.
  for (const Case& k : {Case{20, 10, 24, 40}, Case{5, 50, 10, 78}, Case{5, 50, 10, 79}}) {
    con.screen().Restore(0, 0, 24, 79, background);
    const std::string handle = OpenShadowBox(rt, k.top, k.left, k.bottom, k.right, 1);
    EXPECT_EQ(static_cast<uint8_t>(handle[2]), k.bottom + 1);
    EXPECT_EQ(static_cast<uint8_t>(handle[3]), k.right + 2);
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) EXPECT_NE(At(r, c).attr, 8) << r << "," << c;
    }
    EXPECT_EQ(At(k.top, k.left).ch, 0xC9);
    CloseShadowBox(rt, handle);
    EXPECT_EQ(FirstDifference(Whole(), background), "") << k.bottom << "," << k.right;
  }
  // The box service draws nothing that reaches past the screen.
  const std::string handle = OpenShadowBox(rt, 20, 70, 23, 80, 1);
  // Column 80 is one past the last, so even the part of the box that would fit is left out.
  EXPECT_EQ(At(20, 70), Before(20, 70));
  CloseShadowBox(rt, handle);
}

TEST_F(WindowsTest, TitleWithASeparatorBar) {
  con.SetColor("W+/B");
  const std::string handle = OpenShadowBox(rt, 5, 10, 12, 50, 1, "Title", true);
  // Centre 10 + 41 / 2 = 30.5; the title starts at column 30.5 - 2.
  EXPECT_EQ(harness.Text(6, 28, 5), "Title");
  // With a bar the title moves inside to row 6, and row 7 becomes a joining piece, 39 line
  // characters and another joining piece, 41 in all.
  EXPECT_EQ(harness.Bytes(7).substr(10, 41), std::string("\xCC").append(39, '\xCD').append("\xB9"));
  EXPECT_EQ(harness.Bytes(5).substr(10, 3), "\xC9\xCD\xCD");  // nothing in the border
  CloseShadowBox(rt, handle);
  EXPECT_EQ(FirstDifference(Whole(), background), "");
}

TEST_F(WindowsTest, OpenExpandingBoxOpensFromTheCentreOnAColourDisplay) {
  auto recorder = std::make_unique<FrameRecorder>();
  FrameRecorder* shown = recorder.get();
  con.set_backend(std::move(recorder));
  con.SetColor("W+/G");
  // Height 5, width 21: the first step draws the middle row only.
  const std::string handle = OpenExpandingBox(
      rt, 5, 10, 9, 30, 2, 3, ExpandingBoxOptions{.fill = "\xB0", .shadow = true, .title = "Hi", .bar = false});
  // max(5 / 2, 21 / 2) steps, each shown and followed by 3 delay units.
  ASSERT_EQ(shown->frames().size(), 10u);
  EXPECT_EQ(std::lround(shown->total_pause() / kDelayUnitSeconds), 30);
  const std::string& first = shown->frames().front();
  // Halfway between rows 5 and 9 and columns 10 and 30 lies (7,20). The row above and the left
  // edge are not reached until later steps.
  EXPECT_EQ(FrameCell(first, 7, 20).attr, 0x2F);
  EXPECT_EQ(FrameCell(first, 6, 20), Before(6, 20));
  EXPECT_EQ(FrameCell(first, 7, 10), Before(7, 10));
  // Final box: fill character, shadow, title in the border.
  EXPECT_EQ(At(7, 20).ch, 0xB0);
  EXPECT_EQ(At(10, 31).attr, 8);
  EXPECT_EQ(harness.Bytes(5).substr(17, 6), "\xB4 Hi \xC3");  // column 10 + 21 / 2 - 1 - 2
  EXPECT_EQ(static_cast<uint8_t>(handle[2]), 10);
  EXPECT_EQ(static_cast<uint8_t>(handle[3]), 32);
  CloseShadowBox(rt, handle);
  EXPECT_EQ(FirstDifference(Whole(), background), "");
}

TEST_F(WindowsTest, OpenExpandingBoxOfEvenHeightStartsWithAnEmptyStep) {
  auto recorder = std::make_unique<FrameRecorder>();
  FrameRecorder* shown = recorder.get();
  con.set_backend(std::move(recorder));
  // Rows 5 to 8 have no single middle row, so the first step has nothing to draw but is still
  // shown.
  const std::string handle = OpenExpandingBox(rt, 5, 10, 8, 13, 1, 2);
  ASSERT_FALSE(shown->frames().empty());
  EXPECT_EQ(FirstDifference(shown->frames().front(), background), "");
  EXPECT_EQ(At(5, 10).ch, 0xC9);
  // No shadow asked: the handle keeps only the box.
  EXPECT_EQ(static_cast<uint8_t>(handle[2]), 8);
  EXPECT_EQ(static_cast<uint8_t>(handle[3]), 13);
  CloseShadowBox(rt, handle);
  EXPECT_EQ(FirstDifference(Whole(), background), "");
}

TEST_F(WindowsTest, OpenExpandingBoxDrawsAtOnceWithoutDelayOrColour) {
  // Two separate reasons to skip the animation: a colour display with delay 0, and a monochrome
  // one with delay 5.
  for (bool color : {true, false}) {
    auto recorder = std::make_unique<FrameRecorder>(color);
    FrameRecorder* shown = recorder.get();
    con.set_backend(std::move(recorder));
    con.screen().Restore(0, 0, 24, 79, background);
    ExpandingBoxOptions with_shadow;
    with_shadow.shadow = true;
    const std::string handle = OpenExpandingBox(rt, 5, 10, 9, 30, 1, color ? 0 : 5, with_shadow);
    EXPECT_TRUE(shown->pauses().empty()) << color;
    EXPECT_EQ(At(7, 20).ch, ' ');
    EXPECT_EQ(At(10, 31).attr == 8, color) << "the shadow needs a colour display";
    CloseShadowBox(rt, handle);
    EXPECT_EQ(FirstDifference(Whole(), background), "");
  }
}

TEST_F(WindowsTest, CenterOnDeviceOnTheScreen) {
  // The default width is 80, so five characters start at (80 - 5) / 2 = 37.5, cut to 37. With
  // width 40 below, the start is 17.
  CenterOnDevice(rt, 10, "Smith");
  EXPECT_EQ(harness.Text(10, 37, 5), "Smith");
  EXPECT_EQ(At(10, 37).attr, 0x1E);
  CenterOnDevice(rt, 11, "Smith", 40);
  EXPECT_EQ(harness.Text(11, 17, 5), "Smith");
  CenterOnDevice(rt, 12, std::string(79, 'x'));
  EXPECT_EQ(harness.Text(12, 0, 79), std::string(79, 'x'));
  CenterOnDevice(rt, 13, "ab", Value());  // an absent length is 80
  EXPECT_EQ(harness.Text(13, 39, 2), "ab");
}

TEST_F(WindowsTest, CenterOnDeviceOnThePrinterWhileTheDeviceIsThePrinter) {
  testing::TempCwd dir;
  ASSERT_TRUE(rt.printer().SetPrinterTo("heading.prn"));
  rt.switches().device_printer = true;
  CenterOnDevice(rt, 1, "REPORT", 132);
  // The job is ended before the file is read back, so that the output is complete.
  ASSERT_TRUE(rt.printer().EndJob());
  // One line end leads from row 0 to row 1, then (132 - 6) / 2 = 63 blanks centre the text.
  EXPECT_EQ(testing::TempCwd::ReadFile("heading.prn"), "\r\n" + std::string(63, ' ') + "REPORT");
  EXPECT_EQ(FirstDifference(Whole(), background), "");
  EXPECT_TRUE(rt.switches().device_printer);
}

TEST_F(WindowsTest, CenterOnDeviceErrorsGoToTheScreen) {
  struct Case {
    std::string text;
    Value length;
    const char* message;
  };
  // A text exactly as long as the row is already refused, as 80 in 80 and 10 in 10 show; 79 is the
  // longest that fits the default.
  const Case cases[] = {
      {std::string(80, 'x'), Value(), "Length of string passed to CENTER() exceeds length of row"},
      {"0123456789", Value::Number(10), "Length of string passed to CENTER() exceeds length of row"},
      {"abc", Value::Chars("40"), "Length parameter for CENTER() must be type numeric"},
  };
  for (const Case& k : cases) {
    std::vector<std::string> shown;
    // Set again for each case, because an error leaves output directed to the screen.
    rt.switches().device_printer = true;
    CenterOnDevice(rt, 5, k.text, k.length, [&](Runtime& r, std::string_view message) {
      // The switch has to happen before the handler runs, or its message would go to the printer.
      EXPECT_FALSE(r.switches().device_printer);
      shown.emplace_back(message);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{k.message}));
    EXPECT_FALSE(rt.switches().device_printer);
  }
  EXPECT_EQ(FirstDifference(Whole(), background), "");
}

TEST_F(WindowsTest, CenterOnDeviceShowsItsOwnErrorBoxWhenNoneIsGiven) {
  harness.Start([&] { CenterOnDevice(rt, 10, std::string(80, 'x')); });
  // The call is still waiting for a key, so the box can be examined before it closes.
  ASSERT_FALSE(harness.finished());
  EXPECT_EQ(harness.Text(20, 11, 57), "Length of string passed to CENTER() exceeds length of row");
  EXPECT_EQ(harness.Text(21, 24, 31), "** press any key to continue **");
  EXPECT_EQ(harness.Bytes(19).substr(36, 9), "\xB9 ERROR \xCC");
  EXPECT_EQ(At(20, 11).attr, 0x4F);
  EXPECT_EQ(At(19, 8), (Cell{0xD5, 0x47}));  // box in W/R from column (74 - 57) / 2
  EXPECT_EQ(At(10, 0), Before(10, 0));       // nothing written at row 10
  EXPECT_EQ(harness.bells(), 2);
  harness.Key("Enter").Continue();
  EXPECT_TRUE(harness.finished());
  EXPECT_EQ(FirstDifference(Whole(), background), "");
  EXPECT_EQ(con.SetColor(""), "GR+/B,N/BG,N/N,N/N");

  // Queued before the start, this key answers the error box at once and the call runs to its end.
  harness.Key("Esc");
  harness.Start([&] { CenterOnDevice(rt, 10, "abc", Value::Logical(true)); });
  EXPECT_TRUE(harness.finished());
  EXPECT_EQ(FirstDifference(Whole(), background), "");
}

TEST_F(WindowsTest, WaitOnShowsTheBlinkingNoticeAndWaitOffRemovesIt) {
  const std::string color = con.SetColor("");
  WaitNotice notice(rt);
  notice.On();
  EXPECT_EQ(At(11, 24).ch, 0xC9);
  // Right edge 55 is left 24 plus 4 plus the 27 characters of the message, which starts two
  // columns inside the frame.
  EXPECT_EQ(At(13, 55).ch, 0xBC);
  EXPECT_EQ(At(11, 24).attr, 0x0E);
  EXPECT_EQ(harness.Text(12, 26, 27), "Now printing... please wait");
  // The message uses the box colour 0x0E with the blink bit 0x80 added.
  EXPECT_EQ(At(12, 26).attr, 0x8E);
  EXPECT_EQ(At(12, 57).attr, 8);  // shadow
  // Opening sounds two tones and closing two more, hence 4 below.
  EXPECT_EQ(harness.bells(), 2);  // 800 Hz, 1,600 Hz
  EXPECT_EQ(con.SetColor(""), color);
  notice.Off();
  EXPECT_EQ(harness.bells(), 4);
  EXPECT_EQ(FirstDifference(Whole(), background), "");
  notice.Off();  // closed already: nothing
  EXPECT_EQ(harness.bells(), 4);
}

TEST_F(WindowsTest, WaitOnWithItsOwnMessagePlaceAndSilence) {
  {
    WaitNotice notice(rt);
    notice.On(WaitOptions{"Busy", false, "W+/B", 3, 5});
    EXPECT_EQ(harness.Text(4, 7, 4), "Busy");
    EXPECT_EQ(At(4, 7).attr, 0x9F);
    EXPECT_EQ(At(3, 13).ch, 0xBB);  // right = left + 4 + length
    // Bells are turned off in the options, and the count after the block shows that closing keeps
    // quiet too.
    EXPECT_EQ(harness.bells(), 0);
  }  // closing with the notice
  EXPECT_EQ(harness.bells(), 0);
  EXPECT_EQ(FirstDifference(Whole(), background), "");
}

TEST_F(WindowsTest, PleaseWaitDefaultWindow) {
  DefineToolkitColours(rt, true);
  const std::string color = con.SetColor("");
  PleaseWait wait(rt);
  wait.On();
  // The window is as wide as its text plus the frame and one blank: 31 + 14 + 2 = 47.
  EXPECT_EQ(wait.rect(), (WaitRect{10, 31, 12, 47}));
  EXPECT_EQ(At(10, 31), (Cell{0xDA, 79}));
  EXPECT_EQ(At(12, 47), (Cell{0xD9, 79}));
  EXPECT_EQ(harness.Text(11, 32, 14), "Please wait...");
  EXPECT_EQ(At(11, 32).attr, 79);
  EXPECT_EQ(At(13, 46).attr, 7);  // the pop-up shadow, lower left
  // The caller's colour is back while the window is still open, unlike after OpenPopup, so other
  // output can go on in its own colour.
  EXPECT_EQ(con.SetColor(""), color);
  wait.Off();
  EXPECT_EQ(FirstDifference(Whole(), background), "");
  EXPECT_EQ(con.SetColor(""), color);
  EXPECT_FALSE(wait.is_on());
}

TEST_F(WindowsTest, PleaseWaitWithMessageAndRectangle) {
  DefineToolkitColours(rt, false);
  PleaseWait wait(rt);
  wait.On("Looking....", WaitRect{2, 2, 6, 40});
  // A given rectangle is used as it is, with the text at its first inside cell instead of centred.
  EXPECT_EQ(harness.Text(3, 3, 11), "Looking....");
  EXPECT_EQ(At(6, 40).ch, 0xD9);
  wait.On(std::string(90, 'z'));  // reopening closes the first; the text is cut to 76
  EXPECT_EQ(wait.rect(), (WaitRect{10, 0, 12, 78}));
  // Text returns UTF-8, so the right frame edge at column 78 takes three bytes here; Bytes would
  // give the single screen code.
  EXPECT_EQ(harness.Text(11, 1, 78), std::string(76, 'z') + " \xE2\x94\x82");
  wait.Off();
  EXPECT_EQ(FirstDifference(Whole(), background), "");
}

}  // namespace
}  // namespace hal::ui
