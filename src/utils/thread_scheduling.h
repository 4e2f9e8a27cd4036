#pragma once

#include <cstdint>

namespace vadavuv {

// A window's work comes in short bursts; 0.1 ms is the least a normal thread may ask for.
inline constexpr std::uint64_t kShortTimeSliceNs = 500'000;

// Asks the scheduler to give the calling thread short time slices (Linux 6.12 and later). A
// thread woken on a processor that a busy worker holds then runs at once, rather than after the
// rest of the worker's slice of a few milliseconds: the window's thread calls it, so that an
// import's workers do not hold a repaint back. Threads it starts afterwards keep the usual
// slices. Returns whether the kernel took it; an older kernel ignores it.
bool preferShortTimeSlices();

// Runs the calling thread as a normal thread of `nice` with slices of `sliceNs` (Linux 6.12 and
// later), 0 to keep the slices it has (the kernel's usual ones in a thread started by one that
// asked for short slices); the threads it starts afterwards keep both when
// `keepForThreadsItStarts`. Returns whether the kernel took the slice (nothing is changed where
// it cannot; for 0, whether it gives threads slices of their own).
bool preferTimeSlices(std::uint64_t sliceNs, int nice, bool keepForThreadsItStarts);

// The processors the calling thread may run on (its affinity, as `taskset` or a container's
// limit leaves it), at least 1.
int processorsToRunOn();

// The time slice the calling thread runs with, in nanoseconds, as the kernel reports it (0 where
// it reports none).
std::uint64_t currentThreadSliceRequestNs();

}  // namespace vadavuv
