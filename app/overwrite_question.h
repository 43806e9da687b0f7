// The question put to a user whose update would overwrite what another
// user changed in the same contact meanwhile.
#ifndef HALDOR_APP_OVERWRITE_QUESTION_H_
#define HALDOR_APP_OVERWRITE_QUESTION_H_

#include <string>
#include <string_view>
#include <vector>

namespace hal {

class Runtime;

// Shown over the changes; then the question.
inline constexpr std::string_view kChangedMeanwhile = "Another user changed this record meanwhile:";
inline constexpr std::string_view kOverwriteChangesQuestion = "Save your data over these changes?";

// Shows `changes` (at most the lines a message holds, the rest counted)
// and asks kOverwriteChangesQuestion; true for yes.
bool ConfirmOverwrite(Runtime& rt, const std::vector<std::string>& changes);

}  // namespace hal

#endif  // HALDOR_APP_OVERWRITE_QUESTION_H_
