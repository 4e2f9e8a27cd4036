#include "utils/process_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vadavuv {

bool fixAllocatorThresholds() {
#if defined(__GLIBC__)
  constexpr int kMappedFrom = 2 * 1024 * 1024;
  // Either setting alone ends glibc's moving of both.
  return mallopt(M_MMAP_THRESHOLD, kMappedFrom) == 1 && mallopt(M_TRIM_THRESHOLD, 2 * kMappedFrom) == 1;
#else
  return false;
#endif
}

}  // namespace vadavuv
