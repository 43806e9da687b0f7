// A small program that shows the console on a real terminal: a double frame,
// a coloured label, CP437 glyphs, and the code of every key it reads. The
// end-to-end test drives it in tmux; Q ends it.
#include <cstdio>
#include <string>

#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/screen/key_codes.h"
#include "runtime/screen/terminal_backend.h"

namespace {

void DrawScreen(hal::Console& con) {
  con.SetColorTo("");
  con.Clear();
  con.Frame(0, 0, 24, 79, true);
  con.Say(1, 2, "CONSOLE DEMO");
  std::string old = con.SetColor("W+/R");
  con.Say(3, 2, "COLOUR");
  con.SetColor("*GR+/B");
  con.Say(3, 10, "BLINK");
  con.SetColor(old);
  con.Say(5, 2, "Glyphs: \x18\x19\x1A\x1B \xFB \xB0\xB1\xB2 \xDB \x82\x81\x9C\xAB");
  con.Frame(7, 2, 9, 20, false);
  con.Say(20, 2, "Press keys; Q ends.");
}

}  // namespace

int main() {
  hal::Runtime rt;
  std::string error;
  auto terminal = hal::TerminalBackend::Open(&error);
  if (!terminal) {
    std::fprintf(stderr, "haldor-demo-console: %s\n", error.c_str());
    return 1;
  }
  hal::Console& con = rt.console();
  con.set_backend(std::move(terminal));
  DrawScreen(con);
  std::string history;
  for (;;) {
    int k = con.keyboard().Inkey(0);
    if (k == 'Q' || k == 'q') break;
    char line[40];
    std::snprintf(line, sizeof line, "Key: %-6d", k);
    con.Say(12, 2, line);
    history = std::to_string(k) + " " + history;
    if (history.size() > 74) history.resize(74);
    con.ClearToEndOfRow(14, 2);
    con.Say(14, 2, history);
    con.Frame(0, 0, 24, 79, true);
  }
  return 0;
}
