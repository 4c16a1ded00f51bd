/*
 * Passes keys, breadcrumbs and exceptions to the started sinks, cutting long values and
 * breadcrumbs first and echoing to the console when that is on. Initialize stores the
 * configuration, which lets SetKey, Log and RecordException through, then starts the sinks, sets
 * the standing keys and last hooks the listeners. What the listeners hear goes through SetKey and
 * Log like a direct call. Unhook takes the hooks off again and must run while the analytics
 * service still exists.
 */
#include "services/DiagnosticsService.h"

#include "engine/core/App.h"
#include "services/AnalyticsService.h"
#include "services/GameServices.h"
#include "services/GameServicesProviders.h"
#include "services/ServicesLog.h"
#include "services/ServicesText.h"
#include "services/SinkStart.h"

namespace Morrowick::GameServices {

std::string DiagnosticsService::Truncate(std::string_view text, size_t max) { return ServicesText::Cut(text, max); }

void DiagnosticsService::Initialize(const GameServicesConfig& config, bool testMode, const PrivacyState& privacy,
                                    AnalyticsService* analytics) {
  // SetKey tests this copy through Enabled(), so it must be stored before the keys below are set.
  // A disabled configuration is kept too and leaves the calls idle.
  m_Config = config;
  m_Console = testMode || config.analytics.logToConsole;
  if (!config.diagnostics.enabled) return;
  // Sinks start before the first SetKey, because a key goes only to the sinks held at that moment
  // and is not replayed to later ones.
  if (config.diagnostics.useSdk)
    StartSinks(GameServicesProviders::CreateDiagnosticsSinks(), m_Sinks, "Diagnostics", config, testMode, privacy);
  SetKey("game_id", std::optional<std::string>(config.gameId));
  SetKey("build_type", std::optional<std::string>(testMode ? "test" : "live"));
  SetKey("audience", std::optional<std::string>(config.audience));
  SetKey("services_version", std::optional<std::string>(GameServices::Version));
  if (!config.diagnostics.breadcrumbs) return;

  m_Analytics = analytics;
  if (analytics)
    m_AnalyticsListener = analytics->Logged.Add(
        [this](const std::string& name, const std::vector<AnalyticsParameter>& p) { OnAnalyticsEvent(name, p); });
  // Only the main thread's lines count; other threads' lines are not ours to take.
  m_MainThread = std::this_thread::get_id();
  // The destructor leaves the log listener registered, so the lambda tests this weak pointer
  // before it touches any member.
  std::weak_ptr<const int> life = m_Life;
  m_LogListener = Engine::Log::AddListener([this, life](Engine::LogLevel level, const std::string& text) {
    if (life.expired() || std::this_thread::get_id() != m_MainThread) return;
    Engine::App* app = Engine::App::Current();
    try {
      OnEngineLog(level, text, app ? static_cast<float>(app->RealtimeSinceStartup()) : 0.f);
    } catch (...) {
      // A failing sink must not break the line being logged, and logging it here would loop.
    }
  });
  if (Engine::App* app = Engine::App::Current()) {
    m_SceneApp = app;
    m_SceneListener = app->AddSceneChangedListener([this](const std::string& name) { OnSceneChanged(name); });
  }
  m_Hooked = true;
}

void DiagnosticsService::Shutdown() { Unhook(true); }

DiagnosticsService::~DiagnosticsService() {
  // The engine log may be gone already when the process ends; its listener checks m_Life.
  Unhook(false);
}

// The flag makes a second call do nothing, as when the destructor follows Shutdown. Configuration
// and sinks stay, so direct calls to Log and SetKey still work afterwards.
void DiagnosticsService::Unhook(bool log) {
  if (!m_Hooked) return;
  m_Hooked = false;
  if (m_Analytics) m_Analytics->Logged.Remove(m_AnalyticsListener);
  m_Analytics = nullptr;
  if (log) Engine::Log::RemoveListener(m_LogListener);
  // Only the pointers are compared, so an app that is no longer the current one is not called.
  if (m_SceneApp && Engine::App::Current() == m_SceneApp) m_SceneApp->RemoveSceneChangedListener(m_SceneListener);
  m_SceneApp = nullptr;
}

std::vector<std::string> DiagnosticsService::SinkNames() const {
  std::vector<std::string> names;
  for (auto& sink : m_Sinks) names.push_back(sink->Name());
  return names;
}

void DiagnosticsService::SetKey(std::string_view key, const std::optional<std::string>& value) {
  if (!Enabled()) return;
  auto cleaned = AnalyticsService::CleanName(key);
  if (!cleaned) {
    ServicesLog::Warn("Dropped diagnostics key with invalid name '" + std::string(key) + "'.");
    return;
  }
  // A missing value is sent as empty text rather than skipped, so it replaces what the key held
  // before.
  std::string text = Truncate(value.value_or(""), MaxValueLength);
  if (m_Console) ServicesLog::Always("diagnostics key " + *cleaned + "=" + text);
  for (auto& sink : m_Sinks) sink->SetKey(*cleaned, text);
}

void DiagnosticsService::Log(const std::string& message) {
  if (!Enabled() || message.empty()) return;
  std::string text = Truncate(message, MaxMessageLength);
  if (m_Console) ServicesLog::Always("diagnostics log: " + text);
  for (auto& sink : m_Sinks) sink->Log(text);
  Logged.Raise(text);
}

void DiagnosticsService::RecordException(const std::exception* error, const std::string& context) {
  if (!Enabled() || !error) return;
  // The context goes first, so that its breadcrumb comes before the exception it explains.
  if (!context.empty()) Log("while: " + context);
  std::string type = Engine::Log::TypeName(*error);
  std::string what = error->what();
  if (m_Console) ServicesLog::Always("diagnostics exception " + type + ": " + what);
  // Listeners get the cut text; the console and the sinks get the whole of it.
  Logged.Raise("exception " + type + ": " + Truncate(what, MaxMessageLength));
  for (auto& sink : m_Sinks) {
    try {
      sink->RecordException(*error);
    } catch (const std::exception& e) {
      ServicesLog::Warn("Diagnostics sink " + sink->Name() + " could not record: " + e.what());
    }
  }
}

void DiagnosticsService::Report(const std::optional<std::string>& message, const std::string& context) {
  // A missing message becomes "problem", while an empty one stays empty.
  ReportedProblem problem(message.value_or("problem"));
  RecordException(&problem, context);
}

void DiagnosticsService::ApplyPrivacy(const PrivacyState& privacy) {
  for (auto& sink : m_Sinks) sink->ApplyPrivacy(privacy);
}

void DiagnosticsService::OnEngineLog(Engine::LogLevel level, const std::string& text, float now) {
  if (level != Engine::LogLevel::Error && level != Engine::LogLevel::Assert) return;
  // Only a direct repeat is dropped, and it does not count towards the burst: A, A, B, A passes on
  // A, B, A.
  if (text == m_LastError) return;
  m_LastError = text;
  // The window is counted from its first error and does not slide. With twelve different errors
  // inside one second the first sets the count to 1, the tenth brings it to 10 and still passes,
  // and the last two are dropped.
  if (now - m_BurstStart > ErrorBurstWindow) {
    m_BurstStart = now;
    m_BurstCount = 1;
  } else if (++m_BurstCount > ErrorBurstLimit) {
    return;
  }
  Log("error: " + text);
}

void DiagnosticsService::OnSceneChanged(const std::string& name) {
  if (name.empty()) return;
  SetKey("scene", std::optional<std::string>(name));
  Log("scene " + name);
}

void DiagnosticsService::OnAnalyticsEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (name == "ad_impression") return;
  Log("event " + AnalyticsService::Describe(name, parameters, 5));
}

}  // namespace Morrowick::GameServices
