#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/IAnalyticsSink.h"

namespace Morrowick::GameServices {

// The answer of an SDK's readiness check: a fault, or a status that is "Available" or names a
// failure.
struct SdkReadiness {
  bool faulted = false;
  std::string status = "Available";
  std::string error;  // the base error's message, when there is one
  bool Available() const { return !faulted && status == "Available"; }
};

// The phone's analytics SDK, as the analytics sink uses it.
class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  // The answer arrives on the main thread.
  virtual void CheckReadiness(std::function<void(const SdkReadiness&)> done) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetConsent(bool analyticsStorage, bool adStorage, bool adUserData, bool adPersonalization) = 0;
  virtual void SetCollectionEnabled(bool on) = 0;
};

// The phone's crash-reporting SDK, as the crash sink uses it.
class CrashReportSdk {
 public:
  virtual ~CrashReportSdk() = default;
  virtual void CheckReadiness(std::function<void(const SdkReadiness&)> done) = 0;
  virtual void SetCollectionEnabled(bool on) = 0;
  virtual void SetUncaughtAsFatal(bool fatal) = 0;
  virtual void Log(const std::string& message) = 0;
  virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
  virtual void RecordNonFatal(const std::string& type, const std::string& message) = 0;
};

// Where a phone build installs its SDK bindings. Nothing is installed on desktop, in the
// browser or in tests that do not ask for it.
struct SdkBridge {
  static inline std::shared_ptr<AnalyticsSdk> Analytics;
  static inline std::shared_ptr<CrashReportSdk> CrashReports;
};

}  // namespace Morrowick::GameServices
