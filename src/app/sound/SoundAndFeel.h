#pragma once

#include <memory>

#include "app/GameAudio.h"
#include "app/LifeSounds.h"
#include "app/ReactionFeedback.h"
#include "app/WorldJuice.h"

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
