#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec2.h"
#include "life/CreatureState.h"
#include "life/tables/SpeciesTable.h"

namespace Kestrum2D {

// Category of a species row, from its exact category text.
enum class SpeciesCategory : std::uint8_t { Fish, Pets, Animals, Insects, Plants, Dinosaurs, Humans, Spiders, Birds, Objects };

class SandWorld;

// One impact sound waiting for the app core.
struct PhysicalImpact {
  std::string kind;
  float strength = 0;  // 0..1
  float x = 0;         // world x
};

// The life layer of one world: its bodies, the life counters and the identity counter.
//
// The layer owns its bodies in one list in placement order. Code outside holds a body's `id`,
// never a pointer or reference: `Find` answers null once the body is gone. Erasing marks a body
// (reaction Removed); marked bodies leave the list at the end of the tick, or at once when no
// tick runs. Nothing adds or removes bodies while `Step` runs, so pointers taken inside a tick
// stay valid for that tick.
class LifeWorld {
public:
  using Vec2 = Engine::Vec2;

  static constexpr int Limit = 150;
  static constexpr int SurfaceW = 24;
  static constexpr int SurfaceH = 20;
  static constexpr int SurfaceN = 480;
  static constexpr float TrampleRatio = 1.6f;
  static constexpr float BumpCooldown = 1.2f;
  static constexpr float WormRate = 4.8f;
  static constexpr float WormReach = 26.0f;

  // Process-wide body scale: 1 in campaign runs and playgrounds, 2 in the free sandbox.
  static inline float& BodyScale = SpeciesTable::BodyScale;

  // --- Species -----------------------------------------------------------------------------------
  static std::span<const Species> SpeciesRows() { return SpeciesTable::Rows(); }
  // An index outside 0..171 is a fault of the caller; outside data is checked with ValidSpecies.
  static const Species& SpeciesOf(int index) { return SpeciesTable::At(index); }
  static const Species& SpeciesOf(const CreatureState& c) { return SpeciesTable::At(c.species); }
  static bool ValidSpecies(int index) { return SpeciesTable::Valid(index); }
  static SpeciesCategory CategoryOf(int species);
  static bool Is(int species, SpeciesCategory c) { return CategoryOf(species) == c; }

  // --- Pose and surface frame --------------------------------------------------------------------
  // A body's pose mapped once for many points: world point to surface patch.
  struct SurfacePose {
    float cx = 0, cy = 0, h = 0, co = 1, si = 0, dir = 1, lift = 0, den = 0;
    explicit SurfacePose(const CreatureState& body);
    int Index(float x, float y) const;
  };

  // Gives every missing or empty map 480 zeros; maps holding data are kept as they are.
  static void Surface(CreatureState& body);
  static int SurfaceIndex(const CreatureState& body, float x, float y) { return SurfacePose(body).Index(x, y); }
  static float BodyAngle(const CreatureState& body);
  static float BodyLift(const CreatureState& body);
  static float BodySquash(const CreatureState& body);
  struct CellRect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  // Grid cells around the rotated body box, not clipped to the grid.
  static CellRect ContactBounds(const CreatureState& body, bool silhouette);
  // Head rotation in radians; 0 for no body.
  static float HeadArticulation(const CreatureState* body);
  static float WormStretch(float age);
  // How far a caught body has been swallowed, 0..1.
  static float Swallow(const CreatureState& body);
  // Centre used for distances between bodies; growth not applied.
  static Vec2 Centre(const CreatureState& body);

  // --- Breathing -----------------------------------------------------------------------------------
  static bool WaterBreathing(int species);
  static bool NeedsAir(int species);
  static bool IsFish(int species);
  static float AirCapacity(int species);
  // World point of the body's mouth, on the drawn mouth (lunge and lift included).
  static Vec2 Mouth(const CreatureState& body);

  // --- Terrain ------------------------------------------------------------------------------------
  static bool SwimCode(int code);
  static bool SwimmingLiquid(const SandWorld& world, int x, int y);
  // Six or more swimmable cells in the 5 x 5 block around the point (rounded half to even).
  static bool LiquidAround(const SandWorld& world, Vec2 point);
  static bool Solid(int code);
  // First free row above the solid ground at or below (x, y); 0 over a column without any.
  static float Ground(const SandWorld& world, float x, float y);
  static bool Barrier(int code);
  static bool RayBlocked(const SandWorld& world, float ax, float ay, float bx, float by);

  // --- The layer ----------------------------------------------------------------------------------
  LifeWorld() = default;

  // Bodies in placement order. Hold ids outside the layer, not pointers into this list.
  std::span<const CreatureState> Creatures() const { return creatures_; }
  std::span<CreatureState> Creatures() { return creatures_; }
  int Count() const { return static_cast<int>(creatures_.size()); }
  // The body with that id, or null when it is gone (removed, or erased and waiting for removal).
  CreatureState* Find(int id);
  const CreatureState* Find(int id) const;
  // The first body with that id and health above 0.
  CreatureState* FindLiving(int id);
  std::int32_t NextIdentity() const { return nextIdentity_; }

  // Places one body; the text is the notice to show ("<Name> placed" or why not).
  std::string Spawn(int species, float x, float y, const SandWorld& world);
  static bool AimsInward(int species);
  // Turns an aiming toy around instead of placing a second one; its id, or 0 for none.
  int FlipNearbyToy(int species, float x, float y);
  // Removes the bodies whose centre lies within radius + half their height of the point.
  void Erase(float x, float y, float radius);
  // Demonstration habitat 0 or 1 on a fresh grid.
  void Habitat(SandWorld& world, int mode);

  // Deep copies of every body, for the world record.
  std::vector<CreatureState> Snapshot() const;
  // Replaces the bodies from a saved array (null: empties the list). Raises InvalidDataError
  // with a fixed message and keeps the previous bodies when an entry is refused.
  void Restore(const std::vector<CreatureState>* bodies, const SandWorld& world);
  std::vector<std::int32_t> SaveStats() const;
  // Accepts 10, 12 or 13 values; null or any other length counts as 12 zeros.
  void RestoreStats(const std::vector<std::int32_t>* stats);
  static std::int32_t IdentityFloor(std::span<const CreatureState> bodies, std::int32_t minimum);
  // The checks of one restored body (after Copy); raises InvalidDataError.
  static void ValidateReactionState(CreatureState& body, const SandWorld& world);

  // --- The tick -------------------------------------------------------------------------------------
  // Advances every body by dt, after the grid stepped.
  void Step(SandWorld& world, float dt);
  bool Stepping() const { return stepping_; }
  // Sets a body's action for some seconds; a crushed vehicle stays crushed.
  static void Act(CreatureState& body, int action, float seconds);
  // The eater catches the prey: it is held in the mouth and swallowed by the tick.
  void Eat(CreatureState& eater, CreatureState& prey);
  // The straight line between the two centres is not blocked.
  static bool Reach(const SandWorld& world, const CreatureState& a, const CreatureState& b);
  void QueueImpact(std::string_view kind, float energy, float x);
  std::span<const PhysicalImpact> ImpactEvents() const { return impactEvents_; }
  static bool RootsHaveWater(const SandWorld& world, const CreatureState& plant);
  static float RootGrowthRate(const SandWorld& world, const CreatureState& plant, bool watered);

  // Breathing of one tick; `buried` when most scanned cells about the body are solid.
  static void UpdateBreathing(CreatureState& body, const SandWorld& world, float dt, bool buried);
  // An air-breather in water swims, paddles or sinks; true when its own routine must not run.
  static bool AdvanceWaterMotion(CreatureState& body, const SandWorld& world, float dt);
  // The contact of one body with the cells about it, once per tick.
  void ContactBody(CreatureState& body, SandWorld& world, float dt);

  // Life counters, only ever incremented during play.
  std::int32_t Eaten = 0, Burned = 0, Extinguished = 0, Swatted = 0, Chases = 0, Fights = 0, Stomps = 0, Roars = 0,
               Escapes = 0, Pollinated = 0, PhysicalCollisions = 0, MaterialBreaks = 0;

private:
  static constexpr std::size_t ImpactCapacity = 48;

  bool Contains(int id) const;
  void RemoveMarked();
  void DrainPhysicalBlasts(SandWorld& world);
  void AdvanceStrike(CreatureState& body, const SandWorld& world, float dt);
  bool AdvanceReaction(CreatureState& body, SandWorld& world, float dt);
  void RunRoutine(CreatureState& body, SandWorld& world, float dt);
  void WebSpider(CreatureState& spider, const SandWorld& world, float dt);
  void Plant(CreatureState& plant, const SandWorld& world, float dt);
  static void PlainFishSwim(CreatureState& fish, const SandWorld& world, float dt);

  std::vector<CreatureState> creatures_;
  std::int32_t nextIdentity_ = 1;
  std::vector<PhysicalImpact> impactEvents_;
  bool stepping_ = false;
  // Start x of the cat and dog in this tick, by id.
  std::vector<std::pair<std::int32_t, float>> gaitStepStarts_;
  // Touch mask of one body's contact scan, reused.
  std::vector<std::uint8_t> touchMask_;
};

}  // namespace Kestrum2D
