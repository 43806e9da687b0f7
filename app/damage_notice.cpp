#include "app/damage_notice.h"

#include <string>
#include <vector>

#include "runtime/core/ascii_text.h"
#include "runtime/lang/memo_wrap.h"
#include "runtime/lang/value.h"
#include "runtime/runtime.h"
#include "runtime/storage/work_areas.h"
#include "ui/dialogs/message_box.h"

namespace hal {

namespace {

// Wide enough for the repair advice, narrow enough for the screen.
constexpr int kLineWidth = 60;

void AddWrapped(std::string_view text, std::vector<Value>* lines) {
  for (const std::string& line : WrapMemo(text, kLineWidth))
    lines->push_back(Value::Chars(std::string(TrimTrailingBlanks(line))));
}

}  // namespace

void ShowDataMessage(Runtime& rt, std::string_view what, std::string_view consequence, bool advise_repair) {
  std::vector<Value> lines;
  AddWrapped(what, &lines);
  if (!consequence.empty()) AddWrapped(consequence, &lines);
  if (advise_repair) lines.push_back(Value::Chars(std::string(kRepairAdvice)));
  // A message box holds nine lines; the advice is the one that must stay.
  while (lines.size() > ui::kMaxMessageLines) lines.erase(lines.end() - (advise_repair ? 2 : 1));
  ui::ShowMessage(rt, lines);
}

bool ReportTableDamage(Runtime& rt, int area) {
  const std::string damage = rt.work_areas().area(area).damage();
  if (damage.empty()) return false;
  ShowDataMessage(rt, damage + ".", kReadOnlyConsequence, true);
  return true;
}

}  // namespace hal
