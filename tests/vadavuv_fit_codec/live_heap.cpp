#include "live_heap.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> gLive{0};

// Each block carries its own size in front, so the count asks nothing of the allocator below
// (malloc_usable_size differs between allocators and breaks under glibc's malloc checker).
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* allocate(std::size_t size) {
  if (size > SIZE_MAX - kHeader) throw std::bad_alloc();
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  gLive += static_cast<std::int64_t>(size + kHeader);
  return block + kHeader;
}

void release(void* p) noexcept {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  gLive -= static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block) + kHeader);
  std::free(block);
}

}  // namespace

namespace vadavuv::fit::testing {
std::int64_t liveHeapBytes() { return gLive.load(); }
}  // namespace vadavuv::fit::testing

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
// The nothrow forms too: left out, they would come from the allocator library linked in (or a
// sanitizer's runtime) and reach the delete above with a block of its own.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
