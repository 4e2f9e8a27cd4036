// The replacement of the global operator new and delete that support/live_heap.h reads:
// included in exactly one file of a test program.
#include "support/live_heap.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> gCountedLiveBytes{0};

// Each block carries its own size in front, so the count asks nothing of the allocator below
// (malloc_usable_size differs between allocators and breaks under glibc's malloc checker).
constexpr std::size_t kCountedBlockHeader = alignof(std::max_align_t);

void* countedAllocate(std::size_t size) {
  if (size > SIZE_MAX - kCountedBlockHeader) throw std::bad_alloc();
  auto* block = static_cast<unsigned char*>(std::malloc(size + kCountedBlockHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  gCountedLiveBytes += static_cast<std::int64_t>(size + kCountedBlockHeader);
  return block + kCountedBlockHeader;
}

void countedRelease(void* p) noexcept {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - kCountedBlockHeader;
  gCountedLiveBytes -= static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block) + kCountedBlockHeader);
  std::free(block);
}

}  // namespace

namespace vadavuv::test {
std::int64_t liveHeapBytes() { return gCountedLiveBytes.load(); }
}  // namespace vadavuv::test

void* operator new(std::size_t size) { return countedAllocate(size); }
void* operator new[](std::size_t size) { return countedAllocate(size); }
void operator delete(void* p) noexcept { countedRelease(p); }
void operator delete[](void* p) noexcept { countedRelease(p); }
void operator delete(void* p, std::size_t) noexcept { countedRelease(p); }
void operator delete[](void* p, std::size_t) noexcept { countedRelease(p); }
// The nothrow forms too: left out, they would come from the allocator library linked in (or a
// sanitizer's runtime) and reach the delete above with a block of its own.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return countedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { countedRelease(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedRelease(p); }
