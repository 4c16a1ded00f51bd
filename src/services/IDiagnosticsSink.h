#pragma once
#include <exception>
#include <string>

#include "services/GameServicesConfig.h"
#include "services/PrivacyState.h"

namespace Morrowick::GameServices {

// A crash-report back end. Made by a factory registered in GameServicesProviders.
class IDiagnosticsSink {
 public:
  virtual ~IDiagnosticsSink() = default;
  virtual std::string Name() const = 0;
  // May throw, which drops the sink.
  virtual void Initialize(const GameServicesConfig& config, bool testMode, const PrivacyState& privacy) = 0;
  virtual void ApplyPrivacy(const PrivacyState& privacy) = 0;
  virtual void Log(const std::string& message) = 0;
  virtual void SetKey(const std::string& key, const std::string& value) = 0;
  virtual void RecordException(const std::exception& error) = 0;
};

}  // namespace Morrowick::GameServices
