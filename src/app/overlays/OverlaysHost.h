#pragma once

#include <string_view>

#include "app/sound/GameAudio.h"

namespace Kestrum2D {

// The sounds the overlays play with their toasts.
class OverlaysHost {
 public:
  virtual void PlayCue(const GameAudio::Clip& clip, float gain) = 0;
  virtual GameAudio::Clip ToyboxClip(std::string_view name) = 0;
  virtual void PlayDiscoveryChime() = 0;

 protected:
  ~OverlaysHost() = default;
};

}  // namespace Kestrum2D
