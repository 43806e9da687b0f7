/*
 * Keeps for each name a stack of bindings whose last element is the visible one, with a public, if
 * there is one, at the bottom and privates above it in order of depth. Each frame also lists the
 * names of its privates, so that leaving a procedure can undo its declarations without searching
 * all names. Creating and removing must keep the stacks, these lists and the generation counter in
 * step; assigning to an existing variable leaves all three as they are.
 */
#include "runtime/lang/memvar_store.h"

#include <algorithm>
#include <tuple>

#include "runtime/core/ascii_text.h"

namespace hal {

std::string MemvarStore::Normalize(std::string_view name) {
  std::string out;
  size_t n = std::min(name.size(), kSignificantLength);
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(AsciiUpper(name[i]));
  return out;
}

Value* MemvarStore::Find(std::string_view name) {
  auto it = bindings_.find(Normalize(name));
  if (it == bindings_.end() || it->second.empty()) return nullptr;
  return it->second.back().value.get();
}

const Value* MemvarStore::Find(std::string_view name) const { return const_cast<MemvarStore*>(this)->Find(name); }

// `depth` must be 0 or the current depth, since a private is added at the end and the stack must
// stay sorted. A public created when depths 1 and 3 exist goes in front of both and stays hidden.
Value& MemvarStore::Create(const std::string& key, int depth) {
  auto& stack = bindings_[key];
  Binding b{std::make_unique<Value>(), depth, next_serial_++};
  // Publics sit beneath every private of the same name.
  auto pos = stack.end();
  if (depth == 0) {
    pos = std::find_if(stack.begin(), stack.end(), [](const Binding& x) { return x.depth > 0; });
  }
  auto inserted = stack.insert(pos, std::move(b));
  if (depth > 0) frames_[depth - 1].names.push_back(key);
  ++generation_;
  return *inserted->value;
}

Value& MemvarStore::Assign(std::string_view name, Value value) {
  std::string key = Normalize(name);
  auto it = bindings_.find(key);
  if (it != bindings_.end() && !it->second.empty()) {
    Value& v = *it->second.back().value;
    // Overwrites the value in place, so its address and generation() stay the same and cached
    // pointers remain good.
    v = std::move(value);
    return v;
  }
  Value& v = Create(key, depth());
  v = std::move(value);
  return v;
}

Value& MemvarStore::DeclarePublic(std::string_view name) {
  std::string key = Normalize(name);
  auto it = bindings_.find(key);
  if (it != bindings_.end() && !it->second.empty() && it->second.front().depth == 0) {
    return *it->second.front().value;
  }
  Value& v = Create(key, 0);
  v = Value::Logical(false);
  return v;
}

Value& MemvarStore::DeclarePrivate(std::string_view name) {
  std::string key = Normalize(name);
  int d = depth();
  auto it = bindings_.find(key);
  if (it != bindings_.end() && !it->second.empty() && it->second.back().depth == d) {
    return *it->second.back().value;
  }
  return Create(key, d);
}

void MemvarStore::Release(std::string_view name) {
  std::string key = Normalize(name);
  auto it = bindings_.find(key);
  if (it == bindings_.end() || it->second.empty()) return;
  // The owner may be an outer procedure, so the list to correct is that of the binding's depth,
  // not the innermost frame's.
  int d = it->second.back().depth;
  it->second.pop_back();
  if (d > 0) {
    auto& names = frames_[d - 1].names;
    auto pos = std::find(names.rbegin(), names.rend(), key);
    // The base() of the next reverse iterator is the forward iterator to the element `pos`
    // denotes.
    if (pos != names.rend()) names.erase(std::next(pos).base());
  }
  if (it->second.empty()) bindings_.erase(it);
  ++generation_;
}

void MemvarStore::Clear() {
  bindings_.clear();
  for (auto& f : frames_) f.names.clear();
  ++generation_;
}

// `fn` must not release variables, because the pointers it is given were gathered beforehand.
void MemvarStore::ForEachVisible(const std::function<void(const std::string& name, const Value& value)>& fn) const {
  std::vector<std::tuple<uint64_t, const std::string*, const Value*>> visible;
  for (const auto& [key, stack] : bindings_) {
    if (!stack.empty()) visible.emplace_back(stack.back().serial, &key, stack.back().value.get());
  }
  std::sort(visible.begin(), visible.end(),
            [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  for (const auto& [serial, key, value] : visible) fn(*key, *value);
}

int MemvarStore::pcount() const { return frames_.empty() ? 0 : frames_.back().pcount; }

// The reference holds until a frame is pushed or popped.
const std::string& MemvarStore::procedure_name() const {
  static const std::string kNone;
  return frames_.empty() ? kNone : frames_.back().procedure;
}

void MemvarStore::PopFrame() {
  FrameInfo& top = frames_.back();
  int d = depth();
  for (auto name = top.names.rbegin(); name != top.names.rend(); ++name) {
    auto it = bindings_.find(*name);
    if (it == bindings_.end()) continue;
    auto& stack = it->second;
    if (!stack.empty() && stack.back().depth == d) stack.pop_back();
    if (stack.empty()) bindings_.erase(it);
  }
  frames_.pop_back();
  ++generation_;
}

MemvarStore::Frame::Frame(MemvarStore& store, std::string_view procedure,
                          const std::vector<std::string_view>& parameters, std::vector<Value> arguments)
    : store_(store) {
  // The frame goes in first so that DeclarePrivate() sees the new depth. Surplus arguments are
  // counted but not bound: three for two parameters give a pcount of 3.
  store_.frames_.push_back(FrameInfo{Normalize(procedure), static_cast<int>(arguments.size()), {}});
  for (size_t i = 0; i < parameters.size(); ++i) {
    Value& v = store_.DeclarePrivate(parameters[i]);
    if (i < arguments.size()) v = std::move(arguments[i]);
  }
}

MemvarStore::Frame::~Frame() { store_.PopFrame(); }

}  // namespace hal
