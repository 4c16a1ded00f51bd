// Counts operator new while `counting` is up. Include it in exactly one source of a test
// program: it replaces the program's global allocation functions.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

// GCC cannot see that every pointer freed here came from the malloc above.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

namespace {
void* Counted(std::size_t n) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* CountedOrThrow(std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every unaligned form, so that each allocation is paired with its own release.
void* operator new(std::size_t n) { return CountedOrThrow(n); }
void* operator new[](std::size_t n) { return CountedOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

