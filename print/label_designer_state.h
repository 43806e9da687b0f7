// What the label designer's dialogs share while it runs: the working
// definition, the file in use, the tag list, the printing options and the
// fields of the open table.
#ifndef HALDOR_PRINT_LABEL_DESIGNER_STATE_H_
#define HALDOR_PRINT_LABEL_DESIGNER_STATE_H_

#include <string>
#include <vector>

#include "print/label_definition.h"
#include "print/label_printing.h"
#include "runtime/lang/value.h"

namespace hal {

class Runtime;

struct LabelDesignerState {
  LabelDefinition def;       // LABEL_HGT ... LBLS_ACCRO and LINES
  std::string current_file;  // CURR_FILE: "" when none
  LabelSheetOptions sheets;  // SHEETS, NBRONPAGE, TOPMARG, PAUSEBETWE, EJECTEACH
  // LF_FLDS, LF_DESC, LF_TYPES.
  std::vector<std::string> field_names;
  std::vector<std::string> field_descriptions;
  std::vector<std::string> field_types;
  // The field names as an array value, for the tagging browse.
  Value field_names_array;
};

// Item 4, "Dimensions of Label File".
void RunLabelDimensionsDialog(Runtime& rt, LabelDesignerState& state);
// Item 5, "Contents of Label File".
void RunLabelContentsEditor(Runtime& rt, LabelDesignerState& state);
// Item 7, "Generate Mailing Labels". The tag list is the private array
// TAGGED.
void RunGenerateLabels(Runtime& rt, LabelDesignerState& state);

// Saves the definition into the file in use; a save that cannot be made is
// told (the file gone, not a label file, read-only, a full disk).
void SaveLabelDefinition(Runtime& rt, const LabelDesignerState& state);

}  // namespace hal

#endif  // HALDOR_PRINT_LABEL_DESIGNER_STATE_H_
