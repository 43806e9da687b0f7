// The copies of console output (? and ??) that do not go to the screen: the
// printer while SET PRINTER is ON, the alternate file while SET ALTERNATE is
// ON. The console writes the screen side itself, when ScreenGetsOutput()
// says so (SET CONSOLE), and calls this class for the rest:
//
//   ?  items:  router.NewLine(); then router.Write(text of the items)
//   ?? items:  router.Write(text of the items)
//
// where the text of the items is the items as shown, separated by blanks.
#ifndef HALDOR_RUNTIME_SCREEN_OUTPUT_ROUTER_H_
#define HALDOR_RUNTIME_SCREEN_OUTPUT_ROUTER_H_

#include <string_view>

namespace hal {

class Runtime;

class OutputRouter {
 public:
  // Routes by the switches of `rt` as they are at each call.
  explicit OutputRouter(Runtime& rt) : rt_(rt) {}
  OutputRouter(const OutputRouter&) = delete;
  OutputRouter& operator=(const OutputRouter&) = delete;

  // True while console output goes to the screen (SET CONSOLE ON).
  bool ScreenGetsOutput() const;

  // Starts a new line (CR LF) on the printer and in the alternate file, as
  // each is switched on. Returns false when a copy failed: the printer's
  // failure() or the alternate file's error() tells which; the bytes are
  // kept for a retry.
  bool NewLine();
  // Continues the line on the printer and in the alternate file, as each is
  // switched on. Returns false as NewLine() does.
  bool Write(std::string_view text);

 private:
  Runtime& rt_;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_SCREEN_OUTPUT_ROUTER_H_
