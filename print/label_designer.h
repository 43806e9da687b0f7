// The label designer behind "Labels & Rolodex": label files opened,
// created and erased, their dimensions and contents edited, the test
// pattern and the labels printed.
#ifndef HALDOR_PRINT_LABEL_DESIGNER_H_
#define HALDOR_PRINT_LABEL_DESIGNER_H_

namespace hal {

class FunctionRegistry;
class Runtime;
class Value;

// CLABEL(fields, descriptions, types): runs the designer on the table of
// the current work area until Quit or Esc, and restores the screen. When
// the three are not all arrays they are made from the table's structure
// (the names again as descriptions). F10 ends the designer's forms as
// Ctrl-W does while it runs.
void RunLabelDesigner(Runtime& rt, const Value& fields, const Value& descriptions, const Value& types);

// Registers SFLB_PARSE(line) -> L, the content-line check, and SFLB_21(text)
// -> C, the line cleaner. Neither changes anything; SFLB_PARSE tells "Not a
// valid expression" in a message box when it refuses.
void RegisterLabelFunctions(FunctionRegistry& registry);

}  // namespace hal

#endif  // HALDOR_PRINT_LABEL_DESIGNER_H_
