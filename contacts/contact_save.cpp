/*
 * Builds the full list of field values from the edit variables before touching the table, then
 * passes it on in a single append or replace.
 */
#include "contacts/contact_save.h"

#include <string>

#include "contacts/contact_layout.h"
#include "runtime/core/clock.h"
#include "runtime/core/text_utils.h"
#include "runtime/runtime.h"

namespace hal {

std::vector<FieldValue> EditBufferRecord(Runtime& rt, int32_t today) {
  std::vector<FieldValue> out;
  auto fields = ContactFields();
  for (int i = 0; i < kEditBufferFields; ++i) {
    const ContactField& field = fields[i];
    // The variable's name is "M" plus the field's, so FIRST is read from MFIRST.
    const Value* typed = rt.memvars().Find(std::string("M") + field.name);
    std::string text = typed != nullptr && typed->is_text() ? typed->text() : std::string();
    if (field.proper_case) text = ProperCase(text);
    // Pads or cuts to the field's width: "Ann" in FIRST gains 12 blanks, and text beyond 15
    // characters is lost.
    text.resize(static_cast<size_t>(field.width), ' ');
    out.push_back({field.name, Value::Chars(std::move(text))});
  }
  out.push_back({"DATE", Value::Date(today)});
  return out;
}

bool SaveEditBuffer(Runtime& rt, WorkArea& area, SaveTarget target) {
  const std::vector<FieldValue> record = EditBufferRecord(rt, rt.clock().Today());
  if (target == SaveTarget::kNewRecord) return area.changes().AppendRecordWith(record);
  return area.changes().ReplaceFields(record);
}

}  // namespace hal
