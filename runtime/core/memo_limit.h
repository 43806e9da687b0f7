// The longest memo text the program holds: what the memo editor takes, how
// far a memo file's text is read when its end mark cannot be found, the
// most a memo file takes in one text, and how much of a file MEMOREAD()
// reads.
#ifndef HALDOR_RUNTIME_CORE_MEMO_LIMIT_H_
#define HALDOR_RUNTIME_CORE_MEMO_LIMIT_H_

#include <cstddef>

namespace hal {

inline constexpr size_t kMaxMemoLength = 65535;

}  // namespace hal

#endif  // HALDOR_RUNTIME_CORE_MEMO_LIMIT_H_
