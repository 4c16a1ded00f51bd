/*
 * Test doubles for an analytics sink and a diagnostics sink that turn the calls they get into text
 * lines. The lines go to a SinkLog held by shared_ptr, so a test keeps its own pointer and can
 * read the log after handing the sink over or after the sink is gone. Two sinks given the same log
 * interleave their lines in call order. The throw flags are read at the time of the call, so a
 * test can switch them between calls.
 */
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/AnalyticsService.h"
#include "services/IAnalyticsSink.h"
#include "services/IDiagnosticsSink.h"

namespace ServicesTests {

using namespace Morrowick::GameServices;

// Writes every call it gets into a shared list of lines; can be told to throw.
struct SinkLog {
  std::vector<std::string> lines;
  bool throwOnLog = false;
  bool throwOnStart = false;
};

class RecordingAnalyticsSink : public IAnalyticsSink {
 public:
  explicit RecordingAnalyticsSink(std::shared_ptr<SinkLog> log, std::string name = "Recorder")
      : m_Log(std::move(log)), m_Name(std::move(name)) {}
  std::string Name() const override { return m_Name; }
  void Initialize(const GameServicesConfig&, bool, const PrivacyState&) override {
    if (m_Log->throwOnStart) throw std::runtime_error("no network");
    // Comes after the throw, so a failed start leaves no line. The diagnostics sink below writes
    // nothing when it starts.
    m_Log->lines.push_back("start");
  }
  void ApplyPrivacy(const PrivacyState& p) override { m_Log->lines.push_back("privacy " + p.ToString()); }
  void Log(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
    if (m_Log->throwOnLog) throw std::runtime_error("sink broke");
    m_Log->lines.push_back("event " + AnalyticsService::Describe(name, parameters));
  }
  void SetUserProperty(const std::string& name, const std::optional<std::string>& value) override {
    // A missing value gets its own marker, so it can't be mistaken for an empty string, which
    // leaves nothing after the equals sign.
    m_Log->lines.push_back("user " + name + "=" + value.value_or("<none>"));
  }
  void LogAdImpression(const AdImpression& i) override {
    m_Log->lines.push_back("impression " + i.Format + " " + i.Network + " " + i.Placement);
  }

 private:
  std::shared_ptr<SinkLog> m_Log;
  std::string m_Name;
};

class RecordingDiagnosticsSink : public IDiagnosticsSink {
 public:
  explicit RecordingDiagnosticsSink(std::shared_ptr<SinkLog> log, std::string name = "Recorder")
      : m_Log(std::move(log)), m_Name(std::move(name)) {}
  std::string Name() const override { return m_Name; }
  void Initialize(const GameServicesConfig&, bool, const PrivacyState&) override {
    if (m_Log->throwOnStart) throw std::runtime_error("no network");
  }
  void ApplyPrivacy(const PrivacyState& p) override { m_Log->lines.push_back("privacy " + p.ToString()); }
  // Ignores throwOnLog; in this sink RecordException is the call that obeys it.
  void Log(const std::string& message) override { m_Log->lines.push_back("log " + message); }
  void SetKey(const std::string& key, const std::string& value) override {
    m_Log->lines.push_back("key " + key + "=" + value);
  }
  void RecordException(const std::exception& e) override {
    if (m_Log->throwOnLog) throw std::runtime_error("sink broke");
    m_Log->lines.push_back(std::string("exception ") + e.what());
  }

 private:
  std::shared_ptr<SinkLog> m_Log;
  std::string m_Name;
};

}  // namespace ServicesTests
