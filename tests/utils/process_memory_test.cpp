#include "utils/process_memory.h"
#include "utils/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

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

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Four threads beside the main one with two arenas: glibc makes one and then hands them out in
// turn, the main one first, as with any count once threads outnumber arenas.
constexpr int kThreads = 4;

// Holds every thread until all have looked, so that none gives its arena back early.
struct Together {
  std::atomic<int> arrived{0};
  void wait() {
    arrived.fetch_add(1);
    while (arrived.load() < kThreads) std::this_thread::yield();
  }
};

TEST(ProcessMemory, AThreadGivenTheMainArenaMovesOffItAndTheMainThreadStays) {
  ASSERT_EQ(mallopt(M_ARENA_MAX, 2), 1);
  Together together;
  std::atomic<int> startedOnMain{0}, leftOnMain{0}, left{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&] {
      if (allocatesFromTheMainArena()) startedOnMain.fetch_add(1);
      if (leaveTheMainArena()) left.fetch_add(1);
      if (allocatesFromTheMainArena()) leftOnMain.fetch_add(1);
      together.wait();
    });
  for (std::thread& t : threads) t.join();
  EXPECT_GE(startedOnMain.load(), 1);
  EXPECT_EQ(leftOnMain.load(), 0);
  EXPECT_EQ(left.load(), kThreads);
  EXPECT_TRUE(allocatesFromTheMainArena());
  EXPECT_FALSE(leaveTheMainArena());
  EXPECT_TRUE(allocatesFromTheMainArena());
  void* block = std::malloc(100);  // the heap still serves after the failed request
  EXPECT_NE(block, nullptr);
  std::free(block);
}

TEST(ProcessMemory, AWorkerThreadNeverRunsOnTheMainArena) {
  ASSERT_EQ(mallopt(M_ARENA_MAX, 2), 1);
  Together together;
  std::atomic<int> onMain{0};
  std::vector<WorkerThread> workers;
  for (int i = 0; i < kThreads; ++i)
    workers.emplace_back(kWorkerStackBytes, [&] {
      if (allocatesFromTheMainArena()) onMain.fetch_add(1);
      together.wait();
    });
  for (WorkerThread& t : workers) t.join();
  EXPECT_EQ(onMain.load(), 0);
}

// The chunk header's size word lies just before the block, outside what malloc handed out.
bool inAnotherArena(const void* block) {
  const auto* size = reinterpret_cast<const std::size_t*>(reinterpret_cast<std::uintptr_t>(block) - sizeof(std::size_t));
  return (*size & 0x6) == 0x4;
}

// Blocks another thread made, handed to the window's thread; growing or much shrinking them there
// moves them into the window's arena with their bytes, while that thread's own stay where glibc
// keeps them.
TEST(ProcessMemory, TheWindowsThreadGrowsAnotherThreadsBlocksInItsOwnArena) {
  ASSERT_TRUE(fixAllocatorThresholds());
  unsigned char* small = nullptr;
  unsigned char* large = nullptr;
  bool grownThereStays = false;
  std::thread([&] {
    ASSERT_TRUE(leaveTheMainArena());
    small = static_cast<unsigned char*>(std::malloc(200));
    large = static_cast<unsigned char*>(std::malloc(100'000));
    for (int i = 0; i < 200; ++i) small[i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 100'000; ++i) large[i] = static_cast<unsigned char>(i * 7);
    void* own = std::realloc(std::malloc(64), 5000);
    grownThereStays = inAnotherArena(own);
    std::free(own);
  }).join();
  ASSERT_TRUE(small && large);
  ASSERT_TRUE(inAnotherArena(small));
  EXPECT_TRUE(grownThereStays);

  auto* grown = static_cast<unsigned char*>(std::realloc(small, 4000));
  ASSERT_NE(grown, nullptr);
  EXPECT_FALSE(inAnotherArena(grown));
  for (int i = 0; i < 200; ++i) ASSERT_EQ(grown[i], static_cast<unsigned char>(i));
  std::free(grown);

  // Shrunk by less than half it stays; by more it moves, with what is kept.
  EXPECT_EQ(std::realloc(large, 60'000), large);
  auto* shrunk = static_cast<unsigned char*>(std::realloc(large, 1000));
  ASSERT_NE(shrunk, nullptr);
  EXPECT_FALSE(inAnotherArena(shrunk));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(shrunk[i], static_cast<unsigned char>(i * 7));
  std::free(shrunk);

  // A request no memory holds fails and leaves the block as it was.
  void* kept = std::malloc(32);
  void* (*volatile reallocate)(void*, std::size_t) = std::realloc;
  EXPECT_EQ(reallocate(kept, std::size_t(1) << 62), nullptr);
  std::free(kept);
}
#endif

}  // namespace
}  // namespace vadavuv
