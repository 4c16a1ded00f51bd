#pragma once
#include <memory>
#include <string>
#include <vector>

#include "services/GameServicesConfig.h"
#include "services/PrivacyState.h"
#include "services/ServicesLog.h"

namespace Morrowick::GameServices {

// Starts each made sink in order and keeps those that started; one that throws is dropped
// with the warning "<kind> sink <name> failed to start: <message>".
template <class Sink>
void StartSinks(std::vector<std::unique_ptr<Sink>> made, std::vector<std::unique_ptr<Sink>>& started,
                const std::string& kind, const GameServicesConfig& config, bool testMode,
                const PrivacyState& privacy) {
  for (auto& sink : made) {
    const std::string name = sink->Name();
    try {
      sink->Initialize(config, testMode, privacy);
      started.push_back(std::move(sink));
    } catch (const std::exception& e) {
      ServicesLog::Warn(kind + " sink " + name + " failed to start: " + e.what());
    }
  }
}

}  // namespace Morrowick::GameServices
