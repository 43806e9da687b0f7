/*
 * Checks the grid of 25 rows by 80 columns in which each cell holds a character and an attribute.
 * Writing, filling, scrolling, saving and restoring are compared cell by cell, above all at the
 * edges, where what falls outside is left out and not treated as an error. Each test starts from a
 * buffer of its own.
 */
#include "runtime/screen/screen_buffer.h"

#include <gtest/gtest.h>

namespace hal {
namespace {

TEST(ScreenBufferTest, SavedImageIsCharacterThenAttributeRowByRow) {
  ScreenBuffer s;
  s.Put(3, 4, 'A', 0x1E);
  s.Put(3, 5, 'B', 0x4F);
  s.Put(4, 4, 'C', 0x70);
  s.Put(4, 5, 'D', 0x8F);
  // Two rows of two cells at two bytes each make 8 bytes. The literal is split so that a letter
  // such as B is not read as part of the hex escape before it.
  EXPECT_EQ(s.Save(3, 4, 4, 5), std::string("A\x1E"
                                            "B\x4F"
                                            "C\x70"
                                            "D\x8F",
                                            8));
}

TEST(ScreenBufferTest, RestorePutsBackDirectWritesExactly) {
  ScreenBuffer s;
  // Text painted straight into the cells, including control-range characters.
  s.PutTextWrapping(5, 10, std::string("\x01\x18\x1B Box \xFB", 9), 0x9C);
  s.FillAttribute(6, 10, 8, 20, 0x08);
  std::string saved = s.Save(5, 10, 8, 20);
  std::string before[4];
  for (int r = 0; r < 4; ++r) before[r] = s.RowText(5 + r);
  s.Fill(0, 0, 24, 79, '\xB0', 0x30);
  s.Restore(5, 10, 8, 20, saved);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(s.RowText(5 + r).substr(10, 11), before[r].substr(10, 11));
    // The nine characters cover columns 10 to 18 of row 5, so columns 19 and 20 there keep the
    // starting attribute 0x07; the rows below have 0x08.
    for (int c = 10; c <= 20; ++c) EXPECT_EQ(s.at(5 + r, c).attr, r == 0 && c < 19 ? 0x9C : r == 0 ? 0x07 : 0x08);
  }
  // Outside the rectangle the new fill stays.
  EXPECT_EQ(s.at(5, 9).ch, 0xB0);
  EXPECT_EQ(s.at(9, 10).attr, 0x30);
}

TEST(ScreenBufferTest, OffScreenWritesAreDroppedAndRectanglesClipped) {
  ScreenBuffer s;
  s.Put(25, 0, 'X', 7);
  s.Put(-1, 5, 'X', 7);
  s.Put(0, 80, 'X', 7);
  s.PutText(24, 75, "ABCDEFGH", 7);
  EXPECT_EQ(s.RowText(24).substr(75), "ABCDE");
  // Wrapping has no row to go on to after row 24, so Z is dropped.
  s.PutTextWrapping(24, 78, "XYZ", 7);
  EXPECT_EQ(s.RowText(24).substr(78), "XY");
  s.Fill(20, 70, 30, 90, '#', 7);
  EXPECT_EQ(s.at(24, 79).ch, '#');
  // Clipping leaves columns 78 and 79 of row 24: two cells, four bytes. A rectangle with its
  // bottom above its top gives an empty image.
  EXPECT_EQ(s.Save(24, 78, 30, 90).size(), 4u);
  EXPECT_EQ(s.Save(10, 10, 5, 5), "");
  // A short image restores what it covers and nothing beyond.
  s.Restore(0, 0, 0, 3,
            std::string("a\x07"
                        "b",
                        3));
  // The third byte is a character without its attribute, so that half cell is not written.
  EXPECT_EQ(s.RowText(0).substr(0, 3), "a  ");
}

TEST(ScreenBufferTest, ScrollMovesRowsAndBlanksTheRest) {
  ScreenBuffer s;
  for (int r = 0; r < 5; ++r) s.Put(r, 0, static_cast<uint8_t>('0' + r), 7);
  s.Scroll(0, 0, 4, 0, 2, 0x17);
  EXPECT_EQ(s.at(0, 0).ch, '2');
  EXPECT_EQ(s.at(2, 0).ch, '4');
  EXPECT_EQ(s.at(3, 0).ch, ' ');
  EXPECT_EQ(s.at(4, 0).attr, 0x17);
  // A negative count moves the rows down: 2, 3, 4 and two blanks become a blank, 2, 3, 4 and a
  // blank.
  s.Scroll(0, 0, 4, 0, -1, 7);
  EXPECT_EQ(s.at(0, 0).ch, ' ');
  EXPECT_EQ(s.at(1, 0).ch, '2');
  s.Scroll(0, 0, 4, 0, 0, 7);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(s.at(r, 0).ch, ' ');
}

TEST(ScreenBufferTest, CursorShapeHidesWithBitFive) {
  ScreenBuffer s;
  EXPECT_TRUE(s.CursorVisible());
  // 32 is the value of bit five in the start line. The on/off setting below hides the cursor
  // separately, whatever its shape.
  s.SetCursorShape(32, 0);
  EXPECT_FALSE(s.CursorVisible());
  s.SetCursorShape(6, 7);
  EXPECT_TRUE(s.CursorVisible());
  s.set_cursor_on(false);
  EXPECT_FALSE(s.CursorVisible());
}

}  // namespace
}  // namespace hal
