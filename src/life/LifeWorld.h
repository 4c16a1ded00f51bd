#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Vec2.h"
#include "life/CreatureState.h"
#include "life/tables/SpeciesTable.h"

namespace Kestrum2D {

// Category of a species row, from its exact category text.
enum class SpeciesCategory : std::uint8_t { Fish, Pets, Animals, Insects, Plants, Dinosaurs, Humans, Spiders, Birds, Objects };

// The life layer of one world. This part holds the class constants, the species access and the
// pure pose, surface-frame and breathing functions of one body.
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
};

}  // namespace Kestrum2D
