#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error, Assert, Exception };

// The engine log. Info lines go to standard output, the rest to standard error, each with a
// level prefix ("Warning: ", "Error: ", "Exception: "). Listeners see every line; safe from any thread.
class Log {
 public:
  using Listener = std::function<void(LogLevel level, const std::string& text)>;

  static void Info(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);
  // An exception caught at a boundary: "<context>: <what>".
  static void Exception(const std::string& context, const std::exception& error);
  static void Write(LogLevel level, const std::string& text);
  // The readable type name of an exception ("std::runtime_error").
  static std::string TypeName(const std::exception& error);

  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  // Echo lines to the console (on by default).
  static void SetConsole(bool on);
  static bool Console();
};

// Collects log lines while it lives (tests). Silences the console unless told otherwise.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  explicit LogCapture(bool silence = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  int Count(LogLevel level) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  void Clear();

 private:
  struct State;
  State* state_;
  int id_;
  bool wasConsole_;
};

}  // namespace Engine
