#pragma once
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Morrowick::GameServices {

// A list of listeners raised in the order they were added. Listeners added or removed while it
// is raised take effect from the next raise. A listener that throws is logged and the others
// still run: nothing raised here reaches the caller.
template <class... Args>
class ServicesEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener listener) {
    if (!listener) return 0;
    int id = m_NextId++;
    m_Listeners.emplace_back(id, std::move(listener));
    return id;
  }
  void Remove(int id) {
    for (auto it = m_Listeners.begin(); it != m_Listeners.end(); ++it)
      if (it->first == id) {
        m_Listeners.erase(it);
        return;
      }
  }
  void Clear() { m_Listeners.clear(); }
  size_t Count() const { return m_Listeners.size(); }
  void Raise(Args... args) const {
    auto copy = m_Listeners;
    for (auto& [id, listener] : copy) {
      try {
        listener(args...);
      } catch (const std::exception& e) {
        Engine::Log::Exception("GameServices listener", e);
      } catch (...) {
        Engine::Log::Error("GameServices listener: unknown exception");
      }
    }
  }

 private:
  std::vector<std::pair<int, Listener>> m_Listeners;
  int m_NextId = 1;
};

}  // namespace Morrowick::GameServices
