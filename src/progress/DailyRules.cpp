#include "progress/DailyRules.h"

#include "progress/keys/DiscoveryRules.h"

namespace Kestrum2D {

DailySave DailyRules::Parse(const std::string& json) {
  Engine::JsonValue j = Engine::Json::Parse(json);
  if (!j.is_object() || !j.contains("progress")) throw InvalidDailyLabError("Invalid daily lab");
  DailySave save;
  Engine::Json::FromJson(j, save);
  if (save.version <= 0 || save.streak < 0 || save.stars < 0) throw InvalidDailyLabError("Invalid daily lab");
  for (std::int32_t& key : save.hints)
    key = static_cast<std::int32_t>(DiscoveryRules::MigrateKey(static_cast<std::uint32_t>(key)));
  return save;
}

bool DailyRules::HasFutureVersion(const std::string& json) {
  try {
    Engine::JsonValue j = Engine::Json::Parse(json);
    if (j.is_null()) return false;
    DailySave save;
    Engine::Json::FromJson(j, save);
    return save.version > DailySave::CurrentVersion;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace Kestrum2D
