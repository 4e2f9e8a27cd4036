#include "utils/process_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vadavuv {
namespace {

#if defined(__GLIBC__)
// Bytes glibc holds in its own mappings for blocks in use.
std::size_t mappedBytes() { return mallinfo2().hblkhd; }

void* touched(std::size_t bytes) {
  void* p = std::malloc(bytes);
  std::memset(p, 1, bytes);
  return p;
}
#endif

// Left to itself, glibc serves an 8 MB block from the heap once a 16 MB mapped block was freed;
// with the thresholds fixed it stays mapped, and given back whole when freed.
TEST(ProcessMemory, ALargeBlockFreedDoesNotMoveWhereTheNextOnesComeFrom) {
#if defined(__GLIBC__)
  ASSERT_TRUE(fixAllocatorThresholds());
  std::free(touched(16 * 1024 * 1024));
  const std::size_t before = mappedBytes();
  void* block = touched(8 * 1024 * 1024);
  EXPECT_GE(mappedBytes(), before + 8 * 1024 * 1024);
  std::free(block);
  EXPECT_EQ(mappedBytes(), before);
  // Below the threshold a block still comes from the heap.
  void* small = touched(1024 * 1024);
  EXPECT_EQ(mappedBytes(), before);
  std::free(small);
#else
  EXPECT_FALSE(fixAllocatorThresholds());
#endif
}

}  // namespace
}  // namespace vadavuv
