/*
 * Checks the scrolling pick list both through AChoice, which takes array values as a program
 * passes them, and through the PickList class. Keys are queued on the harness before a list runs,
 * and the result is the chosen item counted from 1, or 0 for none. Later tests install a user
 * function, which the list calls as it goes and whose answer decides whether it continues,
 * selects, aborts or jumps to a letter.
 */
#include "runtime/widgets/pick_list.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/widgets/pick_list_call.h"
#include "tests/support/screen_harness.h"

namespace hal {
namespace {

// Elements past the given texts stay unset, which is how a test makes an array longer than its
// list. Array positions count from 1, hence i + 1.
Value TextArray(const std::vector<std::string>& texts, size_t length) {
  Value array = Value::NewArray(length);
  for (size_t i = 0; i < texts.size(); ++i) array.array().at(i + 1) = Value::Chars(texts[i]);
  return array;
}

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back("Item " + std::to_string(i));
  return items;
}

class PickListTest : public ::testing::Test {
 protected:
  int RunList(PickList& list) {
    int result = -1;
    // A false result would mean that the keys ran out before the list had finished.
    EXPECT_TRUE(screen.Run([&] { result = list.Run(); }));
    return result;
  }
  Runtime rt;
  ScreenHarness screen{rt};
};

TEST_F(PickListTest, UnsetTrailingElementsEndTheList) {
  Value items = TextArray({"Alpha", "Beta", "Gamma"}, 6);
  int result = -1;
  // End already stands on Gamma, the third item; Down must not move on into the unset elements.
  screen.Keys({"End", "Down", "Enter"});
  ASSERT_TRUE(screen.Run([&] { result = AChoice(rt, 5, 10, 12, 30, items, Value::Chars(""), {}, 0, 0); }));
  EXPECT_EQ(result, 3);
  EXPECT_EQ(screen.Text(5, 10, 5), "Alpha");
  EXPECT_EQ(screen.Text(7, 10, 5), "Gamma");
  // Columns 10 to 30 are 21 wide, and the row below the last item is blank across all of them.
  EXPECT_EQ(screen.Text(8, 10, 21), std::string(21, ' '));
}

TEST_F(PickListTest, AnEmptyStringAlsoEndsTheList) {
  Value items = TextArray({"One", "", "Three"}, 3);
  // The list stops at the gap, so "Three" is not reached although it has text.
  EXPECT_EQ(PickItemsFromValue(items), std::vector<std::string>{"One"});
  EXPECT_TRUE(PickItemsFromValue(Value::Chars("not an array")).empty());
  int result = -1;
  // No items: returns at once without reading a key.
  ASSERT_TRUE(screen.Run([&] { result = AChoice(rt, 0, 0, 5, 20, Value::NewArray(4), Value::Nil(), {}, 0, 0); }));
  EXPECT_EQ(result, 0);
  // A window without rows returns at once too.
  PickList flat(rt, 5, 0, 4, 20, Numbered(3));
  EXPECT_EQ(RunList(flat), 0);
}

TEST_F(PickListTest, MovementKeys) {
  const struct {
    // The window shows four of twelve items, so PgDn goes 1, 5, 9 and then stops at 12. Ctrl-Home
    // and Ctrl-End stay within the window: after PgDn it shows 5 to 8, which gives 8 for Ctrl-End
    // and 5 for Ctrl-Home.
    std::vector<std::string_view> keys;
    int chosen;
  } cases[] = {
      {{"Enter"}, 1},
      {{"Down", "Down", "Enter"}, 3},
      {{"Up", "Enter"}, 1},  // stays on the first
      {{"PgDn", "Enter"}, 5},
      {{"PgDn", "PgDn", "PgDn", "Enter"}, 12},
      {{"End", "Enter"}, 12},
      {{"End", "Down", "Enter"}, 12},
      {{"End", "PgUp", "Enter"}, 8},
      {{"End", "Home", "Enter"}, 1},
      {{"Ctrl-PgDn", "Ctrl-PgUp", "Down", "Enter"}, 2},
      {{"PgDn", "Ctrl-End", "Enter"}, 8},
      {{"PgDn", "Down", "Ctrl-Home", "Enter"}, 5},
      {{"Esc"}, 0},
  };
  for (const auto& c : cases) {
    PickList list(rt, 2, 2, 5, 20, Numbered(12));  // four rows
    for (std::string_view k : c.keys) screen.Key(k);
    EXPECT_EQ(RunList(list), c.chosen) << c.keys.size() << " keys, first " << c.keys.front();
  }
}

TEST_F(PickListTest, LettersJumpToTheNextMatchingItem) {
  PickList list(rt, 0, 0, 9, 20, {"Apple", "banana", "Blueberry", "Cherry"});
  screen.Type("b");
  screen.Type("B").Type("b").Key("Enter");  // banana, Blueberry, wraps to banana
  EXPECT_EQ(RunList(list), 2);
  PickList again(rt, 0, 0, 9, 20, {"Apple", "banana", "Blueberry", "Cherry"});
  // The unmatched z leaves the highlight where it is, and c then finds Cherry, item 4.
  screen.Type("zc").Key("Enter");  // z matches nothing
  EXPECT_EQ(RunList(again), 4);
}

TEST_F(PickListTest, InitialItemAndRow) {
  PickList list(rt, 10, 5, 13, 25, Numbered(10));
  // Item 6 is to stand two rows below the top, so the window begins with item 6 - 2 = 4.
  list.set_initial(6, 2);
  int result = -1;
  EXPECT_FALSE(screen.Run([&] { result = list.Run(); }));  // stops at the first key wait
  EXPECT_EQ(screen.Text(10, 5, 6), "Item 4");
  EXPECT_EQ(screen.Text(12, 5, 6), "Item 6");
  EXPECT_EQ(screen.Attr(12, 5), rt.console().colors().enhanced());
  EXPECT_EQ(screen.Attr(11, 5), rt.console().colors().standard());
  EXPECT_EQ(rt.console().Row(), 12);

  // A row that would leave the window half empty is pulled up.
  PickList near_end(rt, 10, 5, 13, 25, Numbered(10));
  // Item 10 on the top row would leave three rows empty. The window shows items 7 to 10 instead.
  near_end.set_initial(10, 0);
  screen.Key("Enter");
  EXPECT_EQ(RunList(near_end), 10);
  EXPECT_EQ(screen.Text(10, 5, 6), "Item 7");
}

TEST_F(PickListTest, UnselectableItemsAreSkipped) {
  Value items = TextArray({"One", "Two", "Three", "Four"}, 4);
  // Flags may be logicals or texts. A text goes to the condition checker, which here accepts only
  // "yes", so items 1 and 4 can be chosen.
  Value flags = Value::NewArray(4);
  flags.array().at(1) = Value::Logical(true);
  flags.array().at(2) = Value::Logical(false);
  flags.array().at(3) = Value::Chars("no");
  flags.array().at(4) = Value::Chars("yes");
  rt.console().set_condition_checker([](Runtime&, std::string_view text) { return text == "yes"; });
  int result = -1;
  screen.Keys({"Down", "Enter"});
  ASSERT_TRUE(screen.Run([&] { result = AChoice(rt, 0, 0, 5, 20, items, flags, {}, 2, 0); }));
  // The initial item 2 cannot be chosen: the list starts on 4; Down stays.
  EXPECT_EQ(result, 4);

  // A single false flag: nothing can be chosen, and without a user function
  // the list returns at once.
  ASSERT_TRUE(screen.Run([&] { result = AChoice(rt, 0, 0, 5, 20, items, Value::Logical(false), {}, 0, 0); }));
  EXPECT_EQ(result, 0);
  // A value that is neither an array nor a logical sets no limits, and every item can be chosen.
  EXPECT_EQ(PickSelectableFromValue(rt, Value::Number(0), 2), (std::vector<bool>{true, true}));
}

struct Call {
  PickMode mode;
  int item;
  int row;
  // The last key read when the call came, 0 before the first one. An idle call still carries the
  // key that led to it.
  int key;
  bool operator==(const Call& o) const { return mode == o.mode && item == o.item && row == o.row && key == o.key; }
  // GoogleTest finds this by argument lookup and uses it to print the calls when the lists differ.
  friend void PrintTo(const Call& c, std::ostream* os) {
    *os << "{mode " << static_cast<int>(c.mode) << ", item " << c.item << ", row " << c.row << ", key " << c.key << "}";
  }
};

TEST_F(PickListTest, UserFunctionIsToldWhatHappened) {
  std::vector<Call> calls;
  PickList list(rt, 0, 0, 2, 20, Numbered(5));  // three rows
  list.set_user_function([&](Runtime& r, PickMode mode, int item, int row) {
    int k = r.console().keyboard().last_key();
    calls.push_back({mode, item, row, k});
    if (mode == PickMode::kException) {
      if (k == key::kEnter) return kPickSelect;
      if (k == key::kEsc) return kPickAbort;
      // Asks the list to move to the next item that begins with the key just typed. Left matches
      // nothing, so the item stays at 5.
      return kPickGoto;
    }
    return kPickContinue;
  });
  screen.Keys({"Up", "End", "Down", "Left"}).Type("i").Key("Enter");
  EXPECT_EQ(RunList(list), 1);  // "i": the next item beginning with I after 5 wraps to 1
  // Rows count from the window's top, so item 5 in a three-row window is on row 2. A hit at either
  // end brings no idle call of its own, while a jump is followed by one even if the item did not
  // change.
  const std::vector<Call> expected = {
      {PickMode::kIdle, 1, 0, 0},
      {PickMode::kTopHit, 1, 0, key::kUp},
      {PickMode::kIdle, 5, 2, key::kEnd},
      {PickMode::kBottomHit, 5, 2, key::kDown},
      {PickMode::kException, 5, 2, key::kLeft},
      {PickMode::kIdle, 5, 2, key::kLeft},
      {PickMode::kException, 5, 2, 'i'},
      {PickMode::kIdle, 1, 0, 'i'},
      {PickMode::kException, 1, 0, key::kEnter},
  };
  EXPECT_EQ(calls, expected);
}

TEST_F(PickListTest, UserFunctionCanWrapByQueueingKeys) {
  // The menu dialogs wrap the highlight this way: at the top they queue
  // Ctrl-PgDn and continue; idle calls wait while queued keys remain.
  std::vector<PickMode> modes;
  PickList list(rt, 0, 0, 9, 20, {"Red", "Green", "Blue"});
  list.set_user_function([&](Runtime& r, PickMode mode, int, int) {
    modes.push_back(mode);
    Keyboard& kb = r.console().keyboard();
    // Up on Red reports the top; the queued key then moves to Blue, and Enter selects item 3.
    if (mode == PickMode::kTopHit) kb.StuffKey(key::kCtrlPgDn);
    if (mode == PickMode::kBottomHit) kb.StuffKey(key::kCtrlPgUp);
    if (mode == PickMode::kException) return kb.last_key() == key::kEnter ? kPickSelect : kPickAbort;
    return kPickContinue;
  });
  screen.Keys({"Up", "Enter"});
  EXPECT_EQ(RunList(list), 3);
  EXPECT_EQ(modes, (std::vector<PickMode>{PickMode::kIdle, PickMode::kTopHit, PickMode::kIdle, PickMode::kException}));
}

TEST_F(PickListTest, NoSelectableItemTellsTheUserFunction) {
  std::vector<PickMode> modes;
  PickList list(rt, 0, 0, 9, 20, {"Red", "Green"});
  list.set_selectable({false, false});
  list.set_user_function([&](Runtime&, PickMode mode, int, int) {
    modes.push_back(mode);
    // The first call lets the list go on to wait for a key, and Enter brings the second. Even
    // kPickSelect then gives 0, as there is no item to return.
    return modes.size() < 2 ? kPickContinue : kPickSelect;
  });
  screen.Key("Enter");
  EXPECT_EQ(RunList(list), 0);
  EXPECT_EQ(modes, (std::vector<PickMode>{PickMode::kNoItem, PickMode::kNoItem}));
}

}  // namespace
}  // namespace hal
