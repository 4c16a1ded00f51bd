#pragma once
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "world/SandWorld.h"

namespace Kestrum2D {

// A band runner on `threads` threads at once, each taking the next free index.
inline SandWorld::BandRunner OnThreads(int threads) {
  return [threads](int n, const std::function<void(int)>& body) {
    std::atomic<int> next{0};
    auto work = [&] {
      for (int i = next++; i < n; i = next++) body(i);
    };
    std::vector<std::thread> helpers;
    for (int k = 1; k < threads; ++k) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
  };
}

}  // namespace Kestrum2D
