/*
 * Tests a parallel loop: For runs a body for the indices 0 to count - 1, shared among threads when
 * Parallel() is true and in order on the caller when the loop is disabled. The threads and the
 * Enabled flag are shared by the whole program, and one call may run at a time; a nested or
 * competing call throws logic_error. An exception from an item comes out of For on the calling
 * thread. Tests that need two threads at once are skipped when only one is available.
 */
#include "render/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Kestrum2D {
namespace {

// Restores Enabled after a test that turns it off.
struct EnabledGuard {
  // Read when the guard is constructed, so the guard must be declared before Enabled is changed.
  bool saved = Workers::Enabled;
  ~EnabledGuard() { Workers::Enabled = saved; }
};

TEST(Workers, CountRule) {
  // The count is the processor number held between 1 and 8: -4 becomes 1, 5 stays 5, 12 becomes 8.
  struct Case {
    int processors, expected;
  } cases[] = {{-4, 1}, {0, 1}, {1, 1}, {2, 2}, {5, 5}, {8, 8}, {12, 8}, {64, 8}};
  for (auto c : cases) EXPECT_EQ(Workers::CountFrom(c.processors), c.expected) << c.processors;
  // When the processor query itself throws, the count falls back to one thread.
  EXPECT_EQ(Workers::CountFrom([]() -> int { throw std::runtime_error("no cpu info"); }), 1);
  int count = Workers::Count();
  EXPECT_GE(count, 1);
  EXPECT_LE(count, 8);
  EXPECT_EQ(Workers::Count(), count);
  EXPECT_EQ(Workers::Parallel(), Workers::Enabled && count > 1);
}

TEST(Workers, EmptyRangesCallNothing) {
  int calls = 0;
  Workers::For(0, [&](int) { ++calls; });
  Workers::For(-3, [&](int) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(Workers, SingleItemRunsOnCaller) {
  auto caller = std::this_thread::get_id();
  std::vector<int> seen;
  std::thread::id ran;
  // The plain vector and id need no lock because the single item runs on the calling thread.
  Workers::For(1, [&](int i) {
    seen.push_back(i);
    ran = std::this_thread::get_id();
  });
  EXPECT_EQ(seen, std::vector<int>{0});
  EXPECT_EQ(ran, caller);
}

TEST(Workers, DisabledRunsInOrderOnCaller) {
  EnabledGuard guard;
  Workers::Enabled = false;
  EXPECT_FALSE(Workers::Parallel());
  auto caller = std::this_thread::get_id();
  std::vector<int> seen;
  bool allOnCaller = true;
  Workers::For(5, [&](int i) {
    seen.push_back(i);
    allOnCaller = allOnCaller && std::this_thread::get_id() == caller;
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(allOnCaller);
}

TEST(Workers, EveryIndexRunsExactlyOnce) {
  // The sizes lie below, at and just above the limit of eight threads, then far beyond it.
  for (int n : {2, 3, 7, 8, 9, 100, 10007}) {
    std::vector<std::atomic<int>> hits(static_cast<size_t>(n));
    for (int round = 0; round < 20; ++round) {
      Workers::For(n, [&](int i) { hits[static_cast<size_t>(i)].fetch_add(1); });
    }
    for (int i = 0; i < n; ++i) ASSERT_EQ(hits[static_cast<size_t>(i)].load(), 20) << "n " << n << " index " << i;
  }
}

// Calls of different sizes and bodies back to back: a helper still finishing or waking for one
// call never runs an item of it under the next call's body, nor an index past a call's count.
TEST(Workers, BackToBackCallsKeepTheirOwnItems) {
  // Large and small counts alternate, so an index left over from a call of 1000 would be out of
  // range in the next call of 3.
  const int sizes[] = {1000, 3, 64, 2, 17, 500, 8, 9};
  std::vector<std::atomic<int>> hits(1000);
  std::atomic<int> strays{0};
  for (int round = 0; round < 400; ++round) {
    const int n = sizes[round % std::size(sizes)];
    // n and round are captured by value, so each body judges indices by its own call's size.
    Workers::For(n, [&, n, round](int i) {
      // Even rounds add 1000 and odd ones 1, so an item run under the neighbouring body shows in
      // the total. Index 5 is reached by four even and two odd sizes, 50 times each: 200000 + 100.
      if (i < 0 || i >= n) ++strays;
      else hits[static_cast<size_t>(i)].fetch_add(round % 2 ? 1 : 1000);
    });
  }
  EXPECT_EQ(strays.load(), 0);
  // Per index: the rounds whose size reaches it, odd rounds counting 1 and even ones 1000.
  for (int i = 0; i < 1000; ++i) {
    int want = 0;
    for (int round = 0; round < 400; ++round) {
      if (i < sizes[round % std::size(sizes)]) want += round % 2 ? 1 : 1000;
    }
    ASSERT_EQ(hits[static_cast<size_t>(i)].load(), want) << "index " << i;
  }
}

TEST(Workers, PlainWritesAreVisibleAfterReturn) {
  std::vector<int> out(4096, 0);
  // The 64 bands of 64 items never overlap, so plain ints suffice as long as For returns only
  // after the writes are finished and visible to the caller.
  Workers::For(64, [&](int band) {
    for (int i = band * 64; i < band * 64 + 64; ++i) out[static_cast<size_t>(i)] = i * 3;
  });
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], i * 3);
}

// Helpers that went to sleep between calls are all woken again when a call has work for them:
// every item waits until all threads hold one, so a helper left asleep stalls the call.
TEST(Workers, SleepingHelpersAllJoinACall) {
  if (!Workers::Parallel()) GTEST_SKIP() << "one processor";
  const int threads = Workers::Count();
  for (int round = 0; round < 3; ++round) {
    // A pause long enough for idle helpers to fall asleep before the next call.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::atomic<int> arrived{0}, met{0};
    Workers::For(threads, [&](int) {
      ++arrived;
      // The deadline turns a helper that never wakes into a failed check instead of an endless
      // wait.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (arrived.load() < threads && std::chrono::steady_clock::now() < until) std::this_thread::yield();
      if (arrived.load() == threads) ++met;
    });
    EXPECT_EQ(met.load(), threads) << "round " << round;
  }
}

TEST(Workers, RefusesReentry) {
  // The refusal has to hold both on the pool and when items run on the caller.
  for (bool enabled : {true, false}) {
    EnabledGuard guard;
    Workers::Enabled = enabled;
    std::atomic<int> refused{0};
    EXPECT_THROW(Workers::For(4,
                              [&](int) {
                                try {
                                  Workers::For(2, [](int) {});
                                } catch (const std::logic_error&) {
                                  ++refused;
                                  // Passed on so that it leaves the outer item and reaches the
                                  // outer caller, where EXPECT_THROW sees it.
                                  throw;
                                }
                              }),
                 std::logic_error);
    // Only a lower bound, since the number of items that start before the failure stops the call
    // is not fixed.
    EXPECT_GE(refused.load(), 1);
    // The pool is usable again after the refusal.
    std::atomic<int> calls{0};
    Workers::For(6, [&](int) { ++calls; });
    EXPECT_EQ(calls.load(), 6);
  }
}

TEST(Workers, RefusesSecondThreadWhileRunning) {
  if (!Workers::Parallel()) GTEST_SKIP() << "one processor";
  std::atomic<bool> started{false}, release{false};
  std::thread runner([&] {
    // Item 0 keeps this call open until release is set, so the other thread's call surely meets a
    // running one.
    Workers::For(2, [&](int i) {
      if (i == 0) {
        started = true;
        while (!release) std::this_thread::yield();
      }
    });
  });
  while (!started) std::this_thread::yield();
  EXPECT_THROW(Workers::For(3, [](int) {}), std::logic_error);
  // Must come before the join, which would otherwise wait forever on item 0.
  release = true;
  runner.join();
}

TEST(Workers, ItemExceptionReachesCaller) {
  std::atomic<int> calls{0};
  EXPECT_THROW(Workers::For(50,
                            [&](int i) {
                              ++calls;
                              if (i == 10) throw std::runtime_error("item failed");
                            }),
               std::runtime_error);
  EXPECT_GE(calls.load(), 1);
  // The mark for being inside an item is cleared on the calling thread even when the item threw.
  EXPECT_FALSE(Workers::InsideWorkItem());
}

}  // namespace
}  // namespace Kestrum2D
