/*
 * Sends each log line to the console and to registered listeners. The level helpers all end in
 * Log::Write, which reads the listeners from one process-wide registry. LogCapture is built on the
 * same interface: it registers a listener that stores lines under its own mutex, and undoes that
 * when destroyed.
 */
#include "engine/core/Log.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <typeinfo>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace Engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<int, std::shared_ptr<Log::Listener>> listeners;
  int nextId = 1;
  // Atomic because it is read and set without taking the mutex.
  std::atomic<bool> console{true};
};

Registry& GetRegistry() {
  // Built on first use, so logging also works from the constructors of other static objects.
  static Registry registry;
  return registry;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "Warning: ";
    case LogLevel::Error: return "Error: ";
    case LogLevel::Assert: return "Assert: ";
    case LogLevel::Exception: return "Exception: ";
  }
  return "";
}

}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Exception(const std::string& context, const std::exception& error) {
  Write(LogLevel::Exception, context + ": " + error.what());
}

void Log::Write(LogLevel level, const std::string& text) {
  Registry& r = GetRegistry();
  std::vector<std::shared_ptr<Listener>> listeners;
  {
    std::lock_guard lock(r.mutex);
    // The listeners are copied under the lock and called after it is released, so a listener may
    // itself log, add or remove listeners without deadlock. The shared pointers keep a function
    // alive if it is removed meanwhile, and it may still receive this line.
    for (auto& [id, l] : r.listeners) listeners.push_back(l);
  }
  if (r.console) {
    FILE* out = level == LogLevel::Info ? stdout : stderr;
    std::fprintf(out, "%s%s\n", Prefix(level), text.c_str());
    std::fflush(out);
  }
  for (auto& l : listeners) (*l)(level, text);
}

std::string Log::TypeName(const std::exception& error) {
  const char* raw = typeid(error).name();
  int status = 0;
  char* readable = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  // If demangling fails, the raw name is used. The text is copied into name before the buffer,
  // which the library allocated with malloc, is freed.
  std::string name = status == 0 && readable ? readable : raw;
  std::free(readable);
  return name;
}

int Log::AddListener(Listener listener) {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  int id = r.nextId++;
  // The map is ordered by id, so listeners are called in the order they were added.
  r.listeners[id] = std::make_shared<Listener>(std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  r.listeners.erase(id);
}

void Log::SetConsole(bool on) { GetRegistry().console = on; }
bool Log::Console() { return GetRegistry().console; }

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

// The console setting is read before it is silenced, so the destructor can restore it. Nested
// captures must therefore end in reverse order.
LogCapture::LogCapture(bool silence) : state_(new State), wasConsole_(Log::Console()) {
  State* s = state_;
  id_ = Log::AddListener([s](LogLevel level, const std::string& text) {
    std::lock_guard lock(s->mutex);
    s->lines.push_back({level, text});
  });
  if (silence) Log::SetConsole(false);
}

LogCapture::~LogCapture() {
  // The listener goes first, because it holds a pointer to the state deleted below.
  Log::RemoveListener(id_);
  Log::SetConsole(wasConsole_);
  delete state_;
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  // The copy is made under the lock, so the caller can walk it while other threads log.
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(state_->mutex);
  int n = 0;
  for (const auto& l : state_->lines) n += l.level == level;
  return n;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(state_->mutex);
  for (const auto& l : state_->lines)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace Engine
