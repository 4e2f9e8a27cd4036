#pragma once

#include <cstdint>

namespace vadavuv::fit::testing {

// Bytes currently allocated through operator new in this test program (it replaces the global
// operator new and delete to count them).
std::int64_t liveHeapBytes();

}  // namespace vadavuv::fit::testing
