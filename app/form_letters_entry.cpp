/*
 * Runs the form-letter utility over the contact table with one of three sets of field variables
 * that the user picks. Table, indexes and record pointer are set up before the question, so each
 * choice starts from the same position.
 */
#include "app/form_letters_entry.h"

#include <string>
#include <vector>

#include "app/contact_tables.h"
#include "print/form_letters.h"
#include "runtime/lang/memvar_store.h"
#include "runtime/lang/variable_value.h"
#include "runtime/runtime.h"
#include "runtime/screen/console.h"
#include "runtime/storage/work_area.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/array_pick.h"

namespace hal {

void FormLettersFromMenu(Runtime& rt) {
  WorkAreas& areas = rt.work_areas();
  // UseTable opens the file in the current area, so area 1 has to be selected first.
  areas.Select(1);
  UseTable(rt, "NAME.DBF");
  std::vector<std::string> indexes;
  for (const ContactIndex& index : kContactIndexes) {
    if (index.area == 1) indexes.push_back(index.file);
  }
  areas.current().indexes().SetIndex(indexes);
  areas.current().GoTop();

  ui::PickFromArrayOptions options;
  options.title = "Using: ";
  options.pick_on_letter = true;
  const int choice = ui::PickFromArray(rt, Value::Chars("TVIEW"), 10, 30, 15, 50, options);
  static const char* const kViews[][3] = {
      {"FLDS1", "DES1", "TYP1"}, {"FLDS2", "DES2", "TYP2"}, {"FLDSX", "DESX", "TYPX"}};
  // The range check also guards the array: 1 reads row 0, 3 reads the FLDSX row.
  if (choice >= 1 && choice <= 3) {
    const auto& view = kViews[choice - 1];
    RunFormLetters(rt, VariableValue(rt, view[0]), VariableValue(rt, view[1]), VariableValue(rt, view[2]));
  }
  rt.console().Clear();
}

}  // namespace hal
