#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/worlds/CreationIndex.h"
#include "engine/graphics/Texture2D.h"

namespace Kestrum2D {

// My worlds: the ring of kept worlds with their pictures, and the snap that keeps one.
class MyWorlds {
 public:
  static constexpr int ThumbWidth = 240;
  static constexpr float SnapFlashSeconds = 0.3f;

  std::optional<CreationIndex> creations;  // loaded on first use
  std::string creationsOverride;           // a folder in place of UserData/creations
  std::map<int, std::shared_ptr<Engine::Texture2D>> creationThumbs;
  bool snapBusy = false;
  float snapFlashAt = -10;
};

}  // namespace Kestrum2D
