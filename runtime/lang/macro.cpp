#include "runtime/lang/macro.h"

#include "runtime/lang/memvar_store.h"

namespace hal {

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// Walks `text`, calling `plain(begin, end)` for stretches outside string
// literals and `literal(begin, end)` for literals with their quotes. The
// scan follows the lexer's rule for "[": a string in operand position, a
// subscript after a name, a number, ")" or "]".
template <typename Plain, typename Literal>
void Walk(std::string_view text, Plain plain, Literal literal) {
  size_t i = 0;
  size_t start = 0;
  bool after_operand = false;
  while (i < text.size()) {
    char c = text[i];
    if (c == '"' || c == '\'' || (c == '[' && !after_operand)) {
      char close = c == '[' ? ']' : c;
      size_t end = text.find(close, i + 1);
      if (end == std::string_view::npos) break;  // unterminated: leave it to the parser
      plain(start, i);
      literal(i, end + 1);
      i = end + 1;
      start = i;
      after_operand = true;
      continue;
    }
    if (IsNameChar(c)) {
      while (i < text.size() && IsNameChar(text[i])) ++i;
      after_operand = true;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '.') {
      // .T. .F. .Y. .N. end an operand; .AND. .OR. .NOT. do not; a point
      // inside a number (1.5) leaves the state as the digits set it.
      size_t j = i + 1;
      while (j < text.size() && IsNameChar(text[j])) ++j;
      if (j < text.size() && text[j] == '.' && j > i + 1) {
        size_t len = j - i - 1;
        char w = static_cast<char>(text[i + 1] & ~0x20);
        after_operand = len == 1 && (w == 'T' || w == 'F' || w == 'Y' || w == 'N');
        i = j + 1;
      } else {
        i = j;
      }
      continue;
    }
    after_operand = (c == ')' || c == ']');
    ++i;
  }
  plain(start, text.size());
}

}  // namespace

bool HasMacro(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return false;
  bool found = false;
  Walk(
      text, [&](size_t b, size_t e) { found = found || text.substr(b, e - b).find('&') != std::string_view::npos; },
      [](size_t, size_t) {});
  return found;
}

void SubstituteMacros(const MemvarStore& memvars, std::string_view text, std::string* out, std::string* unresolved) {
  out->clear();
  if (unresolved) unresolved->clear();
  Walk(
      text,
      [&](size_t b, size_t e) {
        size_t i = b;
        while (i < e) {
          char c = text[i];
          if (c != '&' || i + 1 >= e || !IsNameStart(text[i + 1])) {
            out->push_back(c);
            ++i;
            continue;
          }
          size_t name_end = i + 1;
          while (name_end < e && IsNameChar(text[name_end])) ++name_end;
          std::string_view name = text.substr(i + 1, name_end - i - 1);
          const Value* v = memvars.Find(name);
          if (v == nullptr || !v->is_text()) {
            out->append(text.substr(i, name_end - i));  // left as written
            if (unresolved && unresolved->empty()) unresolved->assign(name);
            i = name_end;
            continue;
          }
          out->append(v->text());
          i = name_end;
          if (i < e && text[i] == '.') ++i;  // "&name." : the point ends the macro
        }
      },
      [&](size_t b, size_t e) { out->append(text.substr(b, e - b)); });
}

}  // namespace hal
