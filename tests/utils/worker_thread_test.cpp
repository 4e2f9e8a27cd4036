#include "utils/worker_thread.h"

#include <gtest/gtest.h>

#include <system_error>
#include <vector>

namespace vadavuv {
namespace {

// The thread runs on the stack asked for, not on the default one of the stack limit (8 MB). glibc
// may hand it the stack of a thread that ended, if that is at most four times the size asked.
TEST(WorkerThread, RunsOnTheStackAskedForAndIsJoined) {
  for (const std::size_t asked : {std::size_t{256 * 1024}, kWorkerStackBytes}) {
    std::size_t seen = 0;
    WorkerThread thread(asked, [&] { seen = currentThreadStackBytes(); });
    ASSERT_TRUE(thread.joinable());
    thread.join();
    EXPECT_FALSE(thread.joinable());
#if defined(__GLIBC__)
    EXPECT_GE(seen, asked);
    EXPECT_LE(seen, 4 * asked) << "asked " << asked;
#endif
  }
}

// Moved into a growing vector, as the pools hold them, each thread is still joined once.
TEST(WorkerThread, ThreadsMovedInAVectorAreEachJoined) {
  std::vector<int> ran(8, 0);
  std::vector<WorkerThread> threads;
  for (std::size_t i = 0; i < ran.size(); ++i) threads.emplace_back(kWorkerStackBytes, [&ran, i] { ++ran[i]; });
  for (WorkerThread& t : threads) t.join();
  EXPECT_EQ(ran, std::vector<int>(8, 1));
  EXPECT_THROW(threads.front().join(), std::system_error);
}

}  // namespace
}  // namespace vadavuv
