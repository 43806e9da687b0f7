/*
 * Keeps a table of lazily built work areas and the number of the current one, and resolves names
 * to fields through them. ResolveField() turns an alias and a name into an area number and field
 * index, which ReadField() and WriteField() later use without another lookup. A generation
 * counter, raised whenever the selection changes, tells holders of such bindings that a name may
 * now resolve differently.
 */
#include "runtime/storage/work_areas.h"

#include <string>

#include "runtime/core/ascii_text.h"
#include "runtime/core/fault.h"

namespace hal {

// One slot more than kMaxAreas, so that area n sits at index n; the slots start out null.
WorkAreas::WorkAreas(Runtime& rt) : rt_(rt), areas_(kMaxAreas + 1) {}

WorkAreas::~WorkAreas() {
  // Close in order so that every table is flushed; a failing last flush
  // must not escape a destructor.
  for (auto& a : areas_) {
    if (!a) continue;
    try {
      a->Close();
    } catch (const std::exception&) {
    }
  }
}

WorkArea& WorkAreas::area(int n) {
  if (n < 1 || n > kMaxAreas) {
    throw RuntimeFault(FaultKind::kBadArgument, "Work area " + std::to_string(n) + " does not exist");
  }
  auto& slot = areas_[static_cast<size_t>(n)];
  if (!slot) slot = std::make_unique<WorkArea>(rt_, *this, n);
  return *slot;
}

// Reselecting the current area leaves the generation alone, so bindings stay current. A
// ScopedSelect from area 1 to 3 and back raises it twice, say from 5 to 7.
void WorkAreas::SetCurrent(int n) {
  if (n == current_) return;
  current_ = n;
  ++generation_;
}

void WorkAreas::Select(int n) {
  if (n == 0) n = RequireFreeArea();
  area(n);  // checks the range
  SetCurrent(n);
}

void WorkAreas::Select(std::string_view alias) {
  int n = FindAlias(alias);
  if (n == 0) throw RuntimeFault(FaultKind::kBadArgument, "Alias not found: " + std::string(alias));
  SetCurrent(n);
}

// An empty alias is turned away first and matches no area; 0 can mean "none" because areas count
// from 1.
int WorkAreas::FindAlias(std::string_view alias) const {
  if (alias.empty()) return 0;
  for (int i = 1; i <= kMaxAreas; ++i) {
    const auto& a = areas_[static_cast<size_t>(i)];
    if (a && a->used() && EqualsNoCase(a->alias(), alias)) return i;
  }
  return 0;
}

int WorkAreas::FreeArea() const {
  for (int i = 1; i <= kMaxAreas; ++i) {
    const auto& a = areas_[static_cast<size_t>(i)];
    if (!a || !a->used()) return i;
  }
  return 0;
}

int WorkAreas::RequireFreeArea() const {
  const int free = FreeArea();
  if (free == 0) throw RuntimeFault(FaultKind::kOther, "Every work area is in use");
  return free;
}

// A fault from one area does not stop the others from closing; the first message is thrown once
// all have been tried and area 1 is current.
void WorkAreas::CloseDatabases() {
  std::string first_error;
  for (auto& a : areas_) {
    if (!a) continue;
    try {
      a->Close();
    } catch (const RuntimeFault& f) {
      if (first_error.empty()) first_error = f.what();
    }
  }
  SetCurrent(1);
  // SetCurrent() does nothing when area 1 was already current, so the generation is raised here
  // regardless.
  ++generation_;
  if (!first_error.empty()) throw RuntimeFault(FaultKind::kOther, first_error);
}

void WorkAreas::UnlockAll() {
  for (auto& a : areas_) {
    if (a && a->used()) a->changes().Unlock();
  }
}

WorkAreas::ScopedSelect::ScopedSelect(WorkAreas& areas, int n) : areas_(areas), previous_(areas.current_) {
  areas_.SetCurrent(n);
}

WorkAreas::ScopedSelect::~ScopedSelect() { areas_.SetCurrent(previous_); }

bool WorkAreas::ResolveField(std::string_view alias, std::string_view name, FieldBinding* out) {
  // An unqualified name looks only in the current area, which is why a changed selection outdates
  // bindings.
  int n = alias.empty() ? current_ : FindAlias(alias);
  if (n == 0) return false;
  const auto& a = areas_[static_cast<size_t>(n)];
  if (!a || !a->used()) return false;
  int field = a->record().FieldIndex(name);
  if (field < 0) return false;
  out->area = n;
  out->field = field;
  return true;
}

void WorkAreas::ReadField(const FieldBinding& binding, Value* out) {
  if (binding.area < 1 || binding.area > kMaxAreas || !areas_[static_cast<size_t>(binding.area)]) {
    *out = Value::Nil();
    return;
  }
  areas_[static_cast<size_t>(binding.area)]->record().ReadField(binding.field, out);
}

bool WorkAreas::WriteField(const FieldBinding& binding, const Value& value) {
  if (binding.area < 1 || binding.area > kMaxAreas || !areas_[static_cast<size_t>(binding.area)]) return false;
  WorkArea& a = *areas_[static_cast<size_t>(binding.area)];
  if (!a.used()) return false;
  return a.changes().ReplaceField(binding.field, value);
}

}  // namespace hal
