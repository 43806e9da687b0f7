#include "runtime/core/cp437_case.h"

namespace hal {

std::string Cp437Upper(std::string_view text) {
  std::string out(text);
  Cp437UpperInPlace(&out);
  return out;
}

std::string Cp437Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Cp437Lower(c);
  return out;
}

void Cp437UpperInPlace(std::string* text) {
  for (char& c : *text) c = Cp437Upper(c);
}

}  // namespace hal
