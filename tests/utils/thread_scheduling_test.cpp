#include "utils/thread_scheduling.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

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

#if defined(__linux__)
// The processors counted are the ones the thread may run on (as `taskset` or a container leaves
// them), not the machine's: an import sized by the machine's on a two-processor limit starts
// more workers than can run, and the window waits behind each.
TEST(ThreadScheduling, ProcessorsToRunOnFollowTheThreadsAffinity) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(processorsToRunOn(), CPU_COUNT(&all));
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  int onOne = 0;
  // A thread of its own, so the test program keeps its processors.
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (::sched_setaffinity(0, sizeof one, &one) == 0) onOne = processorsToRunOn();
  }).join();
  EXPECT_EQ(onOne, 1);
}
#endif

}  // namespace
}  // namespace vadavuv
