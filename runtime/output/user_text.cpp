/*
 * Converts between CP437 program text and the bytes of the user's text files. Reading judges the
 * encoding by the file's content, writing by the locale alone, so a file read as UTF-8 may be
 * written back as CP437. The locale is looked up on each call, and nothing is kept between calls.
 */
#include "runtime/output/user_text.h"

#include <cstdlib>

#include "runtime/core/ascii_text.h"
#include "runtime/core/cp437.h"
#include "runtime/lang/memo_wrap.h"
#include "runtime/output/file_ops.h"

namespace hal {

namespace {

// The locale variable that decides the character set, as setlocale() reads
// them: the first one set and not empty.
std::string CharacterLocale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

}  // namespace

TextEncoding UserTextEncoding() {
  // "en_US.UTF-8", "C.utf8", "de_DE.UTF-8@euro": the code set follows the
  // dot, up to a modifier.
  const std::string locale = CharacterLocale();
  const size_t dot = locale.find('.');
  if (dot == std::string::npos) return TextEncoding::kCp437;
  // In "de_DE.UTF-8@euro" the dot is at 5 and the @ at 11, so 11 - 5 - 1 = 5 characters remain.
  // Without an @ the count stays huge and substr() stops at the end.
  std::string codeset = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
  codeset = AsciiUpper(codeset);
  return codeset == "UTF-8" || codeset == "UTF8" ? TextEncoding::kUtf8 : TextEncoding::kCp437;
}

TextEncoding DetectTextEncoding(std::string_view sample, bool whole_file) {
  bool beyond_ascii = false;
  for (char c : sample) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      beyond_ascii = true;
      break;
    }
  }
  if (!beyond_ascii) return TextEncoding::kCp437;
  return IsWellFormedUtf8(sample, !whole_file) ? TextEncoding::kUtf8 : TextEncoding::kCp437;
}

std::string DecodeUserText(std::string_view bytes) {
  if (DetectTextEncoding(bytes, true) == TextEncoding::kUtf8) return Utf8ToCp437(bytes);
  return std::string(bytes);
}

std::string EncodeUserText(std::string_view text, TextEncoding encoding) {
  std::string plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Replaced before the UTF-8 conversion, which would turn byte 141 into a glyph. A 141 not
    // followed by LF is an ordinary character and stays.
    if (text[i] == kSoftReturn && i + 1 < text.size() && text[i + 1] == '\n') {
      plain += "\r\n";
      ++i;
    } else {
      plain.push_back(text[i]);
    }
  }
  return encoding == TextEncoding::kUtf8 ? Cp437TextToUtf8(plain) : plain;
}

std::string ReadUserTextFile(std::string_view name) {
  std::string bytes = MemoRead(name);
  // Cut before decoding, so bytes after the mark cannot sway the choice of encoding.
  if (const size_t mark = bytes.find('\x1A'); mark != std::string::npos) bytes.resize(mark);
  return DecodeUserText(bytes);
}

bool WriteUserTextFile(std::string_view name, std::string_view text, int* error) {
  return MemoWrite(name, EncodeUserText(text, UserTextEncoding()), error);
}

}  // namespace hal
