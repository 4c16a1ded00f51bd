#include "render/Workers.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#endif

namespace Kestrum2D {

namespace {

thread_local bool insideItem = false;
std::atomic<bool> busy{false};

// Marks the calling thread as running work items for the guard's lifetime.
struct ItemScope {
  ItemScope() { insideItem = true; }
  ~ItemScope() { insideItem = false; }
  ItemScope(const ItemScope&) = delete;
  ItemScope& operator=(const ItemScope&) = delete;
};

// Sleeping until a 32-bit word leaves a value, and waking those asleep on it: a futex on Linux,
// a mutex and condition elsewhere. Whoever changes the word stores it before waking.
class Bell {
 public:
  // Sleeps while `word` holds `value`; may return early.
  void Wait(std::atomic<uint32_t>& word, uint32_t value) {
#if defined(__linux__)
    ::syscall(SYS_futex, Address(word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
#else
    std::unique_lock lock(mutex);
    ring.wait(lock, [&] { return word.load() != value; });
#endif
  }

  void WakeAll(std::atomic<uint32_t>& word) { Wake(word, INT_MAX); }
  void WakeOne(std::atomic<uint32_t>& word) { Wake(word, 1); }

 private:
  void Wake(std::atomic<uint32_t>& word, int count) {
#if defined(__linux__)
    ::syscall(SYS_futex, Address(word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
#else
    (void)count;
    (void)word;
    // Taken so that a sleeper between its check and its wait cannot miss the ring.
    { std::lock_guard lock(mutex); }
    ring.notify_all();
#endif
  }

#if defined(__linux__)
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);
  static uint32_t* Address(std::atomic<uint32_t>& word) { return reinterpret_cast<uint32_t*>(&word); }
#else
  std::mutex mutex;
  std::condition_variable ring;
#endif
};

// Persistent threads that join the caller on each call. Indices are claimed one at a time
// from a ticket that carries the call's number, so a thread that wakes late never takes an index
// of another call, and the caller waits only for the indices to finish, never for threads that
// did not get to run. Nothing on the way into or out of a call takes a lock.
class Pool {
 public:
  explicit Pool(int helpers) {
    threads.reserve(static_cast<size_t>(helpers));
    for (int i = 0; i < helpers; ++i) threads.emplace_back([this] { Loop(); });
  }

  ~Pool() {
    stop.store(true);
    posted.fetch_add(1);
    bell.WakeAll(posted);
    for (auto& t : threads) t.join();
  }

  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Only one thread calls this at a time (the caller holds the busy flag).
  void Run(int n, const std::function<void(int)>& body) {
    const uint32_t call = posted.load() + 1;
    // The last call's ticket is closed before its job is replaced: a helper still holding that
    // call can then claim nothing, whichever job and count it read.
    ticket.store(static_cast<uint64_t>(call - 1) << 32 | Closed);
    job.store(&body);
    total.store(static_cast<uint32_t>(n));
    completed.store(0);
    failed.store(false);
    ticket.store(static_cast<uint64_t>(call) << 32);
    posted.store(call);
    if (sleepers.load() > 0) bell.WakeOne(posted);
    Work(call);
    const uint32_t all = static_cast<uint32_t>(n);
    // The last items are usually a moment from finishing: look before sleeping.
    SpinWhile(std::chrono::microseconds(40), [&] { return completed.load(std::memory_order_acquire) != all; });
    for (uint32_t now = completed.load(); now != all; now = completed.load()) {
      callerAsleep.store(true);
      if (completed.load() == now) bell.Wait(completed, now);
      callerAsleep.store(false);
    }
    std::exception_ptr first;
    {
      std::lock_guard lock(errorMutex);
      first = std::exchange(error, nullptr);
    }
    if (first) std::rethrow_exception(first);
  }

 private:
  static constexpr uint64_t Closed = 0xFFFFFFFFu;
  static constexpr std::chrono::microseconds RunningSpin{200}, IdleSpin{100};

  // Busy-waits while `waiting()` holds, for at most `limit`.
  template <typename F>
  static void SpinWhile(std::chrono::microseconds limit, F&& waiting) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (waiting()) {
      for (int i = 0; i < 16; ++i) Relax();
      if (std::chrono::steady_clock::now() >= until) return;
    }
  }

  static void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }

  void Loop() {
    uint32_t seen = 0;
    for (;;) {
      // A frame makes many calls close together, and waking a sleeper costs its waker far more
      // than a short spin: a helper stays awake a while for the call it saw to end on the other
      // threads, and a moment after, before it goes to sleep.
      SpinWhile(RunningSpin, [&] {
        return posted.load(std::memory_order_acquire) == seen &&
               completed.load(std::memory_order_acquire) != total.load(std::memory_order_relaxed);
      });
      SpinWhile(IdleSpin, [&] { return posted.load(std::memory_order_acquire) == seen; });
      uint32_t now;
      while ((now = posted.load()) == seen) {
        // Counted before the second look, so that a caller posting after it rings the bell.
        sleepers.fetch_add(1);
        if (posted.load() == seen) bell.Wait(posted, seen);
        sleepers.fetch_sub(1);
      }
      if (stop.load()) return;
      // The caller wakes one sleeper; the first to wake wakes the rest.
      if (sleepers.load() > 0) bell.WakeAll(posted);
      seen = now;
      Work(seen);
    }
  }

  // Runs indices of call number `call` until none are left.
  void Work(uint32_t call) {
    ItemScope scope;
    const std::function<void(int)>* body = job.load();
    const uint32_t n = total.load();
    for (;;) {
      uint64_t t = ticket.load();
      uint32_t i;
      for (;;) {
        if (static_cast<uint32_t>(t >> 32) != call) return;
        i = static_cast<uint32_t>(t);
        if (i >= n) return;
        if (ticket.compare_exchange_weak(t, t + 1)) break;
      }
      if (!failed.load()) {
        try {
          (*body)(static_cast<int>(i));
        } catch (...) {
          std::lock_guard lock(errorMutex);
          if (!error) error = std::current_exception();
          failed.store(true);
        }
      }
      if (completed.fetch_add(1) + 1 == n && callerAsleep.load()) bell.WakeAll(completed);
    }
  }

  std::vector<std::thread> threads;
  Bell bell;
  std::atomic<const std::function<void(int)>*> job{nullptr};
  std::atomic<uint32_t> total{0};
  std::atomic<uint32_t> completed{0};
  // The last call's number; helpers sleep on it.
  std::atomic<uint32_t> posted{0};
  std::atomic<uint64_t> ticket{0};
  std::atomic<int> sleepers{0};
  std::atomic<bool> callerAsleep{false};
  std::atomic<bool> failed{false};
  std::atomic<bool> stop{false};
  std::mutex errorMutex;
  std::exception_ptr error;
};

Pool& SharedPool() {
  static Pool pool(Workers::Count() - 1);
  return pool;
}

// Holds the one-call-at-a-time flag.
struct BusyScope {
  BusyScope() {
    if (insideItem) throw std::logic_error("Workers.For called from a work item");
    if (busy.exchange(true)) throw std::logic_error("Workers.For is already running");
  }
  ~BusyScope() { busy.store(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace

int Workers::CountFrom(int processors) {
  if (processors < 2) return 1;
  return processors > 8 ? 8 : processors;
}

int Workers::CountFrom(const std::function<int()>& query) {
  try {
    return CountFrom(query());
  } catch (...) {
    return 1;
  }
}

int Workers::Count() {
  if (count < 0) count = CountFrom([] { return static_cast<int>(std::thread::hardware_concurrency()); });
  return count;
}

bool Workers::Parallel() { return Enabled && Count() > 1; }

bool Workers::InsideWorkItem() { return insideItem; }

void Workers::For(int n, const std::function<void(int)>& body) {
  if (n <= 0) return;
  BusyScope guard;
  if (n == 1 || !Parallel()) {
    ItemScope scope;
    for (int i = 0; i < n; ++i) body(i);
    return;
  }
  SharedPool().Run(n, body);
}

}  // namespace Kestrum2D
