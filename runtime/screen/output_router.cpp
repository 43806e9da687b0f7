/*
 * Copies console output to the printer and the alternate file, reading the switches anew at each
 * call.
 */
#include "runtime/screen/output_router.h"

#include "runtime/output/alternate_file.h"
#include "runtime/output/printer.h"
#include "runtime/runtime.h"

namespace hal {

bool OutputRouter::ScreenGetsOutput() const { return rt_.switches().console; }

bool OutputRouter::NewLine() {
  bool ok = true;
  if (rt_.switches().printer) ok = rt_.printer().NewLine() && ok;
  // The call stands to the left of &&, so the alternate file gets its copy even when the printer
  // failed.
  if (rt_.switches().alternate) ok = rt_.alternate().NewLine() && ok;
  return ok;
}

bool OutputRouter::Write(std::string_view text) {
  bool ok = true;
  if (rt_.switches().printer) ok = rt_.printer().Write(text) && ok;
  if (rt_.switches().alternate) ok = rt_.alternate().Write(text) && ok;
  return ok;
}

}  // namespace hal
