#pragma once
#include <memory>

#include "services/IDiagnosticsSink.h"
#include "services/SdkBridge.h"
#include "services/SdkCallQueue.h"

namespace Morrowick::GameServices {

// Hands breadcrumbs, keys and non-fatal exceptions to the phone's crash-reporting SDK once its
// readiness check passed; calls made before that wait in a queue. Nothing reaches the SDK while
// the privacy state keeps crash collection off.
class CrashReportSdkSink : public IDiagnosticsSink {
 public:
  static constexpr const char* ProductName = "Nimbus Crash Reports";

  static void Register();
  static std::unique_ptr<IDiagnosticsSink> Create();

  std::string Name() const override { return ProductName; }
  void Initialize(const GameServicesConfig& config, bool testMode, const PrivacyState& privacy) override;
  void ApplyPrivacy(const PrivacyState& privacy) override;
  void Log(const std::string& message) override;
  void SetKey(const std::string& key, const std::string& value) override;
  void RecordException(const std::exception& error) override;

  bool Ready() const { return m_Calls.IsReady(); }
  bool Failed() const { return m_Calls.IsFailed(); }

 private:
  bool CollectionAllowed() const;
  void Apply();
  void RunAllowed(std::function<void(CrashReportSdk&)> call);

  std::shared_ptr<CrashReportSdk> m_Sdk;
  SdkCallQueue m_Calls;
  PrivacyState m_Privacy;
  bool m_FatalUncaught = true;
  bool m_AllowChild = false;
  std::shared_ptr<const int> m_Life = std::make_shared<const int>(0);
};

}  // namespace Morrowick::GameServices
