#pragma once

#include <memory>

#include "app/sound/GameAudio.h"
#include "app/sound/LifeSounds.h"
#include "app/sound/ReactionFeedback.h"
#include "app/sound/WorldJuice.h"

namespace Engine {
class AudioVoice;
}

namespace Kestrum2D {

// Sound and feel: the game's audio, the reaction feedback, the screen juice (shake, flash,
// hit stop) and the life world's sound queues.
class SoundAndFeel {
 public:
  std::unique_ptr<GameAudio> audio;
  ReactionFeedback feedback;
  WorldJuice juice;
  std::unique_ptr<LifeSounds> lifeSounds;  // the life world's queues and counters
  int heardRoars = 0;
  int heardStomps = 0;
  Engine::AudioVoice* sound = nullptr;
  bool reducedMotion = false;
};

}  // namespace Kestrum2D
