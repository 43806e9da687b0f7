/*
 * Cuts an expression text into tokens, one for each call of Next(), which skips white space and
 * then chooses by the first character. Names, strings and operators are cut in Next() itself,
 * while numbers and dotted words go to helpers that share its position and operand flag. Token
 * texts are views into the source, so nothing is copied. On an error the position stays at the
 * offending character and the message gives its column.
 */
#include "runtime/lang/lexer.h"

#include <charconv>
#include <cstdio>

#include "runtime/core/ascii_text.h"

namespace hal {

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsAsciiDigit(c); }

// Offsets count from 0 but messages from 1, so offset 3 is reported as column 4.
std::string At(size_t pos) { return " at column " + std::to_string(pos + 1); }

// Printable characters are quoted; blanks, control codes and bytes from 127 up are given by
// number, such as "byte 200". The unsigned cast keeps high bytes from turning negative where char
// is signed.
std::string Describe(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 33 && u < 127) return std::string("'") + c + "'";
  char buf[16];
  std::snprintf(buf, sizeof buf, "byte %u", static_cast<unsigned>(u));
  return buf;
}

}  // namespace

const char* TokenKindName(TokenKind kind) {
  switch (kind) {
    case TokenKind::kEnd: return "end of text";
    case TokenKind::kNumber: return "number";
    case TokenKind::kString: return "string";
    case TokenKind::kTrue:
    case TokenKind::kFalse: return "logical";
    case TokenKind::kName: return "name";
    case TokenKind::kLParen: return "'('";
    case TokenKind::kRParen: return "')'";
    case TokenKind::kLBracket: return "'['";
    case TokenKind::kRBracket: return "']'";
    case TokenKind::kComma: return "','";
    case TokenKind::kArrow: return "'->'";
    case TokenKind::kPlus: return "'+'";
    case TokenKind::kMinus: return "'-'";
    case TokenKind::kStar: return "'*'";
    case TokenKind::kSlash: return "'/'";
    case TokenKind::kPercent: return "'%'";
    case TokenKind::kPower: return "'^'";
    case TokenKind::kEqual: return "'='";
    case TokenKind::kExactEqual: return "'=='";
    case TokenKind::kNotEqual: return "'<>'";
    case TokenKind::kLess: return "'<'";
    case TokenKind::kGreater: return "'>'";
    case TokenKind::kLessEqual: return "'<='";
    case TokenKind::kGreaterEqual: return "'>='";
    case TokenKind::kDollar: return "'$'";
    case TokenKind::kNot: return "'!'";
    case TokenKind::kAnd: return "'.AND.'";
    case TokenKind::kOr: return "'.OR.'";
  }
  return "token";
}

bool Lexer::Next(Token* out, std::string* error) {
  while (pos_ < text_.size() &&
         (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n')) {
    ++pos_;
  }
  *out = Token();
  out->position = pos_;
  if (pos_ >= text_.size()) {
    out->kind = TokenKind::kEnd;
    return true;
  }
  const char c = text_[pos_];
  // The flag is saved for the "[" test and then cleared, so each branch that ends an operand must
  // set it again. Operators, "(" and "," leave it false, which makes a following "[" open a
  // string.
  const bool was_operand = after_operand_;
  after_operand_ = false;

  auto single = [&](TokenKind kind, size_t length) {
    out->kind = kind;
    out->text = text_.substr(pos_, length);
    pos_ += length;
    return true;
  };
  auto next_is = [&](char n) { return pos_ + 1 < text_.size() && text_[pos_ + 1] == n; };

  if (IsNameStart(c)) {
    size_t end = pos_ + 1;
    while (end < text_.size() && IsNameChar(text_[end])) ++end;
    out->kind = TokenKind::kName;
    out->text = text_.substr(pos_, end - pos_);
    pos_ = end;
    after_operand_ = true;
    return true;
  }
  // This test must precede the switch, which sends every "." to LexDotWord(); without it ".5"
  // would be rejected as a broken dotted word.
  if (IsAsciiDigit(c) || (c == '.' && pos_ + 1 < text_.size() && IsAsciiDigit(text_[pos_ + 1]))) {
    if (!LexNumber(out, error)) return false;
    after_operand_ = true;
    return true;
  }
  // There are no escapes: a string ends at the first matching close character. Other quote marks
  // may stand inside, so [it's] holds it's.
  if (c == '"' || c == '\'' || (c == '[' && !was_operand)) {
    const char close = c == '[' ? ']' : c;
    size_t end = text_.find(close, pos_ + 1);
    if (end == std::string_view::npos) {
      *error = "Unterminated string" + At(pos_);
      return false;
    }
    out->kind = TokenKind::kString;
    out->text = text_.substr(pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    after_operand_ = true;
    return true;
  }
  switch (c) {
    case '.': return LexDotWord(out, error);
    case '(': return single(TokenKind::kLParen, 1);
    case ')': after_operand_ = true; return single(TokenKind::kRParen, 1);
    // Reached only after an operand, since the string branch above takes every other "[".
    case '[': return single(TokenKind::kLBracket, 1);
    case ']': after_operand_ = true; return single(TokenKind::kRBracket, 1);
    case ',': return single(TokenKind::kComma, 1);
    case '+': return single(TokenKind::kPlus, 1);
    // Two-character operators are tried before their one-character forms; otherwise "->" would
    // come out as a minus and a greater-than.
    case '-': return next_is('>') ? single(TokenKind::kArrow, 2) : single(TokenKind::kMinus, 1);
    case '*': return next_is('*') ? single(TokenKind::kPower, 2) : single(TokenKind::kStar, 1);
    case '/': return single(TokenKind::kSlash, 1);
    case '%': return single(TokenKind::kPercent, 1);
    case '^': return single(TokenKind::kPower, 1);
    case '$': return single(TokenKind::kDollar, 1);
    case '#': return single(TokenKind::kNotEqual, 1);
    case '=': return next_is('=') ? single(TokenKind::kExactEqual, 2) : single(TokenKind::kEqual, 1);
    case '!': return next_is('=') ? single(TokenKind::kNotEqual, 2) : single(TokenKind::kNot, 1);
    case '<':
      if (next_is('=')) return single(TokenKind::kLessEqual, 2);
      if (next_is('>')) return single(TokenKind::kNotEqual, 2);
      return single(TokenKind::kLess, 1);
    case '>': return next_is('=') ? single(TokenKind::kGreaterEqual, 2) : single(TokenKind::kGreater, 1);
    default: break;
  }
  *error = "Unexpected " + Describe(c) + At(pos_);
  return false;
}

bool Lexer::LexNumber(Token* out, std::string* error) {
  size_t start = pos_;
  size_t end = pos_;
  while (end < text_.size() && IsAsciiDigit(text_[end])) ++end;
  // Counted apart from the value because a double cannot keep trailing zeros: 1.50 gives 1.5 with
  // 2 decimals.
  int decimals = 0;
  // "1.AND." is the number 1 followed by .AND.: a point belongs to the
  // number only when a digit follows it.
  if (end + 1 < text_.size() && text_[end] == '.' && IsAsciiDigit(text_[end + 1])) {
    ++end;
    while (end < text_.size() && IsAsciiDigit(text_[end])) {
      ++end;
      ++decimals;
    }
  }
  double value = 0;
  auto [ptr, ec] = std::from_chars(text_.data() + start, text_.data() + end, value);
  // The scanned span must convert completely; a literal too large for a double fails here.
  if (ec != std::errc() || ptr != text_.data() + end) {
    *error = "Number out of range" + At(start);
    return false;
  }
  out->kind = TokenKind::kNumber;
  out->text = text_.substr(start, end - start);
  out->number = value;
  out->decimals = decimals;
  pos_ = end;
  return true;
}

bool Lexer::LexDotWord(Token* out, std::string* error) {
  // .T. .F. .Y. .N. .AND. .OR. .NOT. in any case.
  size_t end = pos_ + 1;
  while (end < text_.size() && IsNameChar(text_[end])) ++end;
  // A closing point and at least one character between the points are required, so ".AND" at the
  // end of the text and ".." both fail.
  if (end >= text_.size() || text_[end] != '.' || end == pos_ + 1) {
    *error = "Unexpected '.'" + At(pos_);
    return false;
  }
  std::string word;
  for (size_t i = pos_ + 1; i < end; ++i) word.push_back(AsciiUpper(text_[i]));
  TokenKind kind;
  // Logical literals are operands and set the flag; the operators below leave it cleared by
  // Next(), so in ".AND. [x]" the bracket opens a string.
  if (word == "T" || word == "Y") {
    kind = TokenKind::kTrue;
    after_operand_ = true;
  } else if (word == "F" || word == "N") {
    kind = TokenKind::kFalse;
    after_operand_ = true;
  } else if (word == "AND") {
    kind = TokenKind::kAnd;
  } else if (word == "OR") {
    kind = TokenKind::kOr;
  } else if (word == "NOT") {
    kind = TokenKind::kNot;
  } else {
    *error = "Unknown operator ." + word + "." + At(pos_);
    return false;
  }
  out->kind = kind;
  // The token text keeps both points: for ".T." at offset 0, end is 2 and the length 3.
  out->text = text_.substr(pos_, end + 1 - pos_);
  pos_ = end + 1;
  return true;
}

}  // namespace hal
