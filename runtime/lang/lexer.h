// Splits an expression text into tokens.
//
// The language has one context-dependent token: "[" starts a string literal
// in operand position ([Yes]) and a subscript after an operand (names[2]).
// The lexer remembers whether the previous token ended an operand to tell
// the two apart.
#ifndef HALDOR_RUNTIME_LANG_LEXER_H_
#define HALDOR_RUNTIME_LANG_LEXER_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace hal {

enum class TokenKind {
  kEnd,
  kNumber,  // 12, 1.50, .5
  kString,  // "x", 'x', [x]
  kTrue,    // .T. .Y.
  kFalse,   // .F. .N.
  kName,    // identifiers, including NIL, IIF and function names
  kLParen,
  kRParen,
  kLBracket,  // subscript
  kRBracket,
  kComma,
  kArrow,  // ->
  kPlus,
  kMinus,
  kStar,
  kSlash,
  kPercent,
  kPower,       // ^ or **
  kEqual,       // =
  kExactEqual,  // ==
  kNotEqual,    // <> # !=
  kLess,
  kGreater,
  kLessEqual,
  kGreaterEqual,
  kDollar,  // substring test
  kNot,     // ! .NOT.
  kAnd,     // .AND.
  kOr,      // .OR.
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string_view text;  // names: the name; strings: the contents without quotes
  double number = 0;      // kNumber
  int decimals = 0;       // kNumber: digits after the decimal point
  size_t position = 0;    // 0-based offset of the token in the text
};

// A printable name of a token kind for syntax-error messages.
const char* TokenKindName(TokenKind kind);

class Lexer {
 public:
  // `text` must outlive the lexer and the tokens it returns.
  explicit Lexer(std::string_view text) : text_(text) {}
  Lexer(const Lexer&) = delete;
  Lexer& operator=(const Lexer&) = delete;

  // Reads the next token into `out`. Returns false and fills `error` with a
  // description ("Unterminated string at column 4") when the text holds
  // something that is no token.
  bool Next(Token* out, std::string* error);

 private:
  bool LexNumber(Token* out, std::string* error);
  bool LexDotWord(Token* out, std::string* error);

  std::string_view text_;
  size_t pos_ = 0;
  bool after_operand_ = false;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_LEXER_H_
