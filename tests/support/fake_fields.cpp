/*
 * Keeps tables in memory and serves field access in two steps: ResolveField turns a name into an
 * area number and field index, then ReadField and WriteField use that binding at whichever record
 * the area's pointer is on. Area and record numbers count from 1 and field indexes from 0, hence
 * the subtractions throughout. Area numbers are not range-checked, so callers pass only those
 * AddArea returned.
 */
#include "tests/support/fake_fields.h"

#include <utility>

#include "runtime/core/ascii_text.h"

namespace hal::testing {

int FakeFields::AddArea(std::string alias, std::vector<Field> fields) {
  Area a;
  a.alias = std::move(alias);
  a.fields = std::move(fields);
  areas_.push_back(std::move(a));
  if (current_ == 0) current_ = 1;
  ++generation_;
  return static_cast<int>(areas_.size());
}

void FakeFields::AddRecord(int area, std::vector<Value> values) {
  Area& a = areas_[area - 1];
  // Fills missing trailing values with default ones and drops extras, so a resolved field index is
  // valid in each record.
  values.resize(a.fields.size());
  a.records.push_back(std::move(values));
  a.deleted.push_back(false);
}

void FakeFields::Select(int area) {
  current_ = area;
  // An unaliased name resolves against current_, so a binding kept from before the switch may name
  // the wrong area; the new generation reveals that.
  ++generation_;
}

void FakeFields::Go(int area, size_t recno) { areas_[area - 1].recno = recno; }

void FakeFields::SetDeleted(int area, size_t recno, bool deleted) { areas_[area - 1].deleted[recno - 1] = deleted; }

bool FakeFields::eof(int area) const {
  const Area& a = areas_[area - 1];
  // A new area starts at recno 1, so it is at end of file until its first record is added.
  return a.recno < 1 || a.recno > a.records.size();
}

bool FakeFields::deleted() const {
  if (current_ == 0 || eof(current_)) return false;
  const Area& a = areas_[current_ - 1];
  return a.deleted[a.recno - 1];
}

bool FakeFields::ResolveField(std::string_view alias, std::string_view name, FieldBinding* out) {
  ++resolve_calls_;
  int area = 0;
  if (alias.empty()) {
    area = current_;
  } else {
    for (size_t i = 0; i < areas_.size(); ++i) {
      // The scan does not stop at a match, so the last of several areas with the same alias wins.
      if (EqualsNoCase(areas_[i].alias, alias)) area = static_cast<int>(i) + 1;
    }
  }
  if (area == 0) return false;
  const Area& a = areas_[area - 1];
  for (size_t f = 0; f < a.fields.size(); ++f) {
    if (EqualsNoCase(a.fields[f].name, name)) {
      out->area = area;
      out->field = static_cast<int>(f);
      return true;
    }
  }
  return false;
}

void FakeFields::ReadField(const FieldBinding& binding, Value* out) {
  const Area& a = areas_[binding.area - 1];
  const Field& f = a.fields[binding.field];
  const Value* stored = eof(binding.area) ? nullptr : &a.records[a.recno - 1][binding.field];
  switch (f.type) {
    case 'C': {
      out->SetChars(stored && stored->is_text() ? std::string_view(stored->text()) : std::string_view());
      std::string& s = out->mutable_text();
      // With width 10, "Smith" gains 5 blanks and end of file gives 10; this step never shortens
      // text.
      if (s.size() < static_cast<size_t>(f.width)) s.append(f.width - s.size(), ' ');
      break;
    }
    case 'N': out->SetNumber(stored && stored->is_number() ? stored->number() : 0, f.width, f.decimals); break;
    case 'D': out->SetDate(stored && stored->is_date() ? stored->day() : 0); break;
    case 'L': out->SetLogical(stored && stored->is_logical() && stored->logical()); break;
    default: out->SetMemo(stored && stored->is_text() ? std::string_view(stored->text()) : std::string_view()); break;
  }
}

bool FakeFields::WriteField(const FieldBinding& binding, const Value& value) {
  Area& a = areas_[binding.area - 1];
  if (eof(binding.area)) return false;
  // Stays false for a value of another kind or an unlisted type letter, and the record is then
  // left unchanged.
  bool fits = false;
  switch (a.fields[binding.field].type) {
    case 'C':
    case 'M': fits = value.is_text(); break;
    case 'N': fits = value.is_number(); break;
    case 'D': fits = value.is_date(); break;
    case 'L': fits = value.is_logical(); break;
  }
  if (!fits) return false;
  a.records[a.recno - 1][binding.field] = value;
  return true;
}

}  // namespace hal::testing
