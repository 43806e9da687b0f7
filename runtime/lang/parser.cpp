/*
 * Builds an expression tree by recursive descent with one token of lookahead. ParseExpression
 * loads the first token, then each level parses its operands through the next tighter level and
 * loops over its own operators. Parentheses, subscripts and call arguments start again at ParseOr.
 * A level method is entered with token_ on its first unread token and leaves it on the first one
 * it does not use. DepthGuard limits the parser's recursion and Checked the height of the tree;
 * errors leave as exceptions, so no partial tree is returned.
 */
#include "runtime/lang/parser.h"

#include <utility>
#include <vector>

#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"
#include "runtime/lang/evaluator.h"

namespace hal {

namespace {

[[noreturn]] void TooComplex() { throw RuntimeFault(FaultKind::kTooComplex, "Expression too complex"); }

}  // namespace

Parser::DepthGuard::DepthGuard(Parser& p) : parser_(p) {
  if (++parser_.depth_ > kMaxDepth) {
    // The destructor does not run for an object whose constructor throws, so the count is taken
    // back by hand.
    --parser_.depth_;
    TooComplex();
  }
}

Parser::Parser(std::string_view text) : text_(text), lexer_(text) {}

// Good for one call per parser, since lexer_ is not rewound. The length is checked before the
// first token is read.
NodePtr Parser::ParseExpression() {
  if (text_.size() > kMaxLength) throw RuntimeFault(FaultKind::kTooComplex, "Expression too long");
  Advance();
  if (token_.kind == TokenKind::kEnd) Fail("empty expression");
  NodePtr root = ParseOr();
  // ParseOr stops quietly at a token it cannot use; without this test "A B" would be accepted as
  // just A.
  if (token_.kind != TokenKind::kEnd) Fail(std::string("unexpected ") + TokenKindName(token_.kind));
  return root;
}

void Parser::Advance() {
  std::string error;
  if (!lexer_.Next(&token_, &error)) throw RuntimeFault(FaultKind::kSyntax, "Syntax error: " + error);
}

void Parser::Expect(TokenKind kind) {
  if (token_.kind != kind) {
    Fail(std::string("expected ") + TokenKindName(kind) + ", found " + TokenKindName(token_.kind));
  }
  Advance();
}

// The column is that of the current token, counted from 1. For a missing ")" it marks the token
// found in its place.
void Parser::Fail(const std::string& what) const {
  throw RuntimeFault(FaultKind::kSyntax, "Syntax error: " + what + " at column " + std::to_string(token_.position + 1));
}

NodePtr Parser::Checked(NodePtr node) const {
  // Long chains such as a+b+c+... nest without recursing in the parser;
  // the tree's height bounds the evaluator's recursion.
  if (node->height() > kMaxDepth) TooComplex();
  return node;
}

NodePtr Parser::ParseOr() {
  // Nested parentheses, subscripts and arguments all pass through here, so one guard covers them.
  // ParseNot and ParseUnary call themselves without coming back here and need their own.
  DepthGuard guard(*this);
  NodePtr left = ParseAnd();
  while (token_.kind == TokenKind::kOr) {
    Advance();
    // ParseAnd() does not touch `left`, so it does not matter which argument is evaluated first.
    left = Checked(MakeOr(std::move(left), ParseAnd()));
  }
  return left;
}

NodePtr Parser::ParseAnd() {
  NodePtr left = ParseNot();
  while (token_.kind == TokenKind::kAnd) {
    Advance();
    left = Checked(MakeAnd(std::move(left), ParseNot()));
  }
  return left;
}

// The operand is a whole comparison, so .NOT. A = B negates the result of A = B. Calling itself
// lets .NOT. be repeated.
NodePtr Parser::ParseNot() {
  if (token_.kind == TokenKind::kNot) {
    DepthGuard guard(*this);
    Advance();
    return Checked(MakeNot(ParseNot()));
  }
  return ParseComparison();
}

// Chains group from the left: A = B = C compares the logical result of A = B with C.
NodePtr Parser::ParseComparison() {
  NodePtr left = ParseAdditive();
  for (;;) {
    BinaryOp op;
    switch (token_.kind) {
      case TokenKind::kEqual: op = BinaryOp::kEqual; break;
      case TokenKind::kExactEqual: op = BinaryOp::kExactEqual; break;
      case TokenKind::kNotEqual: op = BinaryOp::kNotEqual; break;
      case TokenKind::kLess: op = BinaryOp::kLess; break;
      case TokenKind::kGreater: op = BinaryOp::kGreater; break;
      case TokenKind::kLessEqual: op = BinaryOp::kLessEqual; break;
      case TokenKind::kGreaterEqual: op = BinaryOp::kGreaterEqual; break;
      case TokenKind::kDollar: op = BinaryOp::kContains; break;
      default: return left;
    }
    Advance();
    left = Checked(MakeBinary(op, std::move(left), ParseAdditive()));
  }
}

// Looping instead of recursing on the right makes 10 - 4 - 3 into (10 - 4) - 3, which is 3.
NodePtr Parser::ParseAdditive() {
  NodePtr left = ParseMultiplicative();
  while (token_.kind == TokenKind::kPlus || token_.kind == TokenKind::kMinus) {
    BinaryOp op = token_.kind == TokenKind::kPlus ? BinaryOp::kAdd : BinaryOp::kSubtract;
    Advance();
    left = Checked(MakeBinary(op, std::move(left), ParseMultiplicative()));
  }
  return left;
}

NodePtr Parser::ParseMultiplicative() {
  NodePtr left = ParsePower();
  for (;;) {
    BinaryOp op;
    switch (token_.kind) {
      case TokenKind::kStar: op = BinaryOp::kMultiply; break;
      case TokenKind::kSlash: op = BinaryOp::kDivide; break;
      case TokenKind::kPercent: op = BinaryOp::kModulo; break;
      default: return left;
    }
    Advance();
    left = Checked(MakeBinary(op, std::move(left), ParsePower()));
  }
}

// 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2, which is 64. The sign binds tighter than the power, so -2 ^ 2 is 4,
// and 2 ^ -1 needs no parentheses.
NodePtr Parser::ParsePower() {
  NodePtr left = ParseUnary();
  while (token_.kind == TokenKind::kPower) {
    Advance();
    left = Checked(MakeBinary(BinaryOp::kPower, std::move(left), ParseUnary()));
  }
  return left;
}

NodePtr Parser::ParseUnary() {
  if (token_.kind == TokenKind::kPlus || token_.kind == TokenKind::kMinus) {
    DepthGuard guard(*this);
    bool minus = token_.kind == TokenKind::kMinus;
    Advance();
    return Checked(MakeNegate(minus, ParseUnary()));
  }
  if (token_.kind == TokenKind::kNot) {
    // "!" in operand position, as in LOGFLD = !OTHER: it applies to the
    // operand alone. At the start of a term ParseNot() takes it first.
    DepthGuard guard(*this);
    Advance();
    return Checked(MakeNot(ParseUnary()));
  }
  return ParsePostfix();
}

// Subscripts may follow any primary, so a call's result or a parenthesised expression can be
// indexed too.
NodePtr Parser::ParsePostfix() {
  NodePtr node = ParsePrimary();
  while (token_.kind == TokenKind::kLBracket) {
    Advance();
    // names[i, j] is names[i][j].
    for (;;) {
      node = Checked(MakeSubscript(std::move(node), ParseOr()));
      if (token_.kind != TokenKind::kComma) break;
      Advance();
    }
    Expect(TokenKind::kRBracket);
  }
  return node;
}

NodePtr Parser::ParsePrimary() {
  switch (token_.kind) {
    case TokenKind::kNumber: {
      // The literal is built before Advance(), which overwrites token_.
      NodePtr n = MakeLiteral(Value::Number(token_.number, Value::kNoWidth, token_.decimals));
      Advance();
      return n;
    }
    case TokenKind::kString: {
      NodePtr n = MakeLiteral(Value::Chars(token_.text));
      Advance();
      return n;
    }
    case TokenKind::kTrue:
    case TokenKind::kFalse: {
      NodePtr n = MakeLiteral(Value::Logical(token_.kind == TokenKind::kTrue));
      Advance();
      return n;
    }
    case TokenKind::kLParen: {
      Advance();
      NodePtr inner = ParseOr();
      Expect(TokenKind::kRParen);
      // Parentheses leave no node behind; the shape of the tree carries the grouping.
      return inner;
    }
    case TokenKind::kName: {
      // `name` is used after Advance() has replaced token_, so the characters it views must
      // outlast that call.
      std::string_view name = token_.text;
      Advance();
      if (token_.kind == TokenKind::kLParen) return ParseCall(name);
      if (token_.kind == TokenKind::kArrow) {
        Advance();
        if (token_.kind != TokenKind::kName) Fail("expected a name after '->'");
        std::string_view field = token_.text;
        Advance();
        return MakeAliased(name, field);
      }
      // Tested after the call and alias forms, so in NIL( and NIL-> the word is an ordinary name.
      if (EqualsNoCase(name, "NIL")) return MakeLiteral(Value::Nil());
      return MakeName(name);
    }
    case TokenKind::kEnd: Fail("unexpected end of expression");
    default: Fail(std::string("unexpected ") + TokenKindName(token_.kind));
  }
}

NodePtr Parser::ParseCall(std::string_view name) {
  // With the guard in ParseOr, each nested call uses two levels of kMaxDepth, where a parenthesis
  // uses one.
  DepthGuard guard(*this);
  Expect(TokenKind::kLParen);
  std::vector<NodePtr> args;
  if (token_.kind != TokenKind::kRParen) {
    for (;;) {
      // F(,A) gives a null and A, F(A,) gives A and a null, while F() skips the loop and gives an
      // empty list.
      if (token_.kind == TokenKind::kComma || token_.kind == TokenKind::kRParen) {
        args.push_back(nullptr);  // an omitted argument
      } else {
        args.push_back(ParseOr());
      }
      if (token_.kind != TokenKind::kComma) break;
      Advance();
    }
  }
  Expect(TokenKind::kRParen);
  if (EqualsNoCase(name, "IIF") || EqualsNoCase(name, "IF")) {
    // Omitted arguments are null and would otherwise go to MakeIif. The ")" has been read by now,
    // so the column reported is that of the token after it.
    if (args.size() != 3 || !args[0] || !args[1] || !args[2]) Fail("IIF() needs three arguments");
    return Checked(MakeIif(std::move(args[0]), std::move(args[1]), std::move(args[2])));
  }
  return Checked(MakeCall(name, std::move(args)));
}

}  // namespace hal
