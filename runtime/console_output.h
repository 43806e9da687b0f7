// Connects the console's output to the printer and the alternate file: the
// copies of ? and ?? go through an OutputRouter, @ ... SAY under SET DEVICE
// TO PRINTER goes to the printer's SayAt(). A copy that cannot be delivered
// brings up the run time's Retry? (Y/N) report (FaultDialog) until it is
// delivered or the user ends the program. The Runtime connects its console
// this way when it is built.
#ifndef HALDOR_RUNTIME_CONSOLE_OUTPUT_H_
#define HALDOR_RUNTIME_CONSOLE_OUTPUT_H_

namespace hal {

class Runtime;

// Installs the console's output and SAY taps for `rt`.
void ConnectConsoleOutput(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_RUNTIME_CONSOLE_OUTPUT_H_
