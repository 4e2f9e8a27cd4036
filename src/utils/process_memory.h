#pragma once

namespace vadavuv {

// glibc raises its threshold for serving a large block from its own mapping each time such a
// block is freed (up to 32 MB), and its heap's trim threshold with it: blocks of a few MB that the
// first opening of a page took from mappings (and gave back on close) come from the heap on the
// next openings, which keeps the pages they freed. The process's peak then rose with each of the
// first openings of a screen. Fixed thresholds (blocks of 2 MB or more mapped, the heap trimmed
// past 32 MB free) keep the figure after five openings the figure after one. The trim threshold
// is well above the mapping one: a whole history's query result (some 20 MB of small blocks) freed
// and built again was otherwise handed back and faulted in anew at every query, which made the
// query's cost per row grow with the history. The threads get at most seven arenas (see the
// source). Call once at the start on the window's thread, before other threads: that thread then
// grows a block of another thread's arena in its own (see the source). Returns whether it set
// them (glibc only).
bool fixAllocatorThresholds();

// Moves the calling thread off the main thread's malloc arena when glibc gave it that one (it
// hands arenas out in turn once all are made). A busy worker that shares the window's arena
// holds its lock while the scheduler takes its processor, and the window's next allocation then
// waits for it: repaints of 20-35 ms beside an import on two busy processors. Workers call it
// first thing; it does nothing on the main thread or off glibc. Returns whether the thread is
// now off the main arena (false on the main thread or where it cannot tell).
bool leaveTheMainArena();

// Whether the calling thread allocates from glibc's main arena (false off glibc).
bool allocatesFromTheMainArena();

// A figure of /proc/self/status in kB ("VmPeak:", "VmHWM:", "VmRSS:" ...); 0 where there is none.
long processStatusKb(const char* key);

}  // namespace vadavuv
