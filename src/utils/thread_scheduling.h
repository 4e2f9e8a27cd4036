#pragma once

#include <cstdint>

namespace vadavuv {

// A window's work comes in short bursts; 0.1 ms is the least a normal thread may ask for.
inline constexpr std::uint64_t kShortTimeSliceNs = 500'000;

// For threads that others wait on in many short hand-overs (an import's): shorter than a busy
// process's usual few milliseconds, so that such a thread woken beside it runs soon, and longer
// than the window's, so that it does not take the window's processor before the window's own
// slice is up.
inline constexpr std::uint64_t kHandOverTimeSliceNs = 1'000'000;

// Asks the scheduler to give the calling thread short time slices (Linux 6.12 and later). A
// thread woken on a processor that a busy worker holds then runs at once, rather than after the
// rest of the worker's slice of a few milliseconds: the window's thread calls it, so that an
// import's workers do not hold a repaint back. Threads it starts afterwards keep the usual
// slices. Returns whether the kernel took it; an older kernel ignores it.
bool preferShortTimeSlices();

// Runs the calling thread as a normal thread of `nice` with slices of `sliceNs` (Linux 6.12 and
// later); the threads it starts afterwards keep both when `keepForThreadsItStarts`. Returns
// whether the kernel took the slice (nothing is changed where it cannot).
bool preferTimeSlices(std::uint64_t sliceNs, int nice, bool keepForThreadsItStarts);

// The processors the calling thread may run on (its affinity, as `taskset` or a container's
// limit leaves it), at least 1.
int processorsToRunOn();

// The time slice the calling thread runs with, in nanoseconds, as the kernel reports it (0 where
// it reports none).
std::uint64_t currentThreadSliceRequestNs();

}  // namespace vadavuv
