#pragma once
#include <deque>
#include <functional>

#include <string>

#include "services/SdkBridge.h"
#include "services/ServicesLog.h"
#include "services/ServicesRunner.h"

namespace Morrowick::GameServices {

// Calls into an SDK that is not ready yet: kept (at most MaxQueued) until the readiness check
// answers, then replayed in order; dropped for good once the SDK is found unusable.
class SdkCallQueue {
 public:
  static constexpr size_t MaxQueued = 200;

  void Run(std::function<void()> call) {
    if (m_Failed || !call) return;
    if (m_Ready) {
      call();
      return;
    }
    if (m_Queue.size() < MaxQueued) m_Queue.push_back(std::move(call));
  }
  void Fail() {
    m_Failed = true;
    m_Queue.clear();
  }
  // Marks ready and performs the queued calls in order, also those queued meanwhile.
  void Ready() {
    m_Ready = true;
    while (!m_Queue.empty() && !m_Failed) {
      auto call = std::move(m_Queue.front());
      m_Queue.pop_front();
      ServicesRunner::Invoke(call);
    }
  }
  // The readiness check's answer (taken once): a failure warns with the SDK's name and drops
  // everything; success runs `first` (the SDK's set-up) and then the queued calls.
  void Answer(const SdkReadiness& result, const std::string& name, const std::function<void()>& first) {
    if (m_Ready || m_Failed) return;
    if (!result.Available()) {
      Fail();
      ServicesLog::Warn(name + " unavailable: " + (result.error.empty() ? result.status : result.error));
      return;
    }
    if (first) first();
    Ready();
  }
  bool IsReady() const { return m_Ready; }
  bool IsFailed() const { return m_Failed; }
  size_t Queued() const { return m_Queue.size(); }

 private:
  std::deque<std::function<void()>> m_Queue;
  bool m_Ready = false;
  bool m_Failed = false;
};

}  // namespace Morrowick::GameServices
