/*
 * Fills the function registry with small adapters between expression values and the console. Each
 * lambda finds its console or switches through the Runtime passed at call time and captures
 * nothing, so one registry entry holds no screen state of its own. Optional arguments are read
 * leniently: most of a wrong type count as missing, while INKEY raises a fault for one. The
 * setting functions return the old value and change it only when given a usable argument.
 */
#include "runtime/screen/console_functions.h"

#include <cmath>
#include <span>

#include "runtime/core/fault.h"
#include "runtime/lang/function_registry.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"

namespace hal {

namespace {

// A numeric argument as a screen coordinate or count; missing or not a
// number reads as `fallback`.
int IntArg(std::span<Value> args, size_t i, int fallback) {
  // The checks must come before the cast, because converting a double that is not finite or does
  // not fit an int is undefined. Fractions are cut towards zero: 3.9 gives 3, -0.5 gives 0, and
  // 40000 is held at 32767.
  if (i >= args.size() || !args[i].is_number()) return fallback;
  double n = args[i].number();
  if (!std::isfinite(n)) return fallback;
  if (n > 32767) return 32767;
  if (n < -32768) return -32768;
  return static_cast<int>(n);
}

Value Int(int n) { return Value::Number(n); }

// Every console function reads or changes the console: TYPE() does not call
// it but answers with `result`, the type it returns.
void Add(FunctionRegistry& registry, const char* name, int min_args, int max_args, Type result, NativeFunction fn,
         FunctionEffect effect = FunctionEffect::kConsole) {
  FunctionInfo info;
  info.name = name;
  info.fn = std::move(fn);
  info.kind = FunctionKind::kBuiltin;
  info.min_args = min_args;
  info.max_args = max_args;
  // kConsole unless the caller says otherwise; INKEY passes kWaits because it can block.
  info.effect = effect;
  info.result = result;
  registry.Register(std::move(info));
}

}  // namespace

void RegisterConsoleFunctions(FunctionRegistry& registry) {
  // INKEY(seconds) from an expression text waits at most that long: 0 (or
  // less), which would wait without limit, takes a waiting key or gives 0 at
  // once, so no stored text can hang the program without a key.
  Add(
      registry, "INKEY", 0, 1, Type::kNumber,
      [](Runtime& rt, std::span<Value> args) {
        Keyboard& kb = rt.console().keyboard();
        if (args.empty()) return Int(kb.Poll());
        if (!args[0].is_number()) throw RuntimeFault(FaultKind::kTypeMismatch, "INKEY: argument is not a number");
        const double seconds = args[0].number();
        // Written as a negated comparison so that NaN, which is not greater than 0, also polls
        // instead of reaching the timed wait.
        if (!(seconds > 0)) return Int(kb.Poll());
        return Int(kb.Inkey(seconds));
      },
      FunctionEffect::kWaits);
  Add(registry, "LASTKEY", 0, 0, Type::kNumber,
      [](Runtime& rt, std::span<Value>) { return Int(rt.console().keyboard().last_key()); });
  Add(registry, "ROW", 0, 0, Type::kNumber, [](Runtime& rt, std::span<Value>) { return Int(rt.console().Row()); });
  Add(registry, "COL", 0, 0, Type::kNumber, [](Runtime& rt, std::span<Value>) { return Int(rt.console().Col()); });
  Add(registry, "ISCOLOR", 0, 0, Type::kLogical,
      [](Runtime& rt, std::span<Value>) { return Value::Logical(rt.console().IsColor()); });
  Add(registry, "SETCOLOR", 0, 1, Type::kCharacter, [](Runtime& rt, std::span<Value> args) {
    // An argument that is not text becomes an empty string, which makes SetColor() report the
    // setting without changing it.
    std::string_view text = !args.empty() && args[0].is_text() ? std::string_view(args[0].text()) : "";
    return Value::Chars(rt.console().SetColor(text));
  });
  Add(registry, "READVAR", 0, 0, Type::kCharacter,
      [](Runtime& rt, std::span<Value>) { return Value::Chars(rt.console().read_state().readvar); });
  Add(registry, "UPDATED", 0, 0, Type::kLogical,
      [](Runtime& rt, std::span<Value>) { return Value::Logical(rt.console().read_state().updated); });
  Add(registry, "READEXIT", 0, 1, Type::kLogical, [](Runtime& rt, std::span<Value> args) {
    // Read before the assignment, so that a program can switch the mode for one READ and then put
    // the returned value back.
    bool before = rt.switches().exit_on_arrows;
    if (!args.empty() && args[0].is_logical()) rt.switches().exit_on_arrows = args[0].logical();
    return Value::Logical(before);
  });
  Add(registry, "READINSERT", 0, 1, Type::kLogical, [](Runtime& rt, std::span<Value> args) {
    bool before = rt.switches().insert;
    // Changes the switch alone; the scoreboard shows the new state only after a call of
    // ShowInsertState().
    if (!args.empty() && args[0].is_logical()) rt.switches().insert = args[0].logical();
    return Value::Logical(before);
  });
  Add(registry, "TONE", 0, 2, Type::kNil, [](Runtime& rt, std::span<Value> args) {
    // Both numbers pass through IntArg(), so fractions are lost: a frequency of 440.7 sounds as
    // 440, and a missing one is passed as 0.
    rt.console().Tone(IntArg(args, 0, 0), IntArg(args, 1, 0));
    return Value::Nil();
  });
  Add(registry, "SAVESCREEN", 0, 4, Type::kCharacter, [](Runtime& rt, std::span<Value> args) {
    // Missing coordinates widen the rectangle to the screen's edges, so a call without arguments
    // saves the whole screen. RESTSCREEN uses the same fallbacks, which lets the two calls agree
    // on the area.
    return Value::Chars(rt.console().screen().Save(IntArg(args, 0, 0), IntArg(args, 1, 0),
                                                   IntArg(args, 2, ScreenBuffer::kRows - 1),
                                                   IntArg(args, 3, ScreenBuffer::kCols - 1)));
  });
  Add(registry, "RESTSCREEN", 0, 5, Type::kNil, [](Runtime& rt, std::span<Value> args) {
    // The saved text is the fifth argument, so the coordinates cannot be left out. With fewer
    // arguments, or a fifth that is not text, nothing is restored and no fault is raised.
    if (args.size() >= 5 && args[4].is_text()) {
      rt.console().screen().Restore(IntArg(args, 0, 0), IntArg(args, 1, 0), IntArg(args, 2, ScreenBuffer::kRows - 1),
                                    IntArg(args, 3, ScreenBuffer::kCols - 1), args[4].text());
    }
    return Value::Nil();
  });
}

}  // namespace hal
