/*
 * Connects the diagnostics calls to the crash-reporting SDK. Initialize asks the SDK whether it is
 * ready, and a good answer applies the settings; until then m_Calls holds what the other methods
 * hand in. Privacy is tested when a call runs, not when it is made.
 */
#include "services/CrashReportSdkSink.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "services/GameServicesProviders.h"
#include "services/ServicesLog.h"

namespace Morrowick::GameServices {

void CrashReportSdkSink::Register() { GameServicesProviders::RegisterDiagnosticsSink(&CrashReportSdkSink::Create); }

std::unique_ptr<IDiagnosticsSink> CrashReportSdkSink::Create() { return std::make_unique<CrashReportSdkSink>(); }

void CrashReportSdkSink::Initialize(const GameServicesConfig& config, bool, const PrivacyState& privacy) {
  m_Privacy = privacy;
  m_FatalUncaught = config.diagnostics.uncaughtAsFatal;
  m_AllowChild = config.diagnostics.allowWhenChildDirected;
  m_Sdk = SdkBridge::CrashReports;
  Engine::App* app = Engine::App::Current();
  if (!app || !app->IsPhone() || !m_Sdk) {
    m_Calls.Fail();
    return;
  }
  // The readiness answer may come after the sink is destroyed, so life is tested before any member
  // is touched.
  std::weak_ptr<const int> life = m_Life;
  m_Sdk->CheckReadiness([this, life](const SdkReadiness& result) {
    if (life.expired()) return;
    m_Calls.Answer(result, ProductName, [this] {
      m_Sdk->SetUncaughtAsFatal(m_FatalUncaught);
      // Uses m_Privacy as it is now, so a privacy change made during the wait is respected.
      Apply();
    });
  });
}

bool CrashReportSdkSink::CollectionAllowed() const {
  // A child-directed state needs both the analytics permission and the separate diagnostics
  // setting.
  return m_Privacy.AnalyticsAllowed() && (!m_Privacy.ChildDirected || m_AllowChild);
}

void CrashReportSdkSink::Apply() { m_Sdk->SetCollectionEnabled(CollectionAllowed()); }

void CrashReportSdkSink::ApplyPrivacy(const PrivacyState& privacy) {
  m_Privacy = privacy;
  m_Calls.Run([this] { Apply(); });
}

void CrashReportSdkSink::RunAllowed(std::function<void(CrashReportSdk&)> call) {
  m_Calls.Run([this, call = std::move(call)] {
    // A message queued while collection was allowed is dropped if permission has gone by the time
    // the queue runs.
    if (CollectionAllowed()) call(*m_Sdk);
  });
}

void CrashReportSdkSink::Log(const std::string& message) {
  RunAllowed([message](CrashReportSdk& sdk) { sdk.Log(message); });
}

void CrashReportSdkSink::SetKey(const std::string& key, const std::string& value) {
  RunAllowed([key, value](CrashReportSdk& sdk) { sdk.SetCustomKey(key, value); });
}

void CrashReportSdkSink::RecordException(const std::exception& error) {
  // The exception may be gone when a queued call runs, so its type name and text are copied now.
  RunAllowed([type = Engine::Log::TypeName(error), what = std::string(error.what())](CrashReportSdk& sdk) {
    sdk.RecordNonFatal(type, what);
  });
}

}  // namespace Morrowick::GameServices
