#pragma once

#include <functional>
#include <thread>
#include <vector>

#include "engine/gui/GuiCanvas.h"

namespace Engine {

// A band runner on `threads` threads, each taking every threads-th band from the last one down.
inline GuiCanvas::BandRunner BandThreads(int threads) {
  return [threads](int n, const std::function<void(int)>& body) {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&, t] {
        for (int i = n - 1 - t; i >= 0; i -= threads) body(i);
      });
    for (std::thread& th : pool) th.join();
  };
}

}  // namespace Engine
