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
// source). The programs link mimalloc, which serves malloc in their place; these settings are for
// glibc's heap where it serves (a checker put before it). Call once at the start, before other
// threads. Settings made through `mallopt` only,
// so glibc's malloc checker, valgrind and the sanitizers see every block. Returns whether it set
// them (glibc only).
bool fixAllocatorThresholds();

// Hands the allocator's free pages back to the system (glibc: those of every arena, which keeps
// them otherwise), at once. Called between the stages of a long job that freed much on other
// threads, and after a large request.
void returnFreedMemory();

// Collects this thread's free pages for any thread's reuse, keeping them mapped a while as the
// allocator does (a next request of the same size takes them without faulting them in again).
// After each small job of a thread that runs many.
void collectFreedMemory();

// Called as each returnFreedMemory begins (false) and ends (true), on the caller's thread: a
// bench times them. None by default.
void observeFreedMemoryReturns(void (*observer)(bool ended));

// A figure of /proc/self/status in kB ("VmPeak:", "VmHWM:", "VmRSS:" ...); 0 where there is none.
long processStatusKb(const char* key);

}  // namespace vadavuv
