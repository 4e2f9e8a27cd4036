#include "utils/process_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace vadavuv {

bool fixAllocatorThresholds() {
#if defined(__GLIBC__)
  constexpr int kMappedFrom = 2 * 1024 * 1024;
  constexpr int kTrimmedFrom = 32 * 1024 * 1024;
  // Each arena reserves 64 MB of address space; glibc makes up to eight per processor. Sixteen
  // (glibc's own count on two processors) give each thread of an import (its own and its parse
  // and unpack workers) an arena of its own beside the window's: with four, import threads
  // shared the window's, and the window waited up to 28 ms on its lock in a repaint while a
  // thread that held it waited for a processor. An arena is made only for a thread that needs
  // one, so the address space stays near what is resident, as an address-space limit (a
  // container, `ulimit -v`) needs.
  constexpr int kArenas = 16;
  // Either setting alone ends glibc's moving of both.
  return mallopt(M_MMAP_THRESHOLD, kMappedFrom) == 1 && mallopt(M_TRIM_THRESHOLD, kTrimmedFrom) == 1 &&
         mallopt(M_ARENA_MAX, kArenas) == 1;
#else
  return false;
#endif
}

long processStatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  const std::size_t length = std::strlen(key);
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, length, key) == 0) return std::strtol(line.c_str() + length, nullptr, 10);
  }
  return 0;
}

}  // namespace vadavuv
