#include "utils/process_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vadavuv {
namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Bytes glibc holds in its own mappings for blocks in use.
std::size_t mappedBytes() { return mallinfo2().hblkhd; }

void* touched(std::size_t bytes) {
  void* p = std::malloc(bytes);
  std::memset(p, 1, bytes);
  return p;
}

// Left to itself, glibc serves an 8 MB block from the heap once a 16 MB mapped block was freed;
// with the thresholds fixed it stays mapped, and given back whole when freed. In a child process:
// glibc cannot be given its moving thresholds back, and the other tests keep them.
TEST(ProcessMemory, ALargeBlockFreedDoesNotMoveWhereTheNextOnesComeFrom) {
  // The programs' own allocator serves malloc; glibc's heap serves where a checker is put first.
  Dl_info info{};
  void* (*const bound)(std::size_t) = std::malloc;
  const bool glibcServes = ::dladdr(reinterpret_cast<void*>(bound), &info) &&
                           (std::strstr(info.dli_fname, "/libc.so") || std::strstr(info.dli_fname, "/libc_malloc_debug.so"));
  if (!glibcServes) GTEST_SKIP() << "malloc is " << info.dli_fname << "'s";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!fixAllocatorThresholds()) std::_Exit(2);
        std::free(touched(16 * 1024 * 1024));
        const std::size_t before = mappedBytes();
        void* block = touched(8 * 1024 * 1024);
        if (mappedBytes() < before + 8 * 1024 * 1024) std::_Exit(3);
        std::free(block);
        if (mappedBytes() != before) std::_Exit(4);
        // Below the threshold a block still comes from the heap.
        void* small = touched(1024 * 1024);
        if (mappedBytes() != before) std::_Exit(5);
        std::free(small);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
#endif

// The C library's allocation functions are never this program's own: a checker or another
// allocator put before the C library's (glibc's malloc checker, valgrind, a sanitizer, a heap
// profiler) then serves every block.
TEST(ProcessMemory, TheProgramDefinesNoneOfTheCLibrarysAllocationFunctions) {
  char self[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  for (const char* name : {"malloc", "free", "realloc", "calloc", "malloc_trim", "posix_memalign"}) {
    void* in = ::dlsym(RTLD_DEFAULT, name);
    ASSERT_NE(in, nullptr) << name;
    Dl_info info{};
    ASSERT_NE(::dladdr(in, &info), 0) << name;
    char owner[4096] = {};
    EXPECT_NE(std::string(::realpath(info.dli_fname, owner) ? owner : info.dli_fname), std::string(self))
        << name << " is defined by the program itself";
  }
}

TEST(ProcessMemory, ReturningFreedMemoryIsToldToItsObserver) {
  // A plain function observes, so the counts are static: counted afresh on each run of the test.
  static int began, ended;
  began = ended = 0;
  observeFreedMemoryReturns([](bool end) { ++(end ? ended : began); });
  std::free(std::malloc(64 * 1024));
  returnFreedMemory();
  observeFreedMemoryReturns(nullptr);
  returnFreedMemory();
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace vadavuv
