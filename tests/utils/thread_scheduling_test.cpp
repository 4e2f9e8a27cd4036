#include "utils/thread_scheduling.h"

#include <gtest/gtest.h>

#include <thread>

namespace vadavuv {
namespace {

// The short slices stay with the window's thread: a worker it starts afterwards gets the
// kernel's own, or the workers would preempt the window as quickly as it preempts them.
TEST(ThreadScheduling, ShortSlicesStayWithTheThreadThatAsked) {
  std::uint64_t before = 0, asked = 0, worker = 1;
  bool took = false;
  // A thread of its own, so the test program's main thread keeps its scheduling.
  std::thread window([&] {
    before = currentThreadSliceRequestNs();
    took = preferShortTimeSlices();
    asked = currentThreadSliceRequestNs();
    std::thread([&] { worker = currentThreadSliceRequestNs(); }).join();
  });
  window.join();
  if (!took) GTEST_SKIP() << "this kernel gives no thread a slice of its own";
  EXPECT_NE(before, kShortTimeSliceNs);
  EXPECT_EQ(asked, kShortTimeSliceNs);
  EXPECT_EQ(worker, before);
}

}  // namespace
}  // namespace vadavuv
