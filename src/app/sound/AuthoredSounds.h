#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Kestrum2D {

// The clips the game loads by path ("Audio/VorlisRebuild/thud_2", "Audio/Toybox/ui_tap").
// A WAV file under the resource folder wins; otherwise the clip is made here from our own
// recipes (the same noise generator as the world's sounds), once per run.
struct AuthoredSounds {
  // Null for a path that is neither a file nor one of ours.
  static std::shared_ptr<const Engine::AudioClip> Load(std::string_view path);
  // The samples of one of our clips (empty for an unknown path). Deterministic.
  static std::vector<float> Synthesize(std::string_view path);
  // Every path we can make.
  static const std::vector<std::string_view>& Paths();
};

}  // namespace Kestrum2D
