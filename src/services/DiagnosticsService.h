/*
 * Declares the diagnostics front end that game code and the other services call, together with the
 * limits it applies. All SetKey overloads end in the one that takes an optional string, so
 * cleaning and cutting happen in one place. The listener handles, the analytics and app pointers
 * and m_Hooked belong together: Initialize fills them and Unhook uses them to detach.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "services/GameServicesConfig.h"
#include "services/IAnalyticsSink.h"
#include "services/IDiagnosticsSink.h"
#include "services/PrivacyState.h"
#include "services/ServicesEvent.h"

namespace Engine {
class App;
}

namespace Morrowick::GameServices {

class AnalyticsService;

// A problem recorded without an exception of its own.
class ReportedProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Feeds crash reports: custom keys, breadcrumbs and non-fatal exceptions for every started
// diagnostics sink. With breadcrumbs on it listens to engine errors, scene changes and sent
// analytics events.
class DiagnosticsService {
 public:
  static constexpr size_t MaxKeyLength = 40;
  static constexpr size_t MaxValueLength = 100;
  static constexpr size_t MaxMessageLength = 500;
  // At most this many errors become breadcrumbs in one ErrorBurstWindow, which is in seconds.
  static constexpr int ErrorBurstLimit = 10;
  static constexpr float ErrorBurstWindow = 1.0f;

  DiagnosticsService() = default;
  ~DiagnosticsService();
  // The hooked listeners capture this, so a copy would not receive their calls.
  DiagnosticsService(const DiagnosticsService&) = delete;
  DiagnosticsService& operator=(const DiagnosticsService&) = delete;

  void Initialize(const GameServicesConfig& config, bool testMode, const PrivacyState& privacy,
                  AnalyticsService* analytics);
  void Shutdown();
  // False until Initialize has stored a configuration. It says nothing about sinks: with none
  // started, calls still reach the console and Logged.
  bool Enabled() const { return m_Config && m_Config->diagnostics.enabled; }
  bool HasSink() const { return !m_Sinks.empty(); }
  bool Hooked() const { return m_Hooked; }
  std::vector<std::string> SinkNames() const;

  void SetKey(std::string_view key, const std::optional<std::string>& value);
  // A 64-bit integer or a floating-point value fits this and the bool overload equally well and
  // does not compile without a cast.
  void SetKey(std::string_view key, int32_t value) { SetKey(key, std::optional<std::string>(std::to_string(value))); }
  void SetKey(std::string_view key, bool value) { SetKey(key, std::optional<std::string>(value ? "true" : "false")); }
  // Without this overload a string literal would pick the bool one, since pointer to bool is a
  // built-in conversion, and be stored as "true". Null ends up as empty text.
  void SetKey(std::string_view key, const char* value) {
    SetKey(key, value ? std::optional<std::string>(value) : std::nullopt);
  }
  void Log(const std::string& message);
  void RecordException(const std::exception* error, const std::string& context = {});
  void Report(const std::optional<std::string>& message, const std::string& context = {});
  void ApplyPrivacy(const PrivacyState& privacy);
  static std::string Truncate(std::string_view text, size_t max);

  // The engine-log listener (errors and assertions only; repeats and floods dropped). `now` is
  // real time since start-up.
  void OnEngineLog(Engine::LogLevel level, const std::string& text, float now);
  void OnSceneChanged(const std::string& name);

  // Raised with each breadcrumb after the sinks have it, and with a summary of each exception
  // before they do.
  ServicesEvent<const std::string&> Logged;
  void AddSinkForTests(std::unique_ptr<IDiagnosticsSink> sink) { m_Sinks.push_back(std::move(sink)); }

 private:
  void Unhook(bool log);
  void OnAnalyticsEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

  std::optional<GameServicesConfig> m_Config;
  std::vector<std::unique_ptr<IDiagnosticsSink>> m_Sinks;
  bool m_Console = false;
  bool m_Hooked = false;
  // Not owned. It must stay valid until Unhook, which removes the listener through it.
  AnalyticsService* m_Analytics = nullptr;
  int m_AnalyticsListener = 0;
  int m_LogListener = 0;
  int m_SceneListener = 0;
  Engine::App* m_SceneApp = nullptr;
  std::thread::id m_MainThread;
  // Expires with the service, which tells a log listener that is still registered to do nothing.
  std::shared_ptr<const int> m_Life = std::make_shared<const int>(0);
  std::string m_LastError;
  // Far enough in the past that the first error opens a new window even at time 0.
  float m_BurstStart = -1000;
  int m_BurstCount = 0;
};

}  // namespace Morrowick::GameServices
