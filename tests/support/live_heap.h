#pragma once

// Counts the bytes allocated through operator new in one test program. The program's one file
// that includes support/live_heap_counting.h replaces the global operator new and delete; only
// the programs that measure what a structure holds do.
#include <cstdint>

namespace vadavuv::test {

// Bytes currently allocated through operator new in this test program. Texts' characters
// (QString's own blocks) come from malloc and are not counted.
std::int64_t liveHeapBytes();

}  // namespace vadavuv::test
