#include "app/sound/ReactionFeedback.h"

#include "world/SandWorld.h"

namespace Kestrum2D {

ReactionFeedback::Heard ReactionFeedback::Poll(const SandWorld& world, float now, bool blocked) {
  Heard heard;
  if (blocked) return heard;
  // A cleared or new grid counts from 0 again: take its count as the baseline so that its
  // next blast is heard, and forget a mark tick from the old world.
  if (world.Explosions < heardExplosions) heardExplosions = world.Explosions;
  if (world.Tick < heardReactionTick) heardReactionTick = -100;

  if (world.Explosions > heardExplosions) {
    heardExplosions = world.Explosions;
    heard.blast = true;
    nextReactionSound = now + BlastHold;
  }
  const std::int32_t mark = world.ReactionTick;
  if (mark >= 0 && world.Tick - mark <= MarkAge && mark != heardReactionTick) {
    heardReactionTick = mark;
    reactionPoint = {static_cast<float>(world.ReactionX), static_cast<float>(world.ReactionY)};
    reactionPicture = world.ReactionType;
    reactionShownAt = now;
    reactionSlot = (reactionSlot + 1) % RingSize;
    reactionPlaces[reactionSlot] = reactionPoint;
    reactionKinds[reactionSlot] = world.ReactionType;
    reactionTimes[reactionSlot] = now;
    if (now >= nextReactionSound) {
      heard.reaction = world.ReactionType == 1 ? Sound::Splash : world.ReactionType == 2 ? Sound::Fizz : Sound::Crackle;
      nextReactionSound = now + ReactionGap;
    }
  }
  heardCorroded = world.Corroded;
  heardCooled = world.Cooled;
  heardBurned = world.Burned;
  return heard;
}

void ReactionFeedback::Rebase(const SandWorld& world) {
  heardExplosions = world.Explosions;
  heardCorroded = world.Corroded;
  heardCooled = world.Cooled;
  heardBurned = world.Burned;
  heardReactionTick = world.ReactionTick;
}

}  // namespace Kestrum2D
