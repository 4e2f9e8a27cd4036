#include "utils/thread_scheduling.h"

#include <QThread>
#include <QtGlobal>

#include <algorithm>

#if defined(Q_OS_LINUX)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#endif

namespace vadavuv {

#if defined(Q_OS_LINUX) && defined(SYS_sched_setattr) && defined(SYS_sched_getattr)
namespace {
// The kernel's own layout (linux/sched/types.h, first version), which glibc does not declare.
struct SchedAttr {
  std::uint32_t size;
  std::uint32_t schedPolicy;
  std::uint64_t schedFlags;
  std::int32_t schedNice;
  std::uint32_t schedPriority;
  std::uint64_t schedRuntime;
  std::uint64_t schedDeadline;
  std::uint64_t schedPeriod;
};
constexpr std::uint64_t kResetOnFork = 0x01;  // SCHED_FLAG_RESET_ON_FORK
}  // namespace
#endif

std::uint64_t currentThreadSliceRequestNs() {
#if defined(Q_OS_LINUX) && defined(SYS_sched_setattr) && defined(SYS_sched_getattr)
  SchedAttr attr{};
  if (::syscall(SYS_sched_getattr, 0, &attr, static_cast<unsigned>(sizeof attr), 0u) != 0) return 0;
  return attr.schedPolicy == SCHED_OTHER ? attr.schedRuntime : 0;
#else
  return 0;
#endif
}

int processorsToRunOn() {
#if defined(Q_OS_LINUX)
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
#endif
  return std::max(1, QThread::idealThreadCount());
}

bool preferTimeSlices(std::uint64_t sliceNs, int nice, bool keepForThreadsItStarts) {
#if defined(Q_OS_LINUX) && defined(SYS_sched_setattr) && defined(SYS_sched_getattr)
  // Only a normal thread is changed; one already given another policy keeps it.
  if (::sched_getscheduler(0) != SCHED_OTHER) return false;
  SchedAttr attr{};
  attr.size = sizeof attr;
  attr.schedPolicy = SCHED_OTHER;
  attr.schedNice = nice;
  attr.schedFlags = keepForThreadsItStarts ? 0 : kResetOnFork;
  attr.schedRuntime = sliceNs;
  if (::syscall(SYS_sched_setattr, 0, &attr, 0u) != 0) return false;
  // A kernel without slices of one's own takes the call and ignores the length.
  return currentThreadSliceRequestNs() == sliceNs;
#else
  (void)sliceNs;
  (void)nice;
  (void)keepForThreadsItStarts;
  return false;
#endif
}

namespace {
// Slices of `sliceNs` at the thread's own nice; the threads it starts later keep the usual ones.
bool preferSlicesAtThisNice(std::uint64_t sliceNs) {
#if defined(Q_OS_LINUX) && defined(SYS_sched_setattr) && defined(SYS_sched_getattr)
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
  if (errno != 0) return false;
  return preferTimeSlices(sliceNs, nice, false);
#else
  (void)sliceNs;
  return false;
#endif
}
}  // namespace

// Threads it starts later keep the usual slices, or they would preempt it as quickly.
bool preferShortTimeSlices() { return preferSlicesAtThisNice(kShortTimeSliceNs); }

}  // namespace vadavuv
