// The record screen's command loop and the end of the program.
#ifndef HALDOR_APP_COMMAND_LOOP_H_
#define HALDOR_APP_COMMAND_LOOP_H_

namespace hal {

class RecordCommands;
class Runtime;
struct RecordContext;

// Shows the command bar at row 22, column 2 in "W+/R,I" ("w/n,i" on a
// monochrome display), one blank between items, each item's message centred
// on row 24, the highlight on the first item. Returns the command's number,
// 0 for Esc.
int ReadCommand(Runtime& rt, const RecordCommands& commands);

// The loop after start-up has drawn the frame: load and show the current
// record, read a command from the bar, carry it out, again, until Exit or
// Esc on the bar. A command the table refuses because it is damaged
// (RuntimeFault kData) is said so with the repair advice, one whose write
// the disk refused (WriteFailure, undone) is said so; the frame is drawn
// again and the loop goes on.
void RunCommandLoop(RecordContext& context, const RecordCommands& commands);

// The end of the program's screen: cursor on, default colour, screen
// cleared. The caller closes the tables.
void EndProgramScreen(Runtime& rt);

}  // namespace hal

#endif  // HALDOR_APP_COMMAND_LOOP_H_
