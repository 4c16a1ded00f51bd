#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Vec2.h"
#include "life/CreatureState.h"
#include "life/tables/SpeciesTable.h"
#include "world/CountUp.h"

namespace Kestrum2D {

// Category of a species row, from its exact category text.
enum class SpeciesCategory : std::uint8_t { Fish, Pets, Animals, Insects, Plants, Dinosaurs, Humans, Spiders, Birds, Objects };

class SandWorld;
class VehiclePhysicsProfile;
struct Blast;

// One impact sound waiting for the app core.
struct PhysicalImpact {
  std::string kind;
  float strength = 0;  // 0..1
  float x = 0;         // world x
};

// One grid cell broken by a body in this grid tick.
struct MaterialBreakContact {
  std::int32_t actor = 0;  // id of the body
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint16_t material = 0;  // what was there before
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
  // A length of a vehicle profile, which is sized at body scale 1, at the body scale in force, so
  // the outline and probes match the drawn vehicle.
  static float ProfileLength(float length) { return length * BodyScale; }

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
    // Called for every scanned cell, so kept inline.
    int Index(float x, float y) const {
      const float dx = x - cx;
      const float dy = y - cy - lift;
      const float u = (dir * (dx * co + dy * si) / h + 1.25f) / 2.5f * static_cast<float>(SurfaceW);
      const float v = (dy * co - dx * si) / den * static_cast<float>(SurfaceH);
      return Patch(u, SurfaceW - 1) + SurfaceW * Patch(v, SurfaceH - 1);
    }
    // Truncated toward zero, then held to 0..hi; an infinite or NaN coordinate gives 0.
    static int Patch(float v, int hi) {
      if (!(v > 0) || v > std::numeric_limits<float>::max()) return 0;
      if (v >= static_cast<float>(hi)) return hi;
      return static_cast<int>(v);
    }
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
  // Fish, the boat, the submarine and the depth charge: `Spawn` takes them only onto water.
  static bool PlacedInWater(int species);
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

  // --- Food web -----------------------------------------------------------------------------------
  // Who eats whom; any index outside the table gives false.
  static bool Eats(int predator, int prey);
  static bool Walking(int species);
  // Walks, moves and eats nothing but plants (the dog and the earthworm excepted).
  static bool BroadGrazer(int species);
  static bool Grazes(int grazer, int plant);
  // Tall plants are nibbled but never eaten up.
  static bool NibbleOnly(int plant);
  // One bite of a plant; a plant bitten below growth 0.3 is gone at the end of the tick.
  void Graze(CreatureState& grazer, CreatureState& plant);
  // The eater catches the prey: it is held in the mouth and swallowed by the tick.
  void Eat(CreatureState& eater, CreatureState& prey);

  // --- The tick -------------------------------------------------------------------------------------
  // Advances every body by dt, after the grid stepped.
  void Step(SandWorld& world, float dt);
  bool Stepping() const { return stepping_; }
  // Sets a body's action for some seconds; a crushed vehicle stays crushed.
  static void Act(CreatureState& body, int action, float seconds);
  // The straight line between the two centres is not blocked.
  static bool Reach(const SandWorld& world, const CreatureState& a, const CreatureState& b);
  static bool RootsHaveWater(const SandWorld& world, const CreatureState& plant);
  static float RootGrowthRate(const SandWorld& world, const CreatureState& plant, bool watered);

  // Breathing of one tick; `buried` when most scanned cells about the body are solid.
  static void UpdateBreathing(CreatureState& body, const SandWorld& world, float dt, bool buried);
  // An air-breather in water swims, paddles or sinks; true when its own routine must not run.
  static bool AdvanceWaterMotion(CreatureState& body, const SandWorld& world, float dt);

  // --- Material contact ---------------------------------------------------------------------------
  // The contact of one body with the cells about it, once per tick: heat, burning, water, oil,
  // acid, frost, charge, thrown fire and carried water.
  void ContactBody(CreatureState& body, SandWorld& world, float dt);
  // The dilated own-pixel mask of body `owner` over the clipped rectangle [xs, xe) x [ys, ye).
  void BuildTouchMask(const SandWorld& world, int owner, int xs, int xe, int ys, int ye);
  void BeginBodyWaterContact(const SandWorld& world, const CreatureState& body);
  void RecordBodyWaterContact(const CreatureState& body, int patch);
  // The body touched water in the current tick of this grid (and, for the cooling query, water
  // reached a hot patch of it).
  bool HasCurrentWaterContact(const SandWorld& world, const CreatureState* body) const;
  bool HasCurrentCoolingWaterContact(const SandWorld& world, const CreatureState* body) const;
  static float BodyAcidResistance(const CreatureState& body);
  static bool CanIgniteBody(const CreatureState& body);
  // Props and toys whose `waterHeld` is their own state counter; they carry no water.
  static bool PropCounter(int species);

  // --- Surface heat -------------------------------------------------------------------------------
  // Heat queued from the hot spots of the last scan to their neighbour patches; false for dt <= 0.
  bool QueueSurfaceHeatSources(const CreatureState& body, bool geometry, float dt);
  void QueueSurfaceHeat(const CreatureState& body, int patch, bool geometry, float amount);
  std::span<const float> SurfaceHeatSpread() const { return surfaceHeatSpread_; }
  // Fire, embers or smoke from the hot dry patches of a burning body into the empty cells about it.
  void EmitSurface(const CreatureState& body, SandWorld& world, int owner);
  // Direct writes into one cell's temperature or life; a cell outside the grid is left alone.
  static bool SetCellTemperature(SandWorld& world, int x, int y, int celsius);
  static bool SetCellLife(SandWorld& world, int x, int y, int life);

  // --- Events -------------------------------------------------------------------------------------
  using ImpactReceiver = std::function<void(std::string_view kind, float strength, float x)>;
  using BreakReceiver = std::function<void(int actor, int material, int x, int y)>;
  static constexpr std::size_t ImpactCapacity = 48;
  static constexpr std::size_t BreakCapacity = 4096;
  // An energy below 2 is not heard; the 49th event drops the oldest.
  void QueueImpact(std::string_view kind, float energy, float x);
  std::span<const PhysicalImpact> ImpactEvents() const { return impactEvents_; }
  // Hands every impact, oldest first, to `receive` and empties the queue; no receiver, no change.
  void DrainImpactEvents(const ImpactReceiver& receive);
  // Breaks belong to one grid tick: a break of another grid or tick starts the list afresh.
  void RecordMaterialBreak(const SandWorld& world, int actor, int material, int x, int y);
  // Hands this tick's breaks of `world` to `receive`; the list is emptied in every case.
  void ConsumeMaterialBreaks(const SandWorld& world, const BreakReceiver& receive);
  void ClearMaterialBreakEvents();
  std::span<const MaterialBreakContact> MaterialBreakEvents() const { return materialBreakContacts_; }

  // --- Behaviours ----------------------------------------------------------------------------------
  // One tick of a walker, a flyer, a swimming hunter, the electric eel and the pufferfish.
  void LandBehaviour(CreatureState& body, SandWorld& world, float dt);
  void FlyAround(CreatureState& body, const SandWorld& world, float dt);
  void SwimHunter(CreatureState& body, SandWorld& world, float dt);
  void ElectricEelBehaviour(CreatureState& body, SandWorld& world, float dt);
  void PufferBehaviour(CreatureState& body, const SandWorld& world, float dt);
  // The species' own ground work; true when it acted.
  bool NewestGroundInteractions(CreatureState& body, SandWorld& world);
  // Barriers on both sides of the body at half its height, 8 to 65 columns away.
  static bool Caged(const SandWorld& world, const CreatureState& body);
  // Hot, burning or corrosive material a walker will not step towards.
  static bool Hazard(int code);
  static float WormCrawlSpeed(const CreatureState& body);
  // A barrier just ahead of the drawn front of a T. rex or Triceratops; its column in wallX.
  static bool DinosaurForwardWall(const CreatureState& body, const SandWorld& world, float nextX, int& wallX);

  // --- Props and toys -----------------------------------------------------------------------------
  // One tick of a reactive prop (150..154), a horizon prop (159..162) or a toy (163..171).
  void ReactivePropBehaviour(CreatureState& body, SandWorld& world, float dt);
  void HorizonPropBehaviour(CreatureState& body, SandWorld& world, float dt);
  // Takes the tap, black hole, mega bomb and wind fan; hands the rest to the two below.
  void ToyPropBehaviour(CreatureState& body, SandWorld& world, float dt);
  void BeamToyBehaviour(CreatureState& body, SandWorld& world, float dt);
  void SeasonalToyBehaviour(CreatureState& body, SandWorld& world, float dt);
  // Matter the black hole, the wind fan and the tornado can carry off.
  static bool LooseCell(int code);
  // Iron, nickel, cobalt, iron filings and magnetite; false for any code outside the table.
  static bool Magnetic(int code);
  // Degrees Celsius above which a magnet lets go of the material.
  static int CuriePoint(int code);
  // A vehicle a magnet tugs moves no faster than this, whichever of the two ticks first.
  static constexpr float MagnetTopSpeed = 6;
  // `vx`, held to that speed while a magnet tugs the vehicle.
  float MagnetHeldSpeed(const CreatureState& vehicle, float vx) const;
  // A material with the Electric trait, which lightning and arcs seek.
  static bool ElectricMaterial(int code);

  // --- Playground queries ------------------------------------------------------------------------
  // Asked by body id, so a body erased while a caller still holds it answers as no body.
  // One above the highest grid row holding a pixel of the body this frame, or -1.
  int PlaygroundBodyTop(const SandWorld* world, int id) const;
  // The body centre, or nothing for a body that is gone.
  std::optional<Vec2> PlaygroundAttackPoint(int id) const;
  // Both bodies are here and the line between their centres is clear.
  bool PlaygroundAttackRayClear(const SandWorld* world, int left, int right) const;

  // --- Vehicle motion, blasts on bodies, rigid contacts and head-on collisions ----------------------
  // One physics step of a vehicle; nothing for a species without a profile.
  void AdvanceDynamicVehicle(CreatureState& body, SandWorld& world, float dt, bool brake);
  // Keeps a dying or wrecked vehicle rolling with the brake set; false for any other species.
  bool AdvanceDynamicWreck(CreatureState& body, SandWorld& world, float dt);
  // Moves a vehicle through the grid in sub-steps, breaking weak material or stopping at the rest.
  void SweepVehicle(CreatureState& body, SandWorld& world, const VehiclePhysicsProfile& p, Vec2 motion, float turn);
  // The outline at this pose touches fixed material or leaves the grid; `contact` gets the point.
  bool HullHit(const SandWorld& world, const CreatureState& body, const VehiclePhysicsProfile& p, float x, float y,
               float angle, Vec2* contact = nullptr);
  // Breaks the weak material struck at `at` when the energy is enough.
  bool TryBreakMaterial(CreatureState& body, SandWorld& world, Vec2 at, float energy);
  // Adds damage to one end; past 0.82 chassis damage the vehicle is a wreck.
  static void Dent(CreatureState& body, float damage, bool front);
  // Ground height under the column nearest x, scanning down from `from`; NaN when none. Loose
  // grains count only where they rest on something, not while they fall.
  static float SurfaceAt(const SandWorld& world, float x, float from, float reach);
  // Whether the solid cell (x, row) is held up; if not, row moves to the gap under its run.
  static bool Rests(const SandWorld& world, int x, int& row);
  // A local outline point (cells, x forward) after dents, facing and squash.
  static Vec2 DeformPhysical(const CreatureState& body, Vec2 local);
  static float PhysicalHeightScale(const CreatureState& body);
  // Convex outline of any body in world coordinates (buffer of at least 8); the point count.
  static int PhysicalShape(const CreatureState& body, std::span<Vec2> buffer);
  // Cached test of fixed material for a cell code.
  static bool FixedCode(int code);
  // Vehicles with a cached outline; entries of gone bodies are dropped as the table grows.
  std::size_t HullCacheCount() const { return hullCaches_.size(); }

  // Pushes, spins, hurts, frightens and dents one body by one explosion.
  void ApplyPhysicalBlast(CreatureState& body, const SandWorld& world, const Blast& blast);
  // The point of the body nearest the blast origin.
  static Vec2 NearestBlastContact(const CreatureState& body, const SandWorld& world, Vec2 origin, float radius);
  // Applies every waiting grid blast to every body, then empties the grid's list.
  void DrainPhysicalBlasts(SandWorld& world);

  struct Box {
    float x = 0, y = 0, w = 0, h = 0;
  };
  // Conservative box around a body's outline.
  static Box PhysicalBounds(const CreatureState& body);
  // Sideways drift of ordinary bodies, then the impulses between vehicles and the bodies they touch.
  void ResolveDynamicContacts(SandWorld& world, float dt);
  // Moves a body unless that would put it into fixed material.
  void ShiftPhysical(CreatureState& body, const SandWorld& world, Vec2 d);

  // Walkers and vehicles meeting along x: crash, trample or bump.
  void ResolveCollisions(SandWorld& world, float dt);
  // Half the length a body of height h occupies along x.
  static float CollisionReach(const CreatureState& body, float h);
  static bool CollidesNow(const CreatureState& body);
  bool Cooling(const CreatureState& body) const;
  void Cool(const CreatureState& body);

  // --- Vehicle and machine behaviours -------------------------------------------------------------
  void VehicleBehaviour(CreatureState& body, SandWorld& world, float dt);
  void RocketBehaviour(CreatureState& body, SandWorld& world, float dt);
  void CannonBehaviour(CreatureState& body, SandWorld& world, float dt);
  void RescueDroneBehaviour(CreatureState& body, SandWorld& world, float dt);
  void HelicopterBehaviour(CreatureState& body, SandWorld& world, float dt);
  void SailboatBehaviour(CreatureState& body, const SandWorld& world, float dt);
  void SubmarineBehaviour(CreatureState& body, SandWorld& world, float dt);

  // Life counters, only ever incremented during play (through CountUp, so they stop at the top).
  std::int32_t Eaten = 0, Burned = 0, Extinguished = 0, Swatted = 0, Chases = 0, Fights = 0, Stomps = 0, Roars = 0,
               Escapes = 0, Pollinated = 0, PhysicalCollisions = 0, MaterialBreaks = 0;

private:
  struct BodyWaterContact {
    const CreatureState* body = nullptr;
    float age = 0;
    bool touched = false;
    bool cooled = false;
  };
  const BodyWaterContact* CurrentWaterContact(const SandWorld& world, const CreatureState* body) const;

  bool Contains(int id) const;
  void RemoveMarked();
  void AdvanceStrike(CreatureState& body, const SandWorld& world, float dt);
  bool AdvanceReaction(CreatureState& body, SandWorld& world, float dt);
  void RunRoutine(CreatureState& body, SandWorld& world, float dt);
  void WebSpider(CreatureState& spider, const SandWorld& world, float dt);
  void Plant(CreatureState& plant, const SandWorld& world, float dt);
  static void PlainFishSwim(CreatureState& fish, const SandWorld& world, float dt);

  void ChooseAndPursue(CreatureState& body, SandWorld& world, float& speed);
  void Trample(CreatureState& elephant, SandWorld& world);
  void Walk(CreatureState& body, SandWorld& world, float speed, float dt);
  static bool BreakWall(const CreatureState& body, SandWorld& world, int look);
  void LionRoar(CreatureState& lion);

  // Deformed, facing-mirrored hull offsets of one vehicle, rebuilt when an input changes.
  struct HullCache {
    const void* source = nullptr;
    float unit = 0, heightScale = 0, facing = 0, front = 0, rear = 0, chassis = 0;
    std::vector<float> dx, dy;
  };
  // Contact scratch, indexed by list position; refilled every pass.
  struct ContactScratch {
    std::vector<const VehiclePhysicsProfile*> profiles;
    std::vector<Box> bounds;
    std::vector<std::uint8_t> boundsValid, shapeValid;
    std::vector<std::int32_t> shapeCount;
    std::vector<std::array<Vec2, 8>> shapes, axes;
    std::vector<std::array<float, 8>> low, high;
  };
  // Patrol routine shared by the rescue drone and the helicopter.
  struct Patrol;
  void PatrolFlight(CreatureState& body, SandWorld& world, float dt, const Patrol& patrol);
  const Box& ContactBoundsOf(int index);
  int ContactShapeOf(int index);
  // Drops entries of bodies no longer in the list once a per-id table outgrows it by 32.
  template <class Map>
  void PruneById(Map& table) const {
    if (table.size() > creatures_.size() + 32) std::erase_if(table, [this](const auto& e) { return !Contains(e.first); });
  }

  std::unordered_map<std::int32_t, HullCache> hullCaches_;
  ContactScratch contact_;
  std::unordered_map<std::int32_t, float> bumpUntil_;
  float bumpClock_ = 0;
  std::vector<std::uint8_t> collisionMover_;
  std::vector<float> collisionReach_;

  std::vector<CreatureState> creatures_;
  std::int32_t nextIdentity_ = 1;
  std::vector<PhysicalImpact> impactEvents_;
  bool stepping_ = false;
  // Start x of the cat and dog in this tick, by id.
  std::vector<std::pair<std::int32_t, float>> gaitStepStarts_;
  std::vector<MaterialBreakContact> materialBreakContacts_;
  const SandWorld* materialBreakWorld_ = nullptr;
  std::int32_t materialBreakTick_ = -1;

  // Scratch of one body's contact scan, reused by every call.
  std::array<bool, SurfaceN> occupiedSurface_{};
  std::array<bool, SurfaceN> hiddenWick_{};
  std::array<bool, SurfaceN> corrosiveContact_{};
  std::array<float, SurfaceN> surfaceHeatSpread_{};
  // Patches that met water, and Water itself, in this call.
  std::array<bool, SurfaceN> wetSurface_{};
  std::array<bool, SurfaceN> recordedSurface_{};
  // Mask row i is grid row ys + i - 1, column m grid column xs + m - 2.
  std::vector<std::uint8_t> touchMask_;
  std::vector<std::uint8_t> touchRowAny_;
  std::vector<std::int32_t> touchRowLo_, touchRowHi_;
  int touchMaskW_ = 0;
  // Water contacts of one grid tick, by body id.
  std::vector<std::pair<std::int32_t, BodyWaterContact>> bodyWaterContacts_;
  const SandWorld* bodyWaterWorld_ = nullptr;
  std::int32_t bodyWaterTick_ = -1;
  std::size_t bodyWaterLast_ = 0;
};

}  // namespace Kestrum2D
