#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Vec2.h"
#include "life/CreatureState.h"
#include "render/BodyModelHook.h"
#include "render/PixelPainter.h"
#include "render/SurfaceStyle.h"
#include "world/Blast.h"

namespace Kestrum2D {

class LifeWorld;
class SandWorld;

// The bodies of one life world, in list order. `life` tells one life world from another.
struct BodySet {
  const LifeWorld* life = nullptr;
  std::span<const CreatureState> bodies;
};

// The body renderer: draws the bodies of a life world into the world-size body canvas, derives
// the grid's collision mask and owner grid from it, and draws the per-frame effects and the
// display canvas. The models are reached through one hook (SetModelDraw); without one, models
// draw nothing.
class NativeBodies {
 public:
  using Vec2 = Engine::Vec2;

  // --- Models ---------------------------------------------------------------------------------
  // Installs the model library's draw function; nullptr leaves none, and models draw nothing.
  static void SetModelDraw(ModelDrawFn fn);
  static ModelDrawFn ModelDraw();

  // Blink half of the last geometry rebuild; flashing lights of the models follow it.
  static inline bool BlinkOn = false;
  // The unit circle at angles 2 pi k / 18, k = 0..17.
  static std::array<Vec2, 18> CreateOvalUnit();
  static const std::array<Vec2, 18>& OvalUnit();

  // Draws model id into p at `at` (bottom centre) with `s` painter units per model unit,
  // mirrored when facing < 0, through the installed hook; leaves headAngle at 0.
  void Draw(PixelPainter& p, int id, Vec2 at, float s, float facing, float time, float burn, float eating,
            float growth, float wet, float oil);

  // Two passes of corner cutting (0.18 and 0.82 of every edge) of the closed polygon of the first
  // n points of input into smoothB; returns 4n.
  int SmoothInto(std::span<const Vec2> input, int n);

  // Pose the renderer sets before each model draw.
  int action = 0;
  const CreatureState* activeCreature = nullptr;
  float bodyAngle = 0;
  float headAngle = 0;
  Vec2 bodyShift;
  Vec2 headPivot;
  // The model library's own per-renderer state.
  std::unique_ptr<ModelScratch> modelScratch;
  std::vector<Vec2> smoothA = std::vector<Vec2>(64);
  std::vector<Vec2> smoothB = std::vector<Vec2>(128);

  // --- Renderer -------------------------------------------------------------------------------
  static constexpr int ParallelMinBodies = 12;
  static constexpr int GeomFloats = 42;  // float fields of CreatureState
  static constexpr int GeomInts = 9;
  static constexpr float DetailReplayShade = 0.45f;
  // Coordinate scale of the display canvas.
  static inline int DisplayDetail = 1;
  // The display canvas may start from the body checkpoint.
  static inline bool SeedDisplay = true;
  // Seconds since start; the blink half follows it. Without one, a steady clock from first use.
  static inline double (*ElapsedSeconds)() = nullptr;
  static double Elapsed();

  // Shading set-up of one body for one render.
  struct RenderSurface {
    const CreatureState* Creature = nullptr;
    bool HasEffects = false;
    float height = 0;
    float cosine = 0;
    float sine = 0;
    float lift = 0;
    float verticalScale = 0;
    float corrosionVerticalScale = 0;

    RenderSurface() = default;
    explicit RenderSurface(const CreatureState& creature);
    static bool NeedsShading(const CreatureState& creature);
    // Surface-map index of cell (x, y).
    int Index(int x, int y) const;
    // Body-local grain coordinates of a canvas pixel, 80 grains a body height.
    void CorrosionGrain(int pixel, int canvasWidth, int coordinateScale, int& localX, int& localY) const;
  };

  // World canvas of w x h cells (the grid's size).
  NativeBodies(int w, int h);
  // A recorder around a record-only painter.
  explicit NativeBodies(std::unique_ptr<PixelPainter> recorder);
  NativeBodies(const NativeBodies&) = delete;
  NativeBodies& operator=(const NativeBodies&) = delete;
  ~NativeBodies();

  // The painter being drawn: the world canvas, or the display canvas while it is built.
  PixelPainter* Canvas = nullptr;
  PixelPainter& WorldCanvas() { return *worldCanvas; }
  PixelPainter* DetailCanvas() { return detailCanvas.get(); }
  // What the world view shows over the grid.
  std::shared_ptr<Engine::Texture2D> DisplayTexture() const;
  // The boxes outside which DisplayTexture is transparent.
  const std::vector<PixelPainter::Box>& DisplayBoxes() const;

  // Rebuilds (or restores) the body raster and writes the grid's mask and owner grid.
  void UpdateCollisionGeometry(SandWorld& world, BodySet life);
  // The reuse guard: true when nothing drawn changed since the last call, which it records.
  bool GeometryUnchanged(const SandWorld& world, BodySet life);
  void RecordCreatures(BodySet life);
  void RenderCreature(const CreatureState& c, int owner);
  // The full body frame: shading, effects, devices, particles and the display canvas.
  void Render(SandWorld& world, BodySet life, float clock, bool geometryReady);

  // Parallel scan of cells 0..length-1 into an ascending hit list. scan(start, end, buffer)
  // writes the hits of its range and returns their number, or -1 when the buffer is too short.
  using ScanFn = int (*)(const SandWorld& world, int start, int end, std::span<int32_t> buffer);
  // Several scans in one pass over the pool, each of its own length into its own list; bands
  // start at multiples of align.
  struct CellScan {
    ScanFn scan = nullptr;
    int length = 0;
    std::vector<int32_t>* hits = nullptr;
  };
  void ScanBands(const SandWorld& world, int align, std::span<const CellScan> scans);
  // The cells with corrosion marks and the Firework cells, in one pass; a render reads them from
  // here.
  void ScanEffectCells(const SandWorld& world);
  const std::vector<int32_t>& ScannedCorrosion() const { return corrosionHits; }
  const std::vector<int32_t>& ScannedFireworks() const { return fireworkHits; }
  static bool HasCorrosiveNeighbour(const SandWorld& world, int x, int y);
  // Inside the grid on a watery liquid.
  static bool SwimmingLiquid(const SandWorld& world, int x, int y);

  // Recolours every owned pixel of Canvas from its body's surface maps.
  void ShadeOwnedSurfaces(int detail);
  void ShadeSurface(const RenderSurface& surface, int x, int y, int pixel);
  const RenderSurface* SurfaceOf(int id) const;

  // Counters of the last render.
  int BurningPlumes = 0;
  int DrowningBubbles = 0;

  // A body whose every drawn number is finite.
  static bool Drawable(const CreatureState& c);

 private:
  void RenderCore(SandWorld& world, BodySet life, float clock);
  void RenderBodyReactions(const SandWorld& world, BodySet life);
  void DrawSurfaceFire(const SandWorld& world, const CreatureState& c);
  void Tongue(Vec2 at, float w, float h, float lean, RgbaF color);
  void DrawBreathing(const SandWorld& world, const CreatureState& c);
  void Effects(const CreatureState& c);
  void Web(const CreatureState& c);
  void DrawDevices(const SandWorld& world, float clock);
  void DrawParticles(const SandWorld& world);
  void FreezeRay(const SandWorld& world, const CreatureState& c, float clock);
  void MagnetField(const CreatureState& c, float clock);
  void BlastFlash(const SandWorld& world, const Blast& b);
  void DrawDebris(const SandWorld& world);
  void CorrosionMarks(const SandWorld& world);
  void ReactionFlash(const SandWorld& world);
  void GridRockets(const SandWorld& world);
  void RenderDetailedBodies(BodySet life);
  // Calls run(first, end) for the cell runs covered by the mask boxes, each cell once.
  template <class F>
  void ForEachMaskRun(F&& run);
  static int CorrosionScan(const SandWorld& w, int start, int end, std::span<int32_t> out);
  static int FireworkScan(const SandWorld& w, int start, int end, std::span<int32_t> out);
  static int FireworkCells(const SandWorld& world);
  void GF(float value);
  void GI(int32_t value);

  std::unique_ptr<PixelPainter> worldCanvas;
  std::unique_ptr<PixelPainter> detailCanvas;
  bool hasDetailedFrame = false;

  std::array<Vec2, 8> flameAnchors{};
  std::array<bool, 480> flamePatches{};
  std::array<Vec2, 9> tongueScratch{};
  std::array<Vec2, 20> blastDisc{};

  // Surfaces of the current render, sorted by id.
  std::vector<std::pair<int, RenderSurface>> surfaceOwners;
  std::vector<std::unique_ptr<NativeBodies>> recorders;
  std::vector<const CreatureState*> recordOrder;

  std::vector<float> geomFloats;
  std::vector<int32_t> geomInts;
  std::vector<const CreatureState*> geomRefs;
  int geomCount = -1;
  int32_t geomTick = 0;
  int geomCursorF = 0;
  int geomCursorI = 0;
  bool geomSame = false;
  bool geomBlink = false;
  const SandWorld* geomWorld = nullptr;
  const LifeWorld* geomLife = nullptr;
  float geomScale = 0;
  const PixelPainter* geomCanvas = nullptr;

  std::vector<int32_t> maskX0, maskX1, maskY0, maskY1;
  int maskCount = 0;
  std::vector<int> maskOrder;
  const SandWorld* maskWorld = nullptr;
  const uint8_t* maskArray = nullptr;
  const int32_t* maskOwnerArray = nullptr;

  std::vector<int32_t> corrosionHits, fireworkHits;
  std::vector<std::vector<int32_t>> scanBand;
  std::vector<int32_t> scanCount;
  const Engine::Texture2D* emptyUploadTexture = nullptr;
  std::vector<SurfaceStyle> lightStyles;
  std::vector<float> lightRadii;
};

}  // namespace Kestrum2D
