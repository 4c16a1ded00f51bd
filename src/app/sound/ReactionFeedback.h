#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Vec2.h"

namespace Kestrum2D {

class SandWorld;

// Follows the grid's explosion count and reaction mark once a frame and says which world
// sound to play; keeps the four newest reaction marks for the interface.
struct ReactionFeedback {
  static constexpr int RingSize = 4;
  static constexpr float BlastHold = 0.36f;     // no reaction sound this long after a blast
  static constexpr float ReactionGap = 0.24f;   // at most one reaction sound per gap
  static constexpr int MarkAge = 2;             // steps a mark may be old and still be heard

  enum class Sound { None, Fizz, Splash, Crackle };
  struct Heard {
    bool blast = false;
    Sound reaction = Sound::None;
  };

  std::int32_t heardExplosions = 0;
  std::int32_t heardCorroded = 0;
  std::int32_t heardCooled = 0;
  std::int32_t heardBurned = 0;
  std::int32_t heardReactionTick = -100;
  float nextReactionSound = 0;
  std::array<Engine::Vec2, RingSize> reactionPlaces{};
  std::array<int, RingSize> reactionKinds{};
  std::array<float, RingSize> reactionTimes{};
  int reactionSlot = 0;
  Engine::Vec2 reactionPoint;
  int reactionPicture = 0;
  float reactionShownAt = -10;

  // `blocked`: the world is paused or the home menu is open (nothing is heard or recorded).
  Heard Poll(const SandWorld& world, float now, bool blocked);
  // The world's counters and mark become the baseline (a restore plays nothing old).
  void Rebase(const SandWorld& world);
};

}  // namespace Kestrum2D
