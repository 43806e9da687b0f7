// Types arbitrary keys into a GET with an arbitrary picture and colour
// string, and restores arbitrary screen images at arbitrary places: any input
// must end in a result, a RuntimeFault or the end of the scripted keys, never
// a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/fault.h"
#include "runtime/forms/form_reader.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/headless_backend.h"
#include "runtime/screen/key_codes.h"

namespace {

// The keys a form reacts to; bytes below the table's size pick one of them,
// other bytes are typed as characters.
// clang-format off
constexpr int kKeys[] = {hal::key::kEnter, hal::key::kUp,       hal::key::kDown,     hal::key::kLeft,
                         hal::key::kRight, hal::key::kHome,     hal::key::kEnd,      hal::key::kDel,
                         hal::key::kBackspace, hal::key::kIns,  hal::key::kCtrlY,    hal::key::kCtrlU,
                         hal::key::kCtrlLeft, hal::key::kCtrlRight, hal::key::kPgDn, hal::key::kEsc,
                         hal::key::kCtrlHome, '.', '-', '0', '9', ' '};
// clang-format on

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 6), size - 6);
  size_t split = rest.find('\0');
  std::string_view picture = rest.substr(0, split);
  std::string_view keys = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
  size_t split2 = keys.find('\0');
  std::string_view colors = split2 == std::string_view::npos ? std::string_view() : keys.substr(split2 + 1);
  keys = keys.substr(0, split2);

  hal::Runtime rt;
  auto backend = std::make_unique<hal::HeadlessBackend>(rt);
  for (char c : keys) {
    unsigned char b = static_cast<unsigned char>(c);
    backend->QueueKey(b < sizeof kKeys / sizeof kKeys[0] ? kKeys[b] : b);
  }
  rt.console().set_backend(std::move(backend));
  rt.console().SetColor(colors);
  rt.switches().confirm = data[1] & 1;
  rt.switches().insert = data[1] & 2;
  rt.switches().exit_on_arrows = data[1] & 4;
  int width = data[2] % 90;
  hal::Value value;
  switch (data[0] % 4) {
    case 0: value = hal::Value::Chars(std::string(static_cast<size_t>(width), 'a')); break;
    case 1: value = hal::Value::Number(static_cast<int8_t>(data[3]) * 1.25, width % 20, data[4] % 6); break;
    case 2: value = hal::Value::Date(2440000 + data[3] * 100); break;
    default: value = hal::Value::Logical(data[3] & 1); break;
  }
  rt.memvars().Assign("MFIELD", value);
  try {
    hal::DeclareGet(rt, data[4] % 30 - 2, data[5] % 90 - 5, "MFIELD", picture);
    hal::FormReader(rt).Read();
  } catch (const hal::RuntimeFault&) {
  } catch (const hal::InputExhausted&) {
  }
  // Screen images of any length restored anywhere.
  hal::ScreenBuffer& screen = rt.console().screen();
  screen.Restore(data[2] % 40 - 10, data[3] % 100 - 10, data[4] % 40 - 10, data[5] % 100 - 10, rest);
  screen.Save(data[3] % 40 - 10, data[2] % 100 - 10, data[5] % 40 - 10, data[4] % 100 - 10);
  screen.Scroll(data[2] % 30, data[3] % 90, data[4] % 30, data[5] % 90, static_cast<int8_t>(data[1]), 7);
  return 0;
}
