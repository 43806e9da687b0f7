#include "exchange/contact_export.h"

#include <memory>

#include "exchange/command_contacts.h"
#include "exchange/contact_csv.h"
#include "exchange/contact_record.h"
#include "exchange/contact_vcard.h"
#include "exchange/output_target.h"
#include "exchange/progress_line.h"
#include "runtime/lang/expression.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_areas.h"

namespace hal {

ContactExportResult ExportContacts(Runtime& rt, ContactFormat format, const std::string& query, OutputTarget& out,
                                   ProgressLine& progress) {
  ContactExportResult result;
  result.error = OpenContactsForCommand(rt, ContactOrder::kRecordOrder);
  if (!result.error.empty()) return result;
  WorkArea& area = rt.work_areas().current();
  try {
    std::shared_ptr<Expression> condition;
    if (!query.empty()) {
      condition = Expression::Compile(rt, query);
      // The first record tells whether the text is a condition at all.
      if (!area.eof()) condition->EvaluateCondition(rt);
    }
    std::string text;
    if (format == ContactFormat::kCsv) {
      AppendContactCsvHeader(&text);
      out.Write(text);
    }
    const uint64_t total = area.LastRec();
    uint64_t seen = 0;
    for (area.GoTop(); !area.eof(); area.Skip()) {
      progress.Update(++seen, total);
      if (area.deleted()) continue;
      if (condition != nullptr && !condition->EvaluateCondition(rt)) continue;
      const ContactCard contact = ContactFromRecord(area);
      text.clear();
      if (format == ContactFormat::kVcard) {
        AppendContactVcard(contact, &text);
      } else {
        AppendContactCsv(contact, &text);
      }
      if (!out.Write(text)) break;
      ++result.exported;
    }
  } catch (const std::exception& fault) {
    result.error = (query.empty() ? "" : "--query " + query + ": ") + DescribeFault(fault);
  }
  rt.work_areas().CloseDatabases();
  return result;
}

}  // namespace hal
