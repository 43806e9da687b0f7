// String built-ins. Texts are CP437 bytes; positions are 1-based as the
// language counts them. Out-of-range positions and counts are tolerated the
// way the language always has: they give the empty string or the nearest
// sensible result, never a fault.
#include <algorithm>
#include <string>

#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437_case.h"
#include "runtime/core/fault.h"
#include "runtime/lang/builtins/builtin_args.h"
#include "runtime/lang/builtins/builtins.h"
#include "runtime/lang/picture_format.h"

namespace hal {

namespace {

// Longest text REPLICATE() and SPACE() build; beyond it the call is a fault
// rather than an allocation that could take the machine's memory.
constexpr int64_t kMaxBuiltText = 1 << 20;

// The text of argument 0 in the type of the argument (memo stays memo).
Value SameKindText(const Value& original, std::string&& text) {
  Value out = original.type() == Type::kMemo ? Value::Memo(text) : Value::Chars(std::move(text));
  return out;
}

Value Upper(Runtime&, std::span<Value> args) {
  BuiltinArgs a("UPPER", args);
  return Value::Chars(Cp437Upper(a.Text(0)));
}

Value Lower(Runtime&, std::span<Value> args) {
  BuiltinArgs a("LOWER", args);
  return Value::Chars(Cp437Lower(a.Text(0)));
}

Value Trim(Runtime&, std::span<Value> args) {
  BuiltinArgs a("TRIM", args);
  return Value::Chars(TrimTrailingBlanks(a.Text(0)));
}

Value LTrim(Runtime&, std::span<Value> args) {
  BuiltinArgs a("LTRIM", args);
  return Value::Chars(TrimLeadingBlanks(a.Text(0)));
}

Value AllTrim(Runtime&, std::span<Value> args) {
  BuiltinArgs a("ALLTRIM", args);
  return Value::Chars(TrimBlanks(a.Text(0)));
}

// SUBSTR(s, start [, count]). A start of 0 counts as 1; a negative start
// counts from the end (-1 is the last character; before the beginning is
// clamped to it); a start past the end or a count below 1 gives "".
Value Substr(Runtime&, std::span<Value> args) {
  BuiltinArgs a("SUBSTR", args);
  const std::string& s = a.Text(0);
  const int64_t len = static_cast<int64_t>(s.size());
  int64_t start = a.Integer(1);
  if (start < 0) start = std::max<int64_t>(1, len + start + 1);
  if (start == 0) start = 1;
  if (start > len) return Value::Chars("");
  int64_t count = a.IntegerOr(2, len);
  if (count <= 0) return Value::Chars("");
  count = std::min(count, len - start + 1);
  return Value::Chars(std::string_view(s).substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

// LEFT() of something that is not text is "", as older programs rely on.
Value Left(Runtime&, std::span<Value> args) {
  BuiltinArgs a("LEFT", args);
  if (!a.At(0).is_text()) return Value::Chars("");
  const std::string& s = a.Text(0);
  int64_t n = std::clamp<int64_t>(a.Integer(1), 0, static_cast<int64_t>(s.size()));
  return Value::Chars(std::string_view(s).substr(0, static_cast<size_t>(n)));
}

Value Right(Runtime&, std::span<Value> args) {
  BuiltinArgs a("RIGHT", args);
  const std::string& s = a.Text(0);
  int64_t n = std::clamp<int64_t>(a.Integer(1), 0, static_cast<int64_t>(s.size()));
  return Value::Chars(std::string_view(s).substr(s.size() - static_cast<size_t>(n)));
}

// AT(needle, haystack): 1-based position of the first occurrence, 0 when
// there is none or the needle is empty.
Value At(Runtime&, std::span<Value> args) {
  BuiltinArgs a("AT", args);
  const std::string& needle = a.Text(0);
  const std::string& hay = a.Text(1);
  if (needle.empty()) return Value::Number(0);
  size_t pos = hay.find(needle);
  return Value::Number(pos == std::string::npos ? 0 : static_cast<double>(pos + 1));
}

Value Rat(Runtime&, std::span<Value> args) {
  BuiltinArgs a("RAT", args);
  const std::string& needle = a.Text(0);
  const std::string& hay = a.Text(1);
  if (needle.empty()) return Value::Number(0);
  size_t pos = hay.rfind(needle);
  return Value::Number(pos == std::string::npos ? 0 : static_cast<double>(pos + 1));
}

// STUFF(s, start, delete, insert): the start is held to 1 .. len+1 and the
// deleted count to what is there.
Value Stuff(Runtime&, std::span<Value> args) {
  BuiltinArgs a("STUFF", args);
  std::string s = a.Text(0);
  const int64_t len = static_cast<int64_t>(s.size());
  int64_t start = std::clamp<int64_t>(a.Integer(1), 1, len + 1);
  int64_t remove = std::clamp<int64_t>(a.Integer(2), 0, len - start + 1);
  const std::string& insert = a.Text(3);
  s.replace(static_cast<size_t>(start - 1), static_cast<size_t>(remove), insert);
  return SameKindText(a.At(0), std::move(s));
}

// STRTRAN(s, search [, replace [, first [, count]]]): replaces occurrences
// of `search`, beginning with the first-th one (default 1), at most `count`
// of them (default all). An empty search text changes nothing.
Value StrTran(Runtime&, std::span<Value> args) {
  BuiltinArgs a("STRTRAN", args);
  const std::string& s = a.Text(0);
  const std::string& search = a.Text(1);
  std::string replace = a.Has(2) ? a.Text(2) : std::string();
  int64_t first = std::max<int64_t>(1, a.IntegerOr(3, 1));
  int64_t count = a.IntegerOr(4, -1);
  if (search.empty() || count == 0) return SameKindText(a.At(0), std::string(s));
  // Growth is held to the same bound as REPLICATE (or the text's own size).
  const size_t limit = std::max(static_cast<size_t>(kMaxBuiltText), s.size());
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  int64_t seen = 0, done = 0;
  while (true) {
    size_t hit = s.find(search, pos);
    if (hit == std::string::npos) break;
    ++seen;
    out.append(s, pos, hit - pos);
    if (seen >= first && (count < 0 || done < count)) {
      if (out.size() + replace.size() > limit) a.Bad("string too long");
      out += replace;
      ++done;
    } else {
      out += search;
    }
    pos = hit + search.size();
  }
  out.append(s, pos, std::string::npos);
  return SameKindText(a.At(0), std::move(out));
}

Value Replicate(Runtime&, std::span<Value> args) {
  BuiltinArgs a("REPLICATE", args);
  const std::string& s = a.Text(0);
  int64_t n = a.Integer(1);
  if (n <= 0 || s.empty()) return Value::Chars("");
  if (n > kMaxBuiltText / static_cast<int64_t>(s.size())) a.Bad("string too long");
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) out += s;
  return Value::Chars(std::move(out));
}

Value Space(Runtime&, std::span<Value> args) {
  BuiltinArgs a("SPACE", args);
  int64_t n = a.Integer(0);
  if (n <= 0) return Value::Chars("");
  if (n > kMaxBuiltText) a.Bad("string too long");
  return Value::Chars(std::string(static_cast<size_t>(n), ' '));
}

// LEN() of text or of an array.
Value Len(Runtime&, std::span<Value> args) {
  BuiltinArgs a("LEN", args);
  const Value& v = a.At(0);
  if (v.is_text()) return Value::Number(static_cast<double>(v.text().size()));
  if (v.is_array()) return Value::Number(static_cast<double>(v.array().size()));
  a.Mismatch(0);
}

// CHR(n): the byte n modulo 256.
Value Chr(Runtime&, std::span<Value> args) {
  BuiltinArgs a("CHR", args);
  int64_t n = a.Integer(0) % 256;
  if (n < 0) n += 256;
  return Value::Chars(std::string(1, static_cast<char>(static_cast<unsigned char>(n))));
}

// ASC(s): the code of the first byte, 0 for "".
Value Asc(Runtime&, std::span<Value> args) {
  BuiltinArgs a("ASC", args);
  const std::string& s = a.Text(0);
  return Value::Number(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}

// SOUNDEX(s): the first letter and three digits coding the following
// consonants by sound (B F P V = 1, C G J K Q S X Z = 2, D T = 3, L = 4,
// M N = 5, R = 6). Repeated codes count once, also across H and W; vowels
// separate them. Characters that are not ASCII letters are skipped; text
// without letters gives "0000".
Value Soundex(Runtime&, std::span<Value> args) {
  BuiltinArgs a("SOUNDEX", args);
  //                           ABCDEFGHIJKLMNOPQRSTUVWXYZ
  static const char kCodes[] = "01230120022455012623010202";
  std::string out;
  char last = 0;
  for (char raw : a.Text(0)) {
    char c = AsciiUpper(raw);
    if (c < 'A' || c > 'Z') continue;
    char code = kCodes[c - 'A'];
    if (out.empty()) {
      out += c;
      last = code;
      continue;
    }
    if (c == 'H' || c == 'W') continue;  // do not separate equal codes
    if (code == '0') {
      last = 0;  // a vowel separates
      continue;
    }
    if (code != last) out += code;
    last = code;
    if (out.size() == 4) break;
  }
  if (out.empty()) return Value::Chars("0000");
  out.resize(4, '0');
  return Value::Chars(std::move(out));
}

// DESCEND(v): a value whose ascending order is the descending order of v
// (the encoding is described in builtins.h).
Value Descend(Runtime&, std::span<Value> args) {
  BuiltinArgs a("DESCEND", args);
  const Value& v = a.At(0);
  switch (v.type()) {
    case Type::kCharacter:
    case Type::kMemo: {
      std::string out = v.text();
      for (char& c : out) c = static_cast<char>((256 - static_cast<unsigned char>(c)) & 255);
      return Value::Chars(std::move(out));
    }
    case Type::kNumber: return Value::Number(v.number() == 0 ? 0.0 : -v.number(), v.width(), v.decimals());
    case Type::kDate: return Value::Number(v.day() == 0 ? 0.0 : -static_cast<double>(v.day()));
    case Type::kLogical: return Value::Logical(!v.logical());
    default: a.Mismatch(0);
  }
}

Value TransformFn(Runtime&, std::span<Value> args) {
  BuiltinArgs a("TRANSFORM", args);
  return Value::Chars(Transform(a.At(0), a.Text(1)));
}

// The IS... tests look at the first character; "" is never a match.
template <bool (*Test)(char)>
Value FirstCharTest(const char* name, std::span<Value> args) {
  BuiltinArgs a(name, args);
  const std::string& s = a.Text(0);
  return Value::Logical(!s.empty() && Test(s[0]));
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

void Add(FunctionRegistry& registry, const char* name, NativeFunction fn, int min_args, int max_args) {
  registry.Register(FunctionInfo{name, std::move(fn), FunctionKind::kBuiltin, min_args, max_args});
}

}  // namespace

void RegisterStringBuiltins(FunctionRegistry& registry) {
  Add(registry, "UPPER", Upper, 1, 1);
  Add(registry, "LOWER", Lower, 1, 1);
  Add(registry, "TRIM", Trim, 1, 1);
  Add(registry, "RTRIM", Trim, 1, 1);
  Add(registry, "LTRIM", LTrim, 1, 1);
  Add(registry, "ALLTRIM", AllTrim, 1, 1);
  Add(registry, "SUBSTR", Substr, 2, 3);
  Add(registry, "LEFT", Left, 2, 2);
  Add(registry, "RIGHT", Right, 2, 2);
  Add(registry, "AT", At, 2, 2);
  Add(registry, "RAT", Rat, 2, 2);
  Add(registry, "STUFF", Stuff, 4, 4);
  Add(registry, "STRTRAN", StrTran, 2, 5);
  Add(registry, "REPLICATE", Replicate, 2, 2);
  Add(registry, "SPACE", Space, 1, 1);
  Add(registry, "LEN", Len, 1, 1);
  Add(registry, "CHR", Chr, 1, 1);
  Add(registry, "ASC", Asc, 1, 1);
  Add(registry, "SOUNDEX", Soundex, 1, 1);
  Add(registry, "DESCEND", Descend, 1, 1);
  Add(registry, "TRANSFORM", TransformFn, 2, 2);
  Add(
      registry, "ISALPHA",
      [](Runtime&, std::span<Value> args) { return FirstCharTest<IsAsciiLetter>("ISALPHA", args); }, 1, 1);
  Add(
      registry, "ISDIGIT", [](Runtime&, std::span<Value> args) { return FirstCharTest<IsAsciiDigit>("ISDIGIT", args); },
      1, 1);
  Add(
      registry, "ISUPPER", [](Runtime&, std::span<Value> args) { return FirstCharTest<IsUpper>("ISUPPER", args); }, 1,
      1);
  Add(
      registry, "ISLOWER", [](Runtime&, std::span<Value> args) { return FirstCharTest<IsLower>("ISLOWER", args); }, 1,
      1);
}

}  // namespace hal
