/*
 * Prefixes each message and passes it to the engine log at the matching level; Verbose gates Info
 * alone, so Always writes an information line whatever that setting is.
 */
#include "services/ServicesLog.h"

#include "engine/core/Log.h"

namespace Morrowick::GameServices {

void ServicesLog::Info(const std::string& message) {
  if (Verbose) Engine::Log::Info(Prefix + message);
}
void ServicesLog::Always(const std::string& message) { Engine::Log::Info(Prefix + message); }
void ServicesLog::Warn(const std::string& message) { Engine::Log::Warning(Prefix + message); }
void ServicesLog::Error(const std::string& message) { Engine::Log::Error(Prefix + message); }

}  // namespace Morrowick::GameServices
