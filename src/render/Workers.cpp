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
#include <vector>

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

// Persistent threads that join the caller on each call. Indices are claimed one at a time
// from a ticket that carries the call's number, so a thread that wakes late never takes an index
// of another call, and the caller waits only for the indices to finish, never for threads that
// did not get to run.
class Pool {
 public:
  explicit Pool(int helpers) {
    threads.reserve(static_cast<size_t>(helpers));
    for (int i = 0; i < helpers; ++i) threads.emplace_back([this] { Loop(); });
  }

  ~Pool() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
  }

  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  void Run(int n, const std::function<void(int)>& body) {
    uint32_t call;
    {
      std::lock_guard lock(mutex);
      call = ++generation;
      posted.store(call, std::memory_order_release);
      job = &body;
      total = n;
      completed.store(0);
      failed.store(false);
      error = nullptr;
      ticket.store(static_cast<uint64_t>(call) << 32);
    }
    wake.notify_all();
    Work(call);
    // The last items are usually a moment from finishing: look before sleeping.
    SpinWhile(std::chrono::microseconds(40), [&] { return completed.load(std::memory_order_acquire) != n; });
    std::exception_ptr first;
    {
      std::unique_lock lock(mutex);
      done.wait(lock, [&] { return completed.load(std::memory_order_acquire) == total; });
      job = nullptr;
      first = error;
      error = nullptr;
    }
    if (first) std::rethrow_exception(first);
  }

 private:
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
      // A frame makes many calls close together, most within 20 us of the last: a helper that
      // just finished one waits that long for the next before it goes to sleep.
      SpinWhile(std::chrono::microseconds(20), [&] { return posted.load(std::memory_order_acquire) == seen; });
      uint32_t call;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stop || generation != seen; });
        if (stop) return;
        call = seen = generation;
      }
      Work(call);
    }
  }

  // Runs indices of call number `call` until none are left.
  void Work(uint32_t call) {
    ItemScope scope;
    const std::function<void(int)>* body = nullptr;
    int n = 0;
    {
      std::lock_guard lock(mutex);
      if (generation != call) return;
      body = job;
      n = total;
    }
    for (;;) {
      uint64_t t = ticket.load();
      int i;
      for (;;) {
        if (static_cast<uint32_t>(t >> 32) != call) return;
        i = static_cast<int>(static_cast<uint32_t>(t));
        if (i >= n) return;
        if (ticket.compare_exchange_weak(t, t + 1)) break;
      }
      if (!failed.load()) {
        try {
          (*body)(i);
        } catch (...) {
          std::lock_guard lock(mutex);
          if (!error) error = std::current_exception();
          failed.store(true);
        }
      }
      if (completed.fetch_add(1, std::memory_order_acq_rel) + 1 == n) {
        // Under the lock, so that the caller cannot miss it between its check and its sleep.
        std::lock_guard lock(mutex);
        done.notify_all();
      }
    }
  }

  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable wake, done;
  const std::function<void(int)>* job = nullptr;
  int total = 0;
  std::atomic<int> completed{0};
  // The last call number, readable without the lock.
  std::atomic<uint32_t> posted{0};
  std::atomic<uint64_t> ticket{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  uint32_t generation = 0;
  bool stop = false;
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
