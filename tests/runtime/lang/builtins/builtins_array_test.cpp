/*
 * Runs the array built-ins by name through CallBuiltin and compares the arrays afterwards as short
 * texts. ArrayOf builds the inputs, Show flattens the results, and tables of cases pair the two.
 * An array Value acts as a shared handle: the copy placed in the argument list and the one the
 * test keeps reach the same elements, so the effect of a call is read from the kept one. Positions
 * in the arguments and results count from 1, unlike the C++ indexes used to fill the arrays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/fault.h"
#include "runtime/runtime.h"
#include "tests/support/builtin_call.h"

namespace hal {
namespace {

Value C(const char* s) { return Value::Chars(s); }
Value N(double n) { return Value::Number(n); }

// An array of the given values; Value() entries stay unset.
Value ArrayOf(std::vector<Value> items) {
  // The array gets its full size first and the loop overwrites every slot. Assigning an unset
  // Value leaves that slot unset, which is how a case describes gaps.
  Value a = Value::NewArray(items.size());
  for (size_t i = 0; i < items.size(); ++i) a.array().elements()[i] = items[i];
  return a;
}

// The elements as text for compact comparison: numbers as digits, texts as
// themselves, unset as "_".
std::string Show(const Value& a) {
  std::string out;
  for (const Value& v : a.array().elements()) {
    if (!out.empty()) out += ",";
    // The order of the tests does not matter, as a value has one type. Numbers are cast to int, so
    // 2.7 and 2 would show alike; the cases keep to whole numbers. Types without a branch, such as
    // dates, show as "?".
    if (v.is_unset())
      out += "_";
    else if (v.is_number())
      out += std::to_string(static_cast<int>(v.number()));
    else if (v.is_text())
      out += v.text();
    else if (v.is_logical())
      out += v.logical() ? "T" : "F";
    else
      out += "?";
  }
  return out;
}

// The array keeps its length throughout. ADEL closes the gap and leaves the last element unset,
// and AINS pushes the last element out, so inserting at 2 in 1,2,3 gives 1,_,2. For AFILL the
// numbers after the fill value are start and count: 2 and 2 overwrite elements 2 and 3. ASORT
// takes start and count the same way: 2 and 2 sort just the middle of 3,1,2,0, while 2 alone sorts
// up to the end and gives 3,0,1,2.
TEST(ArrayBuiltins, ChangeTheCallersArrayInPlace) {
  Runtime rt;
  struct Case {
    const char* name;
    std::vector<Value> start;  // the array before the call
    std::vector<Value> more;   // the arguments after the array
    const char* after;
  } cases[] = {
      {"AFILL", {N(1), N(2), N(3), N(4)}, {N(0)}, "0,0,0,0"},
      {"AFILL", {N(1), N(2), N(3), N(4)}, {N(0), N(2), N(2)}, "1,0,0,4"},
      {"AFILL", {N(1), N(2), N(3), N(4)}, {N(0), N(3), N(99)}, "1,2,0,0"},
      {"AFILL", {N(1), N(2)}, {N(0), N(5)}, "1,2"},  // start outside: nothing
      {"AFILL", {Value(), Value()}, {C("x")}, "x,x"},
      {"ADEL", {N(1), N(2), N(3)}, {N(1)}, "2,3,_"},
      {"ADEL", {N(1), N(2), N(3)}, {N(3)}, "1,2,_"},
      {"ADEL", {N(1), N(2), N(3)}, {N(0)}, "1,2,3"},
      {"ADEL", {N(1), N(2), N(3)}, {N(4)}, "1,2,3"},
      {"AINS", {N(1), N(2), N(3)}, {N(2)}, "1,_,2"},
      {"AINS", {N(1), N(2), N(3)}, {N(3)}, "1,2,_"},
      {"AINS", {N(1), N(2), N(3)}, {N(-1)}, "1,2,3"},
      {"ASORT", {C("pear"), C("apple"), C("fig")}, {}, "apple,fig,pear"},
      {"ASORT", {N(3), N(1), N(2), N(0)}, {N(2), N(2)}, "3,1,2,0"},
      {"ASORT", {N(3), N(1), N(2), N(0)}, {N(2)}, "3,0,1,2"},
      {"ASORT", {C("b"), Value(), C("a"), Value()}, {}, "a,b,_,_"},  // unset ones move behind
      {"ASORT", {Value(), Value()}, {}, "_,_"},
      {"ASORT", {N(2), C("b"), N(1), C("a")}, {}, "a,b,1,2"},  // texts before numbers
      {"ASORT", {C("b"), C("a")}, {N(9)}, "b,a"},
      {"ASORT", {}, {}, ""},
  };
  for (const Case& c : cases) {
    // The call changes the array, so each case works on a new one and c.start stays intact for the
    // failure message.
    Value arr = ArrayOf(c.start);
    std::vector<Value> args = {arr};
    args.insert(args.end(), c.more.begin(), c.more.end());
    Value result = CallBuiltin(rt, c.name, args);
    EXPECT_EQ(Show(arr), c.after) << c.name << " " << Show(ArrayOf(c.start));
    // Equal handles prove identity. A built-in that returned a changed copy could match on
    // contents and would still fail here.
    EXPECT_EQ(result.array_handle(), arr.array_handle()) << c.name;  // returns the same array
  }
}

// The optional arguments are source start, count and target start. With 1, 3 and 2 the three
// elements would land on 2, 3 and 4; the target ends at 3, so the last one is dropped and _,1,2
// remains.
TEST(ArrayBuiltins, Acopy) {
  Runtime rt;
  struct Case {
    std::vector<Value> more;  // after (source, target)
    const char* target;
  } cases[] = {
      {{}, "1,2,3"},
      {{N(2)}, "2,3,_"},
      {{N(2), N(1)}, "2,_,_"},
      {{N(1), N(3), N(2)}, "_,1,2"},  // cut at the target's end
      {{N(1), N(3), N(4)}, "_,_,_"},  // target start outside
      {{N(4)}, "_,_,_"},
  };
  for (const Case& c : cases) {
    Value source = ArrayOf({N(1), N(2), N(3)});
    // The target starts unset, so "_" in the expected text marks a slot the copy did not touch.
    Value target = Value::NewArray(3);
    std::vector<Value> args = {source, target};
    args.insert(args.end(), c.more.begin(), c.more.end());
    CallBuiltin(rt, "ACOPY", args);
    EXPECT_EQ(Show(target), c.target);
    EXPECT_EQ(Show(source), "1,2,3");
  }
  // Copying an array onto itself, shifted, copies the original elements.
  Value self = ArrayOf({N(1), N(2), N(3), N(4)});
  // Elements 1 to 3 go to positions 2 to 4 of the same array. A plain front-to-back copy would
  // read slots it had just overwritten and give 1,1,1,1.
  CallBuiltin(rt, "ACOPY", {self, self, N(1), N(3), N(2)});
  EXPECT_EQ(Show(self), "1,1,2,3");
}

TEST(ArrayBuiltins, Ascan) {
  Runtime rt;
  // The texts carry trailing blanks, which count under SET EXACT ON: "JONES" then misses the
  // padded element. SMITH stands at both ends so that a start of 2 must skip the first one and
  // find 6, and a count of 3 from there stops at element 4 and finds nothing.
  Value names = ArrayOf({C("SMITH   "), C("JONES   "), Value(), N(5), Value::Logical(true), C("SMITH   ")});
  struct Case {
    std::vector<Value> more;
    bool exact;
    int found;
  } cases[] = {
      {{C("JONES")}, false, 2},  // the element begins with the value
      {{C("JONES")}, true, 0},
      {{C("JONES   ")}, true, 2},
      {{C("SMITH"), N(2)}, false, 6},
      {{C("SMITH"), N(2), N(3)}, false, 0},
      {{N(5)}, false, 4},
      {{C("5")}, false, 0},  // other types never match
      {{Value::Logical(true)}, false, 5},
      {{C("")}, false, 1},  // an empty value matches any text under SET EXACT OFF
      {{C("X"), N(99)}, false, 0},
  };
  for (const Case& c : cases) {
    // The switch belongs to the Runtime that the cases share, so each case sets it and none
    // depends on the one before.
    rt.switches().exact = c.exact;
    std::vector<Value> args = {names};
    args.insert(args.end(), c.more.begin(), c.more.end());
    EXPECT_EQ(CallBuiltin(rt, "ASCAN", args), N(c.found));
  }
}

TEST(ArrayBuiltins, NonArraysFault) {
  Runtime rt;
  for (const char* name : {"AFILL", "ADEL", "AINS", "ASCAN", "ASORT", "ACOPY"}) {
    try {
      // The failure line runs only when the call returns normally. The try block is used in place
      // of EXPECT_THROW because the kind of the fault is checked too.
      CallBuiltin(rt, name, {C("not an array"), N(1)});
      ADD_FAILURE() << name << ": no fault";
    } catch (const RuntimeFault& f) {
      EXPECT_EQ(f.kind(), FaultKind::kTypeMismatch) << name;
    }
  }
  // Here the array is right and the position is a text, which is not converted to a number.
  EXPECT_THROW(CallBuiltin(rt, "ADEL", {Value::NewArray(2), C("1")}), RuntimeFault);
}

}  // namespace
}  // namespace hal
