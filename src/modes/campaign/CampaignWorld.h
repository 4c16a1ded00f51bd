#pragma once
#include <cstdint>
#include <vector>

#include "modes/campaign/CampaignLevel.h"
#include "modes/campaign/CampaignRun.h"

namespace Kestrum2D {

class SandWorld;
class LifeWorld;
struct CreatureState;

// One campaign level built into the shared grid and life world, and the judge of what happens
// there. Rooms are authored 320 x 240 and centred in the grid by OffsetX; y is never shifted.
class CampaignWorld {
 public:
  // Raises std::invalid_argument("value") for a null level.
  explicit CampaignWorld(const CampaignLevel* level);

  const CampaignLevel& Level() const { return *level_; }

  // Clears the grid and bodies, builds the room and returns a new run of the level. Raises
  // std::logic_error on a grid smaller than 320 x 240, with the grid untouched.
  CampaignRun Start(SandWorld& world, LifeWorld& life, bool hard);

  std::int32_t OffsetX() const { return offsetX_; }
  static std::int32_t OffsetFor(int gridWidth) { return gridWidth > 320 ? (gridWidth - 320) / 2 : 0; }
  struct Cell {
    std::int32_t x = 0, y = 0;
  };
  Cell At(int x, int y) const { return {x + offsetX_, y}; }
  // The level's goal region in grid coordinates.
  CellBox GoalRegion() const;

  // Cells of code inside rect (grid coordinates, clipped; negative sizes are normalised).
  static std::int32_t Count(const SandWorld& world, CellBox rect, int code);
  // Wood cells inside rect that have not started to burn (life value 0).
  static std::int32_t CountUnburntWood(const SandWorld& world, CellBox rect);
  static const CreatureState* Find(const LifeWorld& life, int id);

  // Whether an action with the token at grid point (x, y) is a real attempt at the goal; may
  // latch the input flags. world and life may be null.
  bool Witness(int token, int x, int y, const SandWorld* world, const LifeWorld* life);
  void CaptureQualification(const SandWorld& world, const LifeWorld* life);
  // Once per simulation step: the goal's measure and the losses, for CampaignRun::Step.
  CampaignObservation Observe(const SandWorld& world, const LifeWorld& life);

  const std::vector<std::int32_t>& Targets() const { return targets_; }
  const std::vector<std::int32_t>& ProtectedBodies() const { return protectedBodies_; }
  std::int32_t InitialGate() const { return initialGate_; }
  std::int32_t InitialPollination() const { return initialPollination_; }
  bool CoolantAdded() const { return coolantAdded_; }
  bool CoolantContact() const { return coolantContact_; }
  bool RootsRequested() const { return rootsRequested_; }
  bool BeeAdded() const { return beeAdded_; }
  bool PollinationHelped() const { return pollinationHelped_; }

 private:
  // Room building, in room coordinates.
  void R(int x, int y, int w, int h, int code);
  void Floor(int code);
  void Basin(int x, int y, int w, int h);
  void Reservoir(int x, int y, int w, int h);
  void RootBed(int x);
  void Spawn(int species, int x, int y, bool target);
  void Ignite(int x, int y, bool local);
  void Circuit(int lamps, bool gap);
  void Device(int type, int x, int y);
  void BuildRoom();

  bool RelevantAt(int token, int x, int y) const;
  std::int32_t Value(const SandWorld& world, const LifeWorld& life, bool& stable, bool& qualified) const;

  const CampaignLevel* level_;
  std::int32_t offsetX_ = 0;
  SandWorld* world_ = nullptr;  // only while Start builds
  LifeWorld* life_ = nullptr;
  std::vector<std::int32_t> targets_;
  std::vector<std::int32_t> protectedBodies_;
  std::int32_t initialGate_ = 0;
  std::int32_t initialPollination_ = 0;
  bool coolantAdded_ = false;
  bool coolantContact_ = false;
  bool rootsRequested_ = false;
  bool beeAdded_ = false;
  bool pollinationHelped_ = false;
};

}  // namespace Kestrum2D
