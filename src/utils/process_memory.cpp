#include "utils/process_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VADAVUV_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VADAVUV_SANITIZED_HEAP 1
#endif
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// DuckDB's Linux library carries its own jemalloc, which by default keeps the address space of
// the blocks it purged (one to two seconds after they were freed) as reserved mappings, to map
// them again cheaply: after an export import's saves that was some 210 MB of address space with
// nothing resident, which an address-space limit (a container, `ulimit -v`) meets. jemalloc reads
// this string of the program's own at its start (before main), after the library's settings,
// and then unmaps what it purges. Elsewhere it is an unused string.
extern "C" {
__attribute__((visibility("default"), used)) const char* duckdb_je_malloc_conf_2_conf_harder = "retain:false";
}

#if defined(__GLIBC__) && !defined(VADAVUV_SANITIZED_HEAP)
namespace {
thread_local bool growsInItsOwnArena = false;  // the window's thread
}

extern "C" void* __libc_realloc(void* block, std::size_t size);

// glibc grows a block in the arena it came from, under that arena's lock. The window's thread
// holds blocks of other threads' arenas (a block another thread made, freed here into this
// thread's cache and handed out again to its own allocations, and every block grown from one),
// and growing one (a text layout's lines, a repaint's region) waited on that arena while the
// thread that held it waited for a processor: repaints of 20-30 ms beside an import on two busy
// processors. On the window's thread such a block moves into its own arena instead.
extern "C" __attribute__((visibility("default"))) void* realloc(void* block, std::size_t size) {
  if (block && size && growsInItsOwnArena) {
    // The size word before the block: bit 1 a mapping of its own, bit 2 another arena's.
    const std::size_t word = static_cast<const std::size_t*>(block)[-1];
    if ((word & 0x6) == 0x4) {
      const std::size_t held = malloc_usable_size(block);
      if (size <= held && size >= held / 2) return block;
      void* moved = std::malloc(size);
      if (!moved) return nullptr;
      std::memcpy(moved, block, std::min(size, held));
      std::free(block);
      return moved;
    }
  }
  return __libc_realloc(block, size);
}
#endif

namespace vadavuv {

bool fixAllocatorThresholds() {
#if defined(__GLIBC__)
#if !defined(VADAVUV_SANITIZED_HEAP)
  growsInItsOwnArena = true;
#endif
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
  // longer than with eight; with four, import threads shared the window's arena and the
  // window waited up to 28 ms on its lock in a repaint while a thread that held it waited for a
  // processor.
  constexpr int kArenas = 7;
  // Either setting alone ends glibc's moving of both.
  return mallopt(M_MMAP_THRESHOLD, kMappedFrom) == 1 && mallopt(M_TRIM_THRESHOLD, kTrimmedFrom) == 1 &&
         mallopt(M_ARENA_MAX, kArenas) == 1;
#else
  return false;
#endif
}

bool allocatesFromTheMainArena() {
#if defined(__GLIBC__) && !defined(VADAVUV_SANITIZED_HEAP)
  // Larger than the per-thread cache serves and far below the mapping threshold, so the block
  // comes from the thread's own arena; glibc marks a block of any other arena in bit 2 of the
  // size word before it.
  void* (*volatile allocate)(std::size_t) = std::malloc;
  void* probe = allocate(8192);
  if (!probe) return false;
  const bool main = (static_cast<const std::size_t*>(probe)[-1] & 0x4) == 0;
  std::free(probe);
  return main;
#else
  return false;
#endif
}

bool leaveTheMainArena() {
#if defined(__GLIBC__) && !defined(VADAVUV_SANITIZED_HEAP)
  if (::getpid() == static_cast<pid_t>(::syscall(SYS_gettid))) return false;
  if (!allocatesFromTheMainArena()) return true;
  // A request no address space holds fails in the main arena, and glibc then retries it in the
  // next arena in turn whose lock is free and keeps the thread there (it fails there too). The
  // main one may be that arena again when the others are busy at that moment: try a few times.
  const int saved = errno;
  void* (*volatile allocate)(std::size_t) = std::malloc;
  bool off = false;
  for (int attempt = 0; attempt < 16 && !off; ++attempt) {
    std::free(allocate(std::size_t(1) << 62));
    off = !allocatesFromTheMainArena();
  }
  errno = saved;
  return off;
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
