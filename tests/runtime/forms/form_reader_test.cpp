/*
 * Runs whole form reads with scripted keys: a test assigns variables, queues keys, declares fields
 * with DeclareGet, lets the reader work and then checks variables, screen cells and read state. A
 * run is true when the read came to its end and false when the keys ran out while a field still
 * waited, which is how tests look at a form in the middle of an edit. Variables and switches live
 * in the fixture's one Runtime and carry over from read to read, so tests that go on after a
 * broken-off read clear what it left first. The last test puts a small fake table behind the
 * fields instead of variables.
 */
#include "runtime/forms/form_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/clock.h"
#include "runtime/core/date.h"
#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "tests/support/screen_harness.h"

namespace hal {
namespace {

class FormReaderTest : public ::testing::Test {
 protected:
  FormReaderTest() {
    // The fixed day gives two-digit years their century: seen from 2026, a typed 80 becomes 1980
    // and 30 becomes 2030. With the real clock those expectations would shift in time.
    rt.set_clock(std::make_unique<FixedClock>(DayNumber(2026, 5, 10), 0));
    rt.switches().bell = false;
    rt.switches().scoreboard = false;
    // VALID texts name C++ checks in these tests.
    rt.console().set_condition_checker([this](Runtime&, std::string_view text) {
      ++valid_calls;
      auto it = checks.find(std::string(text));
      // A text with no entry in checks is accepted, so a form can name a check that only some
      // tests define. Such calls are counted in valid_calls too.
      return it == checks.end() || it->second();
    });
  }

  // Only for names already assigned, since the pointer from Find is used as it comes.
  std::string Text(const char* name) { return rt.memvars().Find(name)->text(); }
  const Value& Var(const char* name) { return *rt.memvars().Find(name); }

  // Runs one READ over the GETs declared by `declare`; true when it ran to
  // its end with the scripted keys.
  bool ReadForm(const std::function<void()>& declare) {
    // Two results are kept apart: Run tells whether the read finished, read_result what Read
    // returned, which is false after Esc. When the keys run out, the assignment is not reached and
    // read_result keeps its earlier value.
    return screen.Run([&] {
      declare();
      read_result = FormReader(rt).Read();
    });
  }

  // Must stay ahead of screen, which is built on a reference to it and has to be destroyed first.
  Runtime rt;
  ScreenHarness screen{rt};
  std::map<std::string, std::function<bool()>> checks;
  int valid_calls = 0;
  bool read_result = false;
};

// The length of start is the length of the variable, and stored is the whole padded value.
// Accented letters are typed as UTF-8 but stored as one byte each. Those expectations are split
// into two literals because a hex escape runs on over hex digits: "\x9A" would swallow the B and E
// behind it.
struct PictureCase {
  const char* picture;
  const char* start;
  const char* typed;
  const char* stored;
};

TEST_F(FormReaderTest, CharacterPicturesMaskAndStoreWhatIsTyped) {
  // Characters that do not suit their place are refused and take no room: "1a2b34" under "9999"
  // stores "1234". Literals are stepped over and stored with the value, so "0930" becomes "09:30".
  // Places not typed over keep their old text, as the c in "xyc".
  const PictureCase cases[] = {
      {"@!", "     ", "ab1c", "AB1C "},
      {"!xxxxxxxxxxxxxx", "               ", "smith", "Smith          "},
      {"!", " ", "q", "Q"},
      {"!!", "  ", "ny", "NY"},
      {"@!", "     ", "über",
       "\x9A"
       "BER "},
      {"!xxxxxxxxxxxxxx", "               ", "éclair",
       "\x90"
       "clair         "},
      {"(###) ###-####", "(   )    -    ", "5551234567", "(555) 123-4567"},
      {"##:##", "  :  ", "0930", "09:30"},
      {"9999", "    ", "1a2b34", "1234"},
      {"AAA", "   ", "a1bc", "abc"},
      {"NNN", "   ", "a-1b", "a1b"},
      {"XXX", "   ", "a-1", "a-1"},
      {"xxx", "   ", "#$%", "#$%"},
      {"", "abc", "xy", "xyc"},
  };
  for (const PictureCase& c : cases) {
    rt.memvars().Assign("MFIELD", Value::Chars(c.start));
    screen.Type(c.typed).Key("Enter");
    ASSERT_TRUE(ReadForm([&] { DeclareGet(rt, 5, 10, "mfield", c.picture); })) << c.picture;
    EXPECT_EQ(Text("MFIELD"), c.stored) << "picture " << c.picture;
    // A field filled to its last place ends the read by itself, as "ny" does under "!!", and
    // leaves the Enter unread. It would otherwise end the next case before anything was typed.
    screen.backend().ClearScript();
  }
}

// The cursor shows while a field waits for a key, also when it was off
// before the read or a VALID switched it off, and is put back afterwards.
TEST_F(FormReaderTest, CursorShowsWhileEditingAndComesBackAsItWas) {
  std::vector<bool> seen;  // cursor at each VALID, after the key that left the field
  checks["hide"] = [&] {
    seen.push_back(rt.console().screen().cursor_on());
    rt.console().SetCursorOn(false);
    return true;
  };
  for (const bool before : {false, true}) {
    SCOPED_TRACE(before);
    seen.clear();
    rt.console().SetCursorOn(before);
    rt.memvars().Assign("MA", Value::Chars("  "));
    rt.memvars().Assign("MB", Value::Chars("  "));
    screen.Key("Enter").Key("Enter");
    ASSERT_TRUE(ReadForm([&] {
      // Both fields use the same check, so the true seen at MB shows that the cursor came back on
      // after the check at MA had switched it off.
      DeclareGet(rt, 5, 10, "MA", "", "hide");
      DeclareGet(rt, 6, 10, "MB", "", "hide");
    }));
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_EQ(rt.console().screen().cursor_on(), before);
  }
  // A hidden key wait keeps it off.
  rt.console().SetCursorOn(false);
  rt.memvars().Assign("MA", Value::Chars(" "));
  bool on_during_wait = true;
  // The comma stores the cursor state and then returns true in any case. The stored value alone
  // would be false for a hidden cursor, and the check would refuse to let the field go.
  checks["look"] = [&] { return on_during_wait = rt.console().screen().cursor_on(), true; };
  screen.Key("Enter");
  ASSERT_TRUE(screen.Run([&] {
    DeclareGet(rt, 24, 78, "MA", "", "look");
    FormReader(rt, ReadCursor::kAsItIs).Read();
  }));
  EXPECT_FALSE(on_during_wait);
  EXPECT_FALSE(rt.console().screen().cursor_on());
}

TEST_F(FormReaderTest, PhoneFieldShowsItsLiteralsAndTheCursorSkipsThem) {
  rt.memvars().Assign("MBPHONE", Value::Chars(std::string(14, ' ')));
  screen.Type("555");
  EXPECT_FALSE(ReadForm([&] { DeclareGet(rt, 11, 20, "MBPHONE", "(###) ###-####"); }));
  EXPECT_EQ(screen.Text(11, 20, 14), "(555)    -    ");
  // Column 20 plus 6: offsets 0 to 5 hold "(555) ", and the cursor waits at offset 6, the first
  // digit of the next group.
  EXPECT_EQ(rt.console().Col(), 26);  // after ") "
}

TEST_F(FormReaderTest, NumbersAlignOnTheDecimalPoint) {
  // Width and decimals belong to the variable and shape the field when there is no picture: 42.5
  // in 8 and 2 shows as "   42.50". The first digit typed replaces the old number, so 3 typed over
  // 17 gives 3 and not 37.
  const struct {
    const char* picture;
    double start;
    int width, decimals;
    const char* typed;
    double stored;
    const char* shown;
  } cases[] = {
      {"", 0, 8, 2, "42.5", 42.5, "   42.50"},
      {"", 17, 5, 0, "3", 3, "    3"},
      {"999", 1, 3, 0, "12", 12, " 12"},
      {"@K 999999999", 55, 9, 0, "7", 7, "        7"},
      {"99", 1, 2, 0, "", 1, " 1"},
      {"", 10, 6, 2, "-1.25", -1.25, " -1.25"},
  };
  for (const auto& c : cases) {
    rt.memvars().Assign("MNUM", Value::Number(c.start, c.width, c.decimals));
    screen.Type(c.typed).Key("Enter");
    ASSERT_TRUE(ReadForm([&] { DeclareGet(rt, 2, 0, "MNUM", c.picture); })) << c.typed;
    EXPECT_DOUBLE_EQ(Var("MNUM").number(), c.stored) << c.typed;
    EXPECT_EQ(screen.Text(2, 0, static_cast<int>(std::string(c.shown).size())), c.shown) << c.typed;
    screen.backend().ClearScript();
  }
}

TEST_F(FormReaderTest, DatesUseTheClockYearAndRefuseImpossibleDays) {
  rt.memvars().Assign("MDATE", Value::BlankDate());
  screen.Type("070480");  // the full field moves on by itself
  ASSERT_TRUE(ReadForm([&] { DeclareGet(rt, 1, 1, "MDATE", "@D"); }));
  EXPECT_EQ(Var("MDATE").day(), DayNumber(1980, 7, 4));
  EXPECT_EQ(screen.Text(1, 1, 8), "07/04/80");

  rt.memvars().Assign("MDATE", Value::BlankDate());
  screen.Type("123130");
  EXPECT_TRUE(ReadForm([&] { DeclareGet(rt, 1, 1, "MDATE"); }));
  EXPECT_EQ(Var("MDATE").day(), DayNumber(2030, 12, 31));

  // 02/30 does not exist: the field is not left until it is mended.
  rt.memvars().Assign("MDATE", Value::BlankDate());
  rt.switches().scoreboard = true;
  screen.Type("023026");
  EXPECT_FALSE(ReadForm([&] { DeclareGet(rt, 1, 1, "MDATE"); }));
  // Still the day number of the blank date: the refused entry is not in the variable.
  EXPECT_EQ(Var("MDATE").day(), 0);
  EXPECT_EQ(screen.Text(0, 60, 12), "Invalid date");
  rt.switches().scoreboard = false;
  screen.backend().ClearScript();
  // Drops the field of the broken-off read, so that the next read holds just the one declared for
  // it.
  rt.console().ClearGets();
  screen.Type("022826");
  EXPECT_TRUE(ReadForm([&] { DeclareGet(rt, 1, 1, "MDATE"); }));
  EXPECT_EQ(Var("MDATE").day(), DayNumber(2026, 2, 28));
}

TEST_F(FormReaderTest, LogicalsTakeYesNoAndTrueFalse) {
  // The picture decides only how the value is shown, Y and N with "Y" or T and F without, while
  // either pair of letters can be typed. A letter outside them, such as q, is refused and the old
  // false stays.
  const struct {
    const char* picture;
    const char* typed;
    bool stored;
    const char* shown;
  } cases[] = {
      {"Y", "y", true, "Y"}, {"Y", "f", false, "N"}, {"", "t", true, "T"},
      {"", "n", false, "F"}, {"Y", "q", false, "N"},
  };
  for (const auto& c : cases) {
    rt.memvars().Assign("MDONE", Value::Logical(false));
    screen.Type(c.typed).Key("Enter");
    ASSERT_TRUE(ReadForm([&] { DeclareGet(rt, 17, 69, "MDONE", c.picture); }));
    EXPECT_EQ(Var("MDONE").logical(), c.stored) << c.typed;
    EXPECT_EQ(screen.Text(17, 69, 1), c.shown) << c.typed;
    screen.backend().ClearScript();
  }
}

TEST_F(FormReaderTest, ScrollingFieldShowsAWindowOverTheCursor) {
  rt.memvars().Assign("QUERY", Value::Chars(std::string(30, ' ')));
  screen.Type("abcdefghijkl");
  EXPECT_FALSE(ReadForm([&] { DeclareGet(rt, 19, 3, "QUERY", "@S10"); }));
  // Twelve letters put the cursor at offset 12 of 30. The ten-cell window then covers offsets 3 to
  // 12, which are "defghijkl" and the blank under the cursor.
  EXPECT_EQ(screen.Text(19, 3, 10), "defghijkl ");
  EXPECT_EQ(screen.Text(19, 13, 1), " ");  // nothing drawn past the window
  screen.Key("Enter");
  rt.console().ClearGets();
  screen.backend().ClearScript();
  screen.Type("abcdefghijkl").Key("Enter");
  // With @K the first letter clears the field, so the outcome does not hang on what the broken-off
  // read left in it. The full 30 characters are stored, not just the ten of the window.
  ASSERT_TRUE(ReadForm([&] { DeclareGet(rt, 19, 3, "QUERY", "@KS10"); }));
  EXPECT_EQ(Text("QUERY"), "abcdefghijkl" + std::string(18, ' '));
}

TEST_F(FormReaderTest, ClearOnTypeOnlyForTheFirstKey) {
  rt.memvars().Assign("MFILE", Value::Chars("FORMLETR.PRN"));
  screen.Type("x").Key("Enter");
  ASSERT_TRUE(ReadForm([&] { DeclareGet(rt, 0, 0, "MFILE", "@K"); }));
  EXPECT_EQ(Text("MFILE"), "x           ");
  rt.memvars().Assign("MFILE", Value::Chars("FORMLETR.PRN"));
  // End on a full field stands on its last character.
  screen.Keys({"End", "Del", "Backspace", "Backspace"}).Type("TXT").Key("Enter");
  ASSERT_TRUE(ReadForm([&] { DeclareGet(rt, 0, 0, "MFILE", "@K"); }));
  EXPECT_EQ(Text("MFILE"), "FORMLETR.TXT");
}

TEST_F(FormReaderTest, EditingKeys) {
  // End goes behind the last character that is not blank: in "abc   " Backspace then takes the c,
  // but in the full "abcdef" the cursor stands on the f and Backspace takes the e. Ctrl-U brings
  // back the text the field started with, and Ctrl-Right goes to the next word.
  const struct {
    const char* start;
    std::vector<std::string> keys;  // key names, or "=text" to type
    bool insert;
    const char* stored;
  } cases[] = {
      {"abcdef", {"Del"}, false, "bcdef "},
      {"abcdef", {"Right", "Right", "Ctrl-Y"}, false, "ab    "},
      {"abcdef", {"End", "Backspace"}, false, "abcdf "},
      {"abc   ", {"End", "Backspace"}, false, "ab    "},
      {"abc   ", {"Right", "=X"}, true, "aXbc  "},
      {"abc   ", {"Ins", "Right", "=X"}, false, "aXbc  "},
      {"abcdef", {"Right", "Ins", "=X"}, true, "aXcdef"},  // toggled off again
      {"abcdef", {"Ins", "=X"}, false, "abcdef"},          // nothing may fall off the end
      {"ab cd ", {"Ctrl-Right", "=X"}, false, "ab Xd "},
      {"abcdef", {"=zz", "Ctrl-U"}, false, "abcdef"},
      {"abcdef", {"=zz", "Home", "=y"}, false, "yzcdef"},
  };
  for (const auto& c : cases) {
    // The Ins key flips this switch for good, so it is set anew for each case; otherwise one case
    // would decide whether the next inserts or overwrites.
    rt.switches().insert = c.insert;
    rt.memvars().Assign("MTEXT", Value::Chars(c.start));
    for (const std::string& k : c.keys) {
      if (k[0] == '=') {
        screen.Type(k.substr(1));
      } else {
        screen.Key(k);
      }
    }
    screen.Key("Enter");
    ASSERT_TRUE(ReadForm([&] { DeclareGet(rt, 0, 0, "MTEXT"); }));
    EXPECT_EQ(Text("MTEXT"), c.stored) << c.start << " then " << c.keys.size() << " keys";
  }
}

class FormNavigationTest : public FormReaderTest {
 protected:
  // MA, MB and MC stand on rows 1, 2 and 3, so the cursor row tells which field is active. Only MB
  // has a check.
  void DeclareThree() {
    DeclareGet(rt, 1, 0, "MA");
    DeclareGet(rt, 2, 0, "MB", "", "b_ok");
    DeclareGet(rt, 3, 0, "MC");
  }
  // Runs once for a test, not for each read: a second read starts from the values the first one
  // stored, unless the test assigns them again.
  void SetUp() override {
    rt.memvars().Assign("MA", Value::Chars("aaa"));
    rt.memvars().Assign("MB", Value::Chars("bbb"));
    rt.memvars().Assign("MC", Value::Chars("ccc"));
  }
};

TEST_F(FormNavigationTest, EnterMovesOnAndEndsOnTheLastField) {
  screen.Keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(ReadForm([&] { DeclareThree(); }));
  EXPECT_TRUE(read_result);
  EXPECT_EQ(rt.console().keyboard().last_key(), 13);
  // Passing through fields with Enter alone is no update. A finished read also takes its fields
  // off the pending list, so the next form starts empty.
  EXPECT_FALSE(rt.console().read_state().updated);
  EXPECT_TRUE(rt.console().pending_gets().empty());
}

TEST_F(FormNavigationTest, FillingTheLastFieldEndsTheReadUnlessConfirmIsOn) {
  screen.Keys({"Enter", "Enter"}).Type("xyz");
  ASSERT_TRUE(ReadForm([&] { DeclareThree(); }));
  EXPECT_EQ(Text("MC"), "xyz");
  EXPECT_TRUE(rt.console().read_state().updated);

  rt.switches().confirm = true;
  rt.switches().bell = true;
  // The count runs on through the test, so only the difference made by the next read is compared.
  int bells = screen.bells();
  screen.Keys({"Enter", "Enter"}).Type("xyzw");
  EXPECT_FALSE(ReadForm([&] { DeclareThree(); }));  // still waiting in MC
  EXPECT_EQ(screen.bells(), bells + 2);             // the full field rang, the refused key too
}

TEST_F(FormNavigationTest, UpAndDownMoveAndReadExitLetsThemEnd) {
  // Up has nowhere to go from MA, two Downs reach MC and the third stays there, which leaves the
  // cursor on row 3 with the read unfinished.
  screen.Keys({"Up", "Down", "Down", "Down"});
  EXPECT_FALSE(ReadForm([&] { DeclareThree(); }));  // Up on first and Down on last stay
  EXPECT_EQ(rt.console().read_state().readvar, "");
  EXPECT_EQ(rt.console().Row(), 3);

  rt.console().ClearGets();
  rt.switches().exit_on_arrows = true;
  screen.backend().ClearScript();
  screen.Keys({"Up"});
  ASSERT_TRUE(ReadForm([&] { DeclareThree(); }));
  EXPECT_EQ(rt.console().keyboard().last_key(), key::kUp);
  // Two Downs walk to MC, and with exit_on_arrows the third ends the read from there.
  screen.Keys({"Down", "Down", "Down"});
  ASSERT_TRUE(ReadForm([&] { DeclareThree(); }));
}

TEST_F(FormNavigationTest, PageKeysAndCtrlWEndTheRead) {
  for (const char* k : {"PgDn", "PgUp", "Ctrl-W"}) {
    screen.Type("z").Key(k);
    ASSERT_TRUE(ReadForm([&] { DeclareThree(); })) << k;
    EXPECT_TRUE(read_result);
    EXPECT_EQ(Text("MA"), "zaa") << k;
    // Without this the next round would find "zaa" before its key was typed, and the comparison
    // would prove nothing.
    rt.memvars().Assign("MA", Value::Chars("aaa"));
  }
}

TEST_F(FormNavigationTest, EscLeavesEveryVariableAsItWas) {
  // Three characters fill a field and move on, so Esc arrives in MC after MA and MB were filled
  // and left. It has to take those two back as well as the half-typed one, on the screen too.
  screen.Type("111").Type("222").Type("3").Key("Esc");
  ASSERT_TRUE(ReadForm([&] { DeclareThree(); }));
  EXPECT_FALSE(read_result);
  EXPECT_EQ(rt.console().keyboard().last_key(), 27);
  EXPECT_EQ(Text("MA"), "aaa");
  EXPECT_EQ(Text("MB"), "bbb");
  EXPECT_EQ(Text("MC"), "ccc");
  EXPECT_EQ(screen.Text(1, 0, 3), "aaa");

  rt.switches().escape = false;
  // With escape off the key does not end the read; it still takes the three Enters to get through
  // the form.
  screen.Key("Esc").Keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(ReadForm([&] { DeclareThree(); }));
  EXPECT_TRUE(read_result);
}

TEST_F(FormNavigationTest, ValidRefusesUntilTheValueIsAcceptable) {
  checks["b_ok"] = [&] { return Text("MB") != "bad"; };
  screen.Key("Enter").Type("bad").Key("Enter");
  EXPECT_FALSE(ReadForm([&] { DeclareThree(); }));
  EXPECT_EQ(rt.console().read_state().readvar, "");  // restored when the read unwound
  EXPECT_EQ(rt.console().Row(), 2);                  // still in MB
  EXPECT_EQ(Text("MB"), "bad");                      // the condition saw the typed value

  rt.console().ClearGets();
  screen.backend().ClearScript();
  // The refused "bad" stayed in the variable when the read was broken off, so the old value is set
  // by hand.
  rt.memvars().Assign("MB", Value::Chars("bbb"));
  // The check refuses the first Up, so the cursor stays in MB. Ctrl-Y clears the text, "ok" takes
  // its place, the second Up passes the check and reaches MA, and PgDn ends the read there.
  screen.Key("Enter").Type("bad").Key("Up").Key("Ctrl-Y").Type("ok").Key("Up").Key("PgDn");
  ASSERT_TRUE(ReadForm([&] { DeclareThree(); }));
  EXPECT_EQ(Text("MB"), "ok ");
}

TEST_F(FormNavigationTest, ValidIsCheckedWhenLeavingWithUp) {
  int checked_with_up = 0;
  // The check asks for the key that is about to leave the field, so that key must be on record as
  // the last one before the check runs.
  checks["b_ok"] = [&] {
    if (rt.console().keyboard().last_key() == key::kUp) ++checked_with_up;
    return rt.console().keyboard().last_key() == key::kUp;  // only Up may leave
  };
  // The second Enter is refused in MB, the first call, and Up is let through, the second. PgDn
  // then ends the read from MA, which has no check, so the count stays at 2.
  screen.Key("Enter").Key("Enter").Key("Up").Key("PgDn");
  ASSERT_TRUE(ReadForm([&] { DeclareThree(); }));
  EXPECT_EQ(checked_with_up, 1);
  EXPECT_EQ(valid_calls, 2);
}

TEST_F(FormNavigationTest, ValidMayFillTheFieldItChecks) {
  // The first call finds "zz ", stores "ny ", queues an Enter and refuses; that Enter brings the
  // second call, which accepts. The field has to take the variable's new value after a refusal, or
  // it would store "zz " again and go round once more.
  checks["b_ok"] = [&] {
    if (Text("MB") == "ny ") return true;
    rt.memvars().Assign("MB", Value::Chars("ny "));  // as a lookup list would
    rt.console().keyboard().StuffKey(key::kEnter);
    return false;
  };
  screen.Key("Enter").Type("zz").Key("Enter");
  EXPECT_FALSE(ReadForm([&] { DeclareThree(); }));
  EXPECT_EQ(Text("MB"), "ny ");
  EXPECT_EQ(rt.console().Row(), 3);  // accepted on the second check, now in MC
  EXPECT_EQ(screen.Text(2, 0, 3), "ny ");
}

TEST_F(FormNavigationTest, ReadvarNamesTheFieldBeingEdited) {
  std::vector<std::string> seen;
  rt.console().keyboard().SetHotKey(key::kF1, [&](Runtime& r, const HotKeyContext& c) {
    seen.push_back(r.console().read_state().readvar + "/" + c.variable);
  });
  // F1 is pressed once in MA and once in MB. The hot key neither fills nor leaves a field, so the
  // Enter after it still moves from MA to MB.
  screen.Key("F1").Key("Enter").Key("F1").Key("PgDn");
  ASSERT_TRUE(ReadForm([&] { DeclareThree(); }));
  EXPECT_EQ(seen, (std::vector<std::string>{"MA/MA", "MB/MB"}));
}

TEST_F(FormNavigationTest, ActiveFieldInEnhancedOthersInUnselectedColour) {
  rt.console().SetColor("GR+/B,N/BG,,,W/N");
  screen.Key("Enter");
  EXPECT_FALSE(ReadForm([&] { DeclareThree(); }));
  // The background is in the high four bits and the foreground in the low ones. The second colour
  // pair, N/BG, gives 0x30 for the active field, and the fifth, W/N, gives 0x07 for the others.
  EXPECT_EQ(screen.Attr(1, 0), 0x07);
  EXPECT_EQ(screen.Attr(2, 0), 0x30);
  EXPECT_EQ(screen.Attr(3, 0), 0x07);
}

// The start-up screen waits in an invisible one-character field: Enter, Esc
// or any typed character ends the wait.
TEST_F(FormReaderTest, InvisibleOneCharacterFieldEndsOnAnyKey) {
  rt.console().SetColor("bg/n,n/n");
  for (const char* k : {"=a", "=Z", "Enter", "Esc"}) {
    rt.memvars().Assign("MWAIT", Value::Chars(" "));
    // A leading "=" marks text to type, and k + 1 skips the mark; anything else is the name of a
    // key.
    if (k[0] == '=') {
      screen.Type(k + 1);
    } else {
      screen.Key(k);
    }
    ASSERT_TRUE(ReadForm([&] { DeclareGet(rt, 24, 78, "MWAIT"); })) << k;
    EXPECT_EQ(screen.Attr(24, 78), 0x00) << k;
    // The one key of the round was used up, so no round can end on a key left over from the round
    // before.
    EXPECT_EQ(screen.backend().pending(), 0u) << k;
  }
}

TEST_F(FormReaderTest, PictureUpperCasesBeforeTheCheckSeesIt) {
  std::string seen;
  checks["state_ok"] = [&] {
    seen = Text("MBSTATE");
    return true;
  };
  rt.memvars().Assign("MBSTATE", Value::Chars("  "));
  // Two letters fill the field, which leaves it and runs the check without an Enter.
  screen.Type("ny");
  ASSERT_TRUE(ReadForm([&] { DeclareGet(rt, 10, 49, "MBSTATE", "!!", "state_ok"); }));
  EXPECT_EQ(seen, "NY");
}

TEST_F(FormReaderTest, FileNamePictureRefusesBlanksAndWildcards) {
  rt.memvars().Assign("MFILE", Value::Chars(std::string(12, ' ')));
  // The blank and the asterisk are refused without taking a place, so nine typed characters store
  // seven, padded to the length of 12.
  screen.Type("a b*c.txt").Key("Enter");
  ASSERT_TRUE(ReadForm([&] { DeclareGet(rt, 0, 0, "MFILE", "@N"); }));
  EXPECT_EQ(Text("MFILE"), "abc.txt     ");
}

TEST_F(FormReaderTest, UpdatedOnlyWhenAValueChanged) {
  rt.memvars().Assign("MCOUNT", Value::Number(5));  // a number of no fixed width
  rt.memvars().Assign("MNAME", Value::Chars("Ann"));
  screen.Keys({"Enter", "Enter"});
  ASSERT_TRUE(ReadForm([&] {
    DeclareGet(rt, 0, 0, "MCOUNT");
    DeclareGet(rt, 1, 0, "MNAME");
  }));
  EXPECT_FALSE(rt.console().read_state().updated);
  // Typing the same text again changes nothing either.
  screen.Key("Enter").Type("Ann");  // the full field ends the read
  ASSERT_TRUE(ReadForm([&] {
    DeclareGet(rt, 0, 0, "MCOUNT");
    DeclareGet(rt, 1, 0, "MNAME");
  }));
  EXPECT_FALSE(rt.console().read_state().updated);
  // One changed field is enough: MNAME is passed with Enter alone and updated still turns true.
  screen.Type("6").Key("Enter").Key("Enter");
  ASSERT_TRUE(ReadForm([&] {
    DeclareGet(rt, 0, 0, "MCOUNT");
    DeclareGet(rt, 1, 0, "MNAME");
  }));
  EXPECT_TRUE(rt.console().read_state().updated);
  EXPECT_EQ(Var("MCOUNT").number(), 6);
}

TEST_F(FormReaderTest, GetThenClearGetsOnlyShowsTheValue) {
  rt.console().SetColor("W/B,N/BG");
  rt.memvars().Assign("MDONE", Value::Logical(true));
  // Declaring a field already draws it, in the enhanced pair N/BG, which is attribute 0x30. No
  // read is needed for the value to show.
  DeclareGet(rt, 17, 69, "MDONE", "Y");
  rt.console().ClearGets();
  EXPECT_EQ(screen.Text(17, 69, 1), "Y");
  EXPECT_EQ(screen.Attr(17, 69), 0x30);
  EXPECT_TRUE(FormReader(rt).Read());  // nothing pending: returns at once
}

TEST_F(FormReaderTest, UnknownVariableIsAFault) {
  EXPECT_THROW(DeclareGet(rt, 0, 0, "NOSUCH"), RuntimeFault);
  // A declaration that fails must leave no half-made field behind for the next read to trip over.
  EXPECT_TRUE(rt.console().pending_gets().empty());
}

TEST_F(FormReaderTest, GetsOnArrayElements) {
  Value lines = Value::NewArray(3);
  for (size_t k = 1; k <= 3; ++k) lines.array().at(k) = Value::Chars("line " + std::to_string(k));
  // The variable shares its elements with lines, so what the fields store can be checked through
  // lines afterwards.
  rt.memvars().Assign("LINES", lines);
  rt.memvars().Assign("K", Value::Number(1));
  screen.Type("AB").Key("Enter").Type("CD").Key("Enter");
  ASSERT_TRUE(ReadForm([&] {
    DeclareGet(rt, 5, 14, "LINES[2]");
    // The index is an expression: with K at 1 it gives 3, the last element, counting from 1. Upper
    // and lower case name the same array.
    DeclareGet(rt, 6, 14, "lines[k+2]");
  }));
  EXPECT_EQ(lines.array().at(1).text(), "line 1");
  EXPECT_EQ(lines.array().at(2).text(), "ABne 2");
  EXPECT_EQ(lines.array().at(3).text(), "CDne 3");

  // Esc gives the elements back.
  screen.Type("XY").Key("Esc");
  ASSERT_TRUE(ReadForm([&] { DeclareGet(rt, 5, 14, "LINES[1]"); }));
  EXPECT_EQ(lines.array().at(1).text(), "line 1");

  // In turn: below the first element, beyond the third, an index that is no number, a variable
  // that is no array, and a name that does not exist.
  for (const char* bad : {"LINES[0]", "LINES[4]", "LINES['a']", "K[1]", "NOSUCH[1]"}) {
    EXPECT_THROW(DeclareGet(rt, 0, 0, bad), RuntimeFault) << bad;
  }
  EXPECT_TRUE(rt.console().pending_gets().empty());
}

TEST_F(FormReaderTest, ScoreboardShowsInsertModeOnRowZero) {
  rt.switches().scoreboard = true;
  rt.memvars().Assign("MTEXT", Value::Chars("abc"));
  screen.Key("Ins");
  EXPECT_FALSE(ReadForm([&] { DeclareGet(rt, 5, 0, "MTEXT"); }));
  EXPECT_EQ(screen.Text(0, 60, 3), "Ins");
  rt.switches().scoreboard = false;
  // The first read left inserting on. Switched off again, the second Ins does the same as the
  // first, and only the scoreboard switch makes the difference on row 0.
  rt.switches().insert = false;
  rt.console().Clear();
  screen.backend().ClearScript();
  screen.Key("Ins");
  EXPECT_FALSE(ReadForm([&] { DeclareGet(rt, 5, 0, "MTEXT"); }));
  EXPECT_EQ(screen.TrimmedLine(0), "");
}

}  // namespace
}  // namespace hal

namespace hal {
namespace {

// One table with fields LAST (C 10) and AGE (N 3) in area 1, alias NAME.
class FakeTable : public FieldAccess {
 public:
  // An empty alias finds the table as NAME does, and other aliases are turned down. Both names are
  // normalised first, so "name->last" finds LAST. The binding is written only when the field
  // exists.
  bool ResolveField(std::string_view alias, std::string_view name, FieldBinding* out) override {
    std::string a = MemvarStore::Normalize(alias), n = MemvarStore::Normalize(name);
    if (!a.empty() && a != "NAME") return false;
    if (n == "LAST")
      *out = {1, 0};
    else if (n == "AGE")
      *out = {1, 1};
    else
      return false;
    return true;
  }
  // Field 0 is LAST and other indices are taken as AGE, which suffices because ResolveField gives
  // out only 0 and 1.
  void ReadField(const FieldBinding& b, Value* out) override { *out = b.field == 0 ? last : age; }
  bool WriteField(const FieldBinding& b, const Value& v) override {
    // Counted before the type is looked at, so a refused write counts as well; an unchanged count
    // means no write was tried.
    ++writes;
    if (b.field == 0) {
      if (!v.is_text()) return false;
      last = v;
    } else {
      if (!v.is_number()) return false;
      age = v;
    }
    return true;
  }
  // Constant, because the table and its two fields stay the same for as long as it lives.
  uint64_t binding_generation() const override { return 1; }

  Value last = Value::Chars("Smith     ");
  Value age = Value::Number(41, 3, 0);
  int writes = 0;
};

TEST_F(FormReaderTest, GetsOnFieldsReadAndWriteThroughTheTable) {
  FakeTable table;
  rt.set_field_access(&table);
  // A variable with the same name as the field, so that a mix-up between "name->last" and
  // "m->last" would show in one of the two values.
  rt.memvars().Assign("LAST", Value::Chars("memvar    "));
  screen.Type("Jones").Key("Enter").Type("7").Key("Enter").Type("x").Key("Enter");
  ASSERT_TRUE(ReadForm([&] {
    DeclareGet(rt, 1, 0, "name->last");
    // No variable is called AGE, so the bare name leads to the field. The typed 7 replaces the old
    // 41.
    DeclareGet(rt, 2, 0, "AGE");
    DeclareGet(rt, 3, 0, "m->last");  // the variable, not the field
  }));
  EXPECT_EQ(table.last.text(), "Jones     ");
  EXPECT_EQ(table.age.number(), 7);
  EXPECT_EQ(Text("LAST"), "xemvar    ");
  // A field left without a change is not written.
  int writes = table.writes;
  screen.Keys({"Enter", "Enter"});
  ASSERT_TRUE(ReadForm([&] {
    DeclareGet(rt, 1, 0, "name->last");
    DeclareGet(rt, 2, 0, "AGE");
  }));
  EXPECT_EQ(table.writes, writes);
  EXPECT_THROW(DeclareGet(rt, 0, 0, "other->last"), RuntimeFault);
  // The table ends with this test body while the fixture's Runtime lives on, so the pointer to it
  // is taken back first.
  rt.set_field_access(nullptr);
}

}  // namespace
}  // namespace hal
