#pragma once

#include <cstdint>

namespace vadavuv::planning::testing {

// Bytes currently allocated through operator new in this test program (it replaces the global
// operator new and delete to count them). Texts' characters (QString's own blocks) come from
// malloc and are not counted.
std::int64_t liveHeapBytes();

}  // namespace vadavuv::planning::testing
