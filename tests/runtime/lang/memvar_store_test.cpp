/*
 * Pins down how names are bound in the variable store and which binding a lookup finds. A Frame
 * opens a procedure's scope and its destructor ends it, so the nested blocks in these tests stand
 * for calls and returns, and frames must end in the reverse order of their creation.
 */
#include "runtime/lang/memvar_store.h"

#include <gtest/gtest.h>

namespace hal {
namespace {

TEST(MemvarStore, NamesAreCaseInsensitiveAndSignificantToTen) {
  MemvarStore s;
  s.Assign("label_width", Value::Number(35));
  ASSERT_NE(s.Find("LABEL_WIDT"), nullptr);
  // Both spellings are cut to LABEL_WIDT and meet there; label_wid has nine characters and stays a
  // different name.
  EXPECT_EQ(s.Find("Label_WidthXYZ")->number(), 35);
  EXPECT_EQ(s.Find("label_wid"), nullptr);
}

TEST(MemvarStore, PrivateHidesOuterAndDiesWithItsFrame) {
  MemvarStore s;
  s.DeclarePublic("x") = Value::Number(1);
  {
    MemvarStore::Frame outer(s, "OUTER");
    s.DeclarePrivate("x") = Value::Number(2);
    {
      MemvarStore::Frame inner(s, "INNER");
      EXPECT_EQ(s.Find("x")->number(), 2);  // caller's private is visible
      s.Assign("x", Value::Number(3));      // and assignable by name
      s.Assign("y", Value::Number(9));      // a new name becomes INNER's private
    }
    // The assignment in INNER changed OUTER's private and not a copy, so it outlives INNER, while
    // y went with the frame.
    EXPECT_EQ(s.Find("x")->number(), 3);
    EXPECT_EQ(s.Find("y"), nullptr);
  }
  EXPECT_EQ(s.Find("x")->number(), 1);
}

TEST(MemvarStore, PublicDeclaredUnderAPrivateStaysHidden) {
  MemvarStore s;
  MemvarStore::Frame f(s, "P");
  s.DeclarePrivate("v") = Value::Chars("private");
  s.DeclarePublic("v");
  // The new public neither replaces the private nor changes its value.
  EXPECT_EQ(s.Find("v")->text(), "private");
}

TEST(MemvarStore, ParametersAndPcount) {
  MemvarStore s;
  std::vector<Value> args;
  args.push_back(Value::Chars("a"));
  MemvarStore::Frame f(s, "proc", {"p1", "p2"}, std::move(args));
  // One argument for two parameters: pcount counts what was passed, and p2 exists without a value.
  EXPECT_EQ(s.pcount(), 1);
  EXPECT_EQ(s.procedure_name(), "PROC");
  EXPECT_EQ(s.Find("p1")->text(), "a");
  ASSERT_NE(s.Find("p2"), nullptr);
  EXPECT_TRUE(s.Find("p2")->is_unset());
}

TEST(MemvarStore, GenerationChangesOnlyWhenBindingsDo) {
  MemvarStore s;
  s.Assign("a", Value::Number(1));
  uint64_t g = s.generation();
  s.Assign("a", Value::Number(2));
  // Overwriting a value keeps the binding, so the generation stands still; releasing the name
  // moves it.
  EXPECT_EQ(s.generation(), g);
  s.Release("a");
  EXPECT_NE(s.generation(), g);
  EXPECT_EQ(s.Find("a"), nullptr);
}

TEST(MemvarStore, ForEachVisibleInCreationOrder) {
  MemvarStore s;
  s.Assign("b", Value::Number(1));
  s.Assign("a", Value::Number(2));
  std::vector<std::string> names;
  s.ForEachVisible([&](const std::string& n, const Value&) { names.push_back(n); });
  EXPECT_EQ(names, (std::vector<std::string>{"B", "A"}));
}

}  // namespace
}  // namespace hal
