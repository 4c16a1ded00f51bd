// Drawing a model allocates nothing once the renderer's buffers have grown: the whole test
// program counts operator new while a flag is up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "models/kit/BodyModels.h"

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

namespace Kestrum2D {
namespace {

TEST(ModelAllocation, RedrawingEveryModelAllocatesNothing) {
  BodyModels::Install();
  NativeBodies renderer{8, 8};
  PixelPainter p(300, 300);
  CreatureState body;
  body.roarTime = 0.6f;
  auto drawAll = [&] {
    for (int id = 0; id <= 204; ++id) {
      if (!BodyModels::HasModel(id)) continue;
      body.species = id;
      for (int pose = 0; pose < 3; ++pose) {
        renderer.activeCreature = pose == 2 ? &body : nullptr;
        renderer.action = pose == 2 ? 5 : 0;
        renderer.bodyShift = {0, 0};
        renderer.Draw(p, id, {150, 20}, 1.2f, pose ? -1.0f : 1.0f, 0.37f * pose, 0, pose == 1 ? 1.0f : 0.0f, 1, 0,
                      pose);
      }
    }
  };
  drawAll();  // grows the buffers once
  allocations = 0;
  counting = true;
  drawAll();
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace Kestrum2D
