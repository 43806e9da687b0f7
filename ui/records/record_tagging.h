// TAGIT: a browse in which the user tags records with the space bar; the
// record numbers are collected, newest first, in an array the caller owns.
// TAGUDF is its key handler and IS_IT_TAG the test the tag column's
// expression text calls.
#ifndef HALDOR_UI_RECORDS_RECORD_TAGGING_H_
#define HALDOR_UI_RECORDS_RECORD_TAGGING_H_

#include <functional>
#include <string>

#include "runtime/lang/value.h"
#include "runtime/widgets/table_browser.h"

namespace hal {
class FunctionRegistry;
class Runtime;
}  // namespace hal

namespace hal::ui {

inline constexpr const char* kTagLegend = "  SPACE = tag  C = clear  S = search  ESC = done";
inline constexpr const char* kTaggedText = "[TAGGED    ]";
inline constexpr const char* kNotTaggedText = "[NOT TAGGED]";
// The variable that holds the running TAGIT's tag list; IS_IT_TAG reads it.
inline constexpr const char* kTagListVariable = "TAGGED";

// IS_IT_TAG: whether record `recno` is in the tag list `tags` (an array).
bool IsTagged(const Value& tags, double recno);

// Registers IS_IT_TAG(n) (FunctionKind::kProgram): true when n is in the tag
// list of the running TAGIT.
void RegisterTaggingFunctions(FunctionRegistry& registry);

// The state of one TAGIT call, as TAGUDF changes it.
class TaggingKeyHandler {
 public:
  // `tags` is the caller's array; `search` runs the search with criteria
  // (nothing when empty).
  TaggingKeyHandler(Runtime& rt, Value tags, std::function<void(Runtime&)> search);
  TaggingKeyHandler(const TaggingKeyHandler&) = delete;
  TaggingKeyHandler& operator=(const TaggingKeyHandler&) = delete;

  // TAGUDF(mode, column): idle writes the tag state at (6, 50); Space tags
  // or untags the current record and queues Down; S searches in natural
  // order and redraws; C clears the tags made in this call; Esc ends.
  int operator()(BrowseMode mode, int column);

 private:
  void ShowState(bool tagged);

  Runtime& rt_;
  Value tags_;
  std::function<void(Runtime&)> search_;
  size_t capacity_;
  int made_ = 0;
  int order_;
};

// TAGIT(tags [, columns [, headings [, title]]]). Returns false when `tags`
// is not an array. Columns and headings are arrays (their filled part) or
// anything else for every field of the table; the tag column comes first.
bool TagRecords(Runtime& rt, Value tags, const Value& columns = {}, const Value& headings = {}, const Value& title = {},
                std::function<void(Runtime&)> search = {});

}  // namespace hal::ui

#endif  // HALDOR_UI_RECORDS_RECORD_TAGGING_H_
