#include "render/Workers.h"

#include <atomic>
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

// Persistent threads that join the caller on each call; indices are claimed one at a time.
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
    {
      std::lock_guard lock(mutex);
      job = &body;
      total = n;
      next.store(0);
      failed.store(false);
      error = nullptr;
      active = static_cast<int>(threads.size());
      ++generation;
    }
    wake.notify_all();
    Work();
    std::exception_ptr first;
    {
      std::unique_lock lock(mutex);
      done.wait(lock, [this] { return active == 0; });
      job = nullptr;
      first = error;
      error = nullptr;
    }
    if (first) std::rethrow_exception(first);
  }

 private:
  void Loop() {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stop || generation != seen; });
        if (stop) return;
        seen = generation;
      }
      Work();
      std::lock_guard lock(mutex);
      if (--active == 0) done.notify_one();
    }
  }

  void Work() {
    ItemScope scope;
    for (;;) {
      if (failed.load()) return;
      int i = next.fetch_add(1);
      if (i >= total) return;
      try {
        (*job)(i);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!error) error = std::current_exception();
        failed.store(true);
      }
    }
  }

  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable wake, done;
  const std::function<void(int)>* job = nullptr;
  int total = 0;
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  int active = 0;
  uint64_t generation = 0;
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
