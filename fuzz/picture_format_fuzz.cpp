// Feeds arbitrary pictures, texts and numbers to the formatting code and the
// memo wrapper: any input must give a result or a RuntimeFault, never a
// crash.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/core/fault.h"
#include "runtime/lang/memo_wrap.h"
#include "runtime/lang/number_format.h"
#include "runtime/lang/picture_format.h"
#include "runtime/lang/value.h"

// The first eight bytes are the number's raw bits, so NaN and infinities occur too; the next two
// give width and decimals.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  double n = 0;
  std::memcpy(&n, data, sizeof n);
  int width = static_cast<int8_t>(data[8]);
  // The remainder keeps its sign, giving -39 to 39: byte 0x80 is -128 and becomes -8.
  int decimals = static_cast<int8_t>(data[9]) % 40;
  std::string_view rest(reinterpret_cast<const char*>(data + 10), size - 10);
  size_t split = rest.find('\0');
  std::string_view picture = rest.substr(0, split);
  // Without a zero byte the picture takes everything; npos + 1 would wrap to 0 and repeat it as
  // the text.
  std::string_view text = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
  try {
    hal::FormatNumber(n, width, decimals);
    hal::RoundHalfAwayFromZero(n, decimals);
    hal::NumberFromText(text);
    hal::Picture pic(picture);
    pic.Format(hal::Value::Number(n, width, decimals));
    pic.Format(hal::Value::Chars(text));
    pic.Format(hal::Value::Date(static_cast<int32_t>(width) * 1000));
    pic.DisplayWidth(hal::Value::Chars(text));
    char stored;
    // Unlike the signed width above, the position is the unsigned byte, 0 to 255, so it can lie
    // past the picture's end.
    pic.AcceptText(static_cast<size_t>(data[8]), data[9], &stored);
    hal::CountMemoLines(text, width);
    hal::MemoLine(text, width, decimals);
    hal::HardenSoftBreaks(text);
  } catch (const hal::RuntimeFault&) {
  }
  return 0;
}
