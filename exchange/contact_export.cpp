/*
 * Walks the contact table from top to end and writes each record that passes the query as a vCard
 * or a CSV row. A record first becomes a ContactCard, which the chosen format's append function
 * turns into text for the output target. Once the open has succeeded, a rejected query, a thrown
 * fault and a normal end all close the databases before the result goes back.
 */
#include "exchange/contact_export.h"

#include "exchange/command_contacts.h"
#include "exchange/contact_csv.h"
#include "exchange/contact_record.h"
#include "exchange/contact_vcard.h"
#include "exchange/output_target.h"
#include "exchange/progress_line.h"
#include "find/query_condition.h"
#include "runtime/core/cp437.h"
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
    // The query is checked before anything is written, and a fault while
    // it runs stops the export.
    // The query comes as UTF-8, the table holds CP437.
    const std::string table_query = Utf8ToCp437(query);
    if (!table_query.empty() && !ConditionFitsTable(rt, table_query)) {
      rt.work_areas().CloseDatabases();
      result.error = "--query " + query + ": not a condition over the contact fields";
      return result;
    }
    GuardedCondition condition(rt, table_query);
    std::string text;
    if (format == ContactFormat::kCsv) {
      AppendContactCsvHeader(&text);
      out.Write(text);
    }
    const uint64_t total = area.LastRec();
    // Goes up before the deleted and query checks, so progress measures records passed, not
    // contacts written.
    uint64_t seen = 0;
    for (area.GoTop(); !area.eof(); area.Skip()) {
      progress.Update(++seen, total);
      if (area.cursor().deleted()) continue;
      const ConditionVerdict verdict = condition.Test();
      // The contacts written before the fault stay in the output and in the count.
      if (verdict == ConditionVerdict::kFault) {
        result.error = "--query " + query + ": " + condition.fault();
        break;
      }
      if (verdict == ConditionVerdict::kNoMatch) continue;
      const ContactCard contact = ContactFromRecord(area);
      // The append functions add to the end, so without this each write would repeat the contacts
      // before it.
      text.clear();
      if (format == ContactFormat::kVcard) {
        AppendContactVcard(contact, &text);
      } else {
        AppendContactCsv(contact, &text);
      }
      if (!out.Write(text)) break;
      // Reached only when the write reported success.
      ++result.exported;
    }
  } catch (const std::exception& fault) {
    result.error = "NAME.DBF: " + DescribeFault(fault);
  }
  rt.work_areas().CloseDatabases();
  return result;
}

}  // namespace hal
