// The game services configuration resource, read as start-up reads it; what the services ask
// of it, and the text written back must read again.
#include <cstdint>
#include <exception>

#include "FuzzInput.h"
#include "services/GameServicesConfig.h"
#include "services/ServicesText.h"

using namespace Morrowick::GameServices;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameServicesConfig config;
  try {
    config = GameServicesConfig::FromJson(FuzzInput::Text(data, size));
  } catch (const std::exception&) {
    return 0;
  }
  config.Mode();
  config.AudienceKind();
  config.GameName();
  config.ads.ProviderKey();
  ServicesText::SafePageUrl(config.privacyPolicyUrl);
  GameServicesConfig::FromJson(config.ToJson());
  return 0;
}
