/*
 * Wraps glibc's malloc_trim(); with other C libraries the function does nothing.
 */
#include "runtime/core/memory_release.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hal {

void ReturnFreeMemoryToSystem() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace hal
