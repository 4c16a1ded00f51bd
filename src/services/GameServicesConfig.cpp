#include "services/GameServicesConfig.h"

#include "engine/core/App.h"
#include "engine/storage/Resources.h"
#include "services/ServicesText.h"

namespace Morrowick::GameServices {

const char* AudienceName(Audience audience) {
  switch (audience) {
    case Audience::General: return "General";
    case Audience::Mixed: return "Mixed";
    case Audience::ChildDirected: return "ChildDirected";
  }
  return "General";
}

bool PlatformValue::HasBoth() const { return !ServicesText::IsBlank(android) && !ServicesText::IsBlank(ios); }

std::string AdsSettings::NormaliseProvider(std::string_view provider) {
  std::string key = ServicesText::TrimLower(provider);
  if (key == MobileAdsKey) return std::string(MobileAdsKey);
  for (auto alias : MobileAdsAliases)
    if (key == alias) return std::string(MobileAdsKey);
  return std::string(MediationKey);
}

std::optional<GameServicesConfig> GameServicesConfig::Load() {
  auto text = Engine::Resources::LoadText(ResourceName);
  if (!text) return std::nullopt;
  return FromJson(*text);
}

GameServicesConfig GameServicesConfig::FromJson(std::string_view text) {
  return Engine::Json::Read<GameServicesConfig>(text);
}

std::string GameServicesConfig::ToJson() const { return Engine::Json::Write(*this, true); }

ServicesMode GameServicesConfig::Mode() const {
  std::string m = ServicesText::TrimLower(mode);
  if (m == "test") return ServicesMode::Test;
  if (m == "live") return ServicesMode::Live;
  return ServicesMode::Auto;
}

Audience GameServicesConfig::AudienceKind() const {
  std::string a = ServicesText::TrimLower(audience);
  if (a == "child" || a == "children" || a == "child-directed" || a == "kids") return Audience::ChildDirected;
  if (a == "mixed" || a == "family") return Audience::Mixed;
  return Audience::General;
}

std::string GameServicesConfig::GameName() const {
  if (!displayName.empty()) return displayName;
  if (Engine::App* app = Engine::App::Current()) return app->ProductName();
  return {};
}

}  // namespace Morrowick::GameServices
