#pragma once
#include <string>

namespace Morrowick::GameServices {

// The services layer's lines in the engine log, under one prefix.
class ServicesLog {
 public:
  static constexpr const char* Prefix = "[GameServices] ";
  // Info lines show only while verbose (test mode or analytics.logToConsole).
  static inline bool Verbose = false;

  static void Info(const std::string& message);
  static void Always(const std::string& message);
  static void Warn(const std::string& message);
  static void Error(const std::string& message);
};

}  // namespace Morrowick::GameServices
