#include "utils/process_memory.h"

// Any system header first: it is what defines __GLIBC__.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
// The header is there in a sanitizer build too, which links no mimalloc.
#if __has_include(<mimalloc.h>) && !defined(VADAVUV_WITHOUT_MIMALLOC)
#define VADAVUV_MIMALLOC 1
#include <mimalloc.h>
#endif

// DuckDB's Linux library carries its own jemalloc, which by default keeps the address space of
// the blocks it purged (one to two seconds after they were freed) as reserved mappings, to map
// them again cheaply: after an export import's saves that was some 210 MB of address space with
// nothing resident, which an address-space limit (a container, `ulimit -v`) meets. jemalloc reads
// this string of the program's own at its start (before main), after the library's settings,
// and then unmaps what it purges. Elsewhere it is an unused string.
extern "C" {
__attribute__((visibility("default"), used)) const char* duckdb_je_malloc_conf_2_conf_harder = "retain:false";
}

namespace vadavuv {

bool fixAllocatorThresholds() {
#if defined(__GLIBC__)
  constexpr int kMappedFrom = 2 * 1024 * 1024;
  constexpr int kTrimmedFrom = 32 * 1024 * 1024;
  // Each arena reserves 64 MB of address space, of which a thread's use keeps a few MB resident,
  // and glibc makes up to eight per processor: one for each thread that allocates while the
  // others hold theirs (the window's, an import's own, its parse and unpack workers, the session
  // saves' column builders, the stores' threads). Eight kept the address space of an export
  // import 190 MB nearer to what is resident than sixteen did (an address-space limit, as a
  // container or `ulimit -v` sets, meets the reservation) at the same speed, the window's gaps
  // beside an import and busy work no longer than with sixteen; seven take 64 MB more off
  // with the same gaps, though a Polar import on two processors beside busy work took about 5 %
  // longer than with eight.
  constexpr int kArenas = 7;
  // Either setting alone ends glibc's moving of both.
  return mallopt(M_MMAP_THRESHOLD, kMappedFrom) == 1 && mallopt(M_TRIM_THRESHOLD, kTrimmedFrom) == 1 &&
         mallopt(M_ARENA_MAX, kArenas) == 1;
#else
  return false;
#endif
}

namespace {
std::atomic<void (*)(bool)> returnsObserver{nullptr};
}

void returnFreedMemory() {
  void (*observer)(bool) = returnsObserver.load();
  if (observer) observer(false);
#if defined(VADAVUV_MIMALLOC)
  {
    // mimalloc decommits the spans a collection frees only once its delay has passed, and then
    // only on a thread that allocates again: an idle worker kept what its last request freed,
    // some 130 MB after a hundred 1 MB posts. Without the delay for the collection they go now;
    // one collection at a time, so that each puts back the delay it found.
    static std::mutex collecting;
    std::lock_guard lock(collecting);
    const long delay = mi_option_get(mi_option_decommit_delay);
    mi_option_set(mi_option_decommit_delay, 0);
    mi_collect(true);
    mi_option_set(mi_option_decommit_delay, delay);
  }
#endif
  // glibc's heap too: it serves whatever a checker put before the programs' own allocator takes.
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  if (observer) observer(true);
}

void collectFreedMemory() {
#if defined(VADAVUV_MIMALLOC)
  mi_collect(true);
#endif
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void observeFreedMemoryReturns(void (*observer)(bool ended)) { returnsObserver = observer; }

long processStatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  const std::size_t length = std::strlen(key);
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, length, key) == 0) return std::strtol(line.c_str() + length, nullptr, 10);
  }
  return 0;
}

}  // namespace vadavuv
