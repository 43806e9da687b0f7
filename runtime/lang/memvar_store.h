// Memory variables with the language's dynamic visibility.
//
// PUBLIC variables live until the program ends. PRIVATE variables and
// parameters belong to the procedure activation (a Frame) that declared them
// and are visible to everything it calls until the Frame is destroyed; a
// private hides an outer variable of the same name. Names are
// case-insensitive and significant to 10 characters: "label_width" and
// "LABEL_WIDT" are one variable.
//
// Values live at stable addresses until their binding is released, so a
// compiled expression may cache a pointer; generation() changes whenever a
// binding is created or removed, which is when such caches must look again.
#ifndef HALDOR_RUNTIME_LANG_MEMVAR_STORE_H_
#define HALDOR_RUNTIME_LANG_MEMVAR_STORE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/lang/value.h"

namespace hal {

class MemvarStore {
 public:
  static constexpr size_t kSignificantLength = 10;

  MemvarStore() = default;
  MemvarStore(const MemvarStore&) = delete;
  MemvarStore& operator=(const MemvarStore&) = delete;

  // The canonical form of a name: upper case, cut to 10 characters.
  static std::string Normalize(std::string_view name);

  // The visible variable of that name, or nullptr. `name` is normalized here.
  Value* Find(std::string_view name);
  const Value* Find(std::string_view name) const;

  // Assigns to the visible variable of that name; when none is visible,
  // creates a private of the innermost procedure (a public when no procedure
  // is active), as assignment does in the language. Returns the variable.
  Value& Assign(std::string_view name, Value value);

  // PUBLIC name: creates a public initialised to .F. unless a public of that
  // name exists already. Returns the public.
  Value& DeclarePublic(std::string_view name);

  // PRIVATE name: a new unset variable of the innermost procedure that hides
  // any outer one. Declaring a name twice in one procedure keeps the first.
  // Without an active procedure the variable is public.
  Value& DeclarePrivate(std::string_view name);

  // RELEASE name: removes the innermost visible binding of the name.
  void Release(std::string_view name);

  // Removes every public and private (RELEASE ALL at the top level).
  void Clear();

  // Calls `fn` for each visible variable, oldest first.
  void ForEachVisible(const std::function<void(const std::string& name, const Value& value)>& fn) const;

  // A procedure activation. Its parameters become privates bound to the
  // arguments given; parameters beyond the arguments stay unset. The frame's
  // privates disappear when it is destroyed. Frames nest strictly.
  class Frame {
   public:
    Frame(MemvarStore& store, std::string_view procedure, const std::vector<std::string_view>& parameters = {},
          std::vector<Value> arguments = {});
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

   private:
    MemvarStore& store_;
  };

  // Arguments passed to the innermost procedure (PCOUNT()); 0 at top level.
  int pcount() const;
  // Name of the innermost procedure, "" at top level.
  const std::string& procedure_name() const;
  int depth() const { return static_cast<int>(frames_.size()); }

  uint64_t generation() const { return generation_; }

 private:
  struct Binding {
    std::unique_ptr<Value> value;
    int depth;        // 0 = public, otherwise the frame that owns it
    uint64_t serial;  // creation order, for ForEachVisible
  };
  struct FrameInfo {
    std::string procedure;
    int pcount;
    std::vector<std::string> names;  // privates declared in this frame
  };

  Value& Create(const std::string& key, int depth);
  void PopFrame();

  std::unordered_map<std::string, std::vector<Binding>> bindings_;
  std::vector<FrameInfo> frames_;
  uint64_t generation_ = 1;
  uint64_t next_serial_ = 1;
};

}  // namespace hal

#endif  // HALDOR_RUNTIME_LANG_MEMVAR_STORE_H_
