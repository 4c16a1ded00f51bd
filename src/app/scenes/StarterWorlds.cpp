/*
 * Builds worlds sized to the current grid: the starter garden and scenes 9 to 12. Each builder
 * works on a cleared grid, lays its terrain in proportion to the width, and then hands bodies to
 * the spawn callback. Terrain has to come first because MorePutOnGround finds its height by
 * reading the cells through MoreSurface. The random scenes use fixed seeds, so a given grid size
 * gives the same draws as long as their order is kept.
 */
#include "app/scenes/StarterWorlds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/scenes/SubtractiveRandom.h"
#include "engine/core/Numbers.h"
#include "life/tables/SpeciesTable.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

// Species by their table index.
constexpr int Goldfish = 0, GingerCat = 1, GoldenRetriever = 2, RedDeer = 3, Monarch = 4;
constexpr int Wildflowers = 16, Sunflower = 17, Honeybee = 19, PondFrog = 20, CityCar = 22;
constexpr int AppleTree = 30, PygmyGoat = 46, Penguin = 48, Hen = 52, ShoreCrab = 60;
constexpr int FieldMouse = 10, Earthworm = 125, SailingDinghy = 118;

// Picked at random, so repeats act as weights: species 15 fills four of the ten entries and is
// drawn about 40% of the time.
constexpr std::array<int, 10> MeadowPlants = {15, 15, 15, 16, 17, 26, 33, 36, 15, 16};
// Read in order from the front, not at random, so a narrow meadow gets just the first five. The
// builder's count must not exceed the ten entries.
constexpr std::array<int, 10> MeadowAnimals = {51, 105, 50, 106, 105, 107, 51, 104, 105, 50};
constexpr std::array<int, 8> WormGardenPlants = {5, 32, 25, 36, 15, 24, 32, 5};
// One pair for each third of the road, the left vehicle first.
constexpr std::array<std::array<int, 2>, 3> TrafficPairs = {{{22, 63}, {96, 148}, {77, 61}}};
constexpr std::array<int, 4> IslandPlants = {34, 5, 34, 28};
constexpr std::array<int, 4> SeaLife = {68, 88, 86, 0};

int R(float v) { return static_cast<int>(Engine::RoundHalfEven(v)); }

}  // namespace

StarterWorlds::StarterWorlds(SandWorld& world, SpawnBody spawn, IsVehicle isVehicle)
    : world_(world), spawn_(std::move(spawn)), isVehicle_(std::move(isVehicle)) {}

int StarterWorlds::MoreSurface(float x) const {
  int column = std::clamp(static_cast<int>(x), 0, world_.Width() - 1);
  // Scans from the top and looks through water, so a column over a pond gives the bed rather than
  // the surface. Anything else counts as ground, and a wholly empty column gives 0. In the meadow,
  // soil up to row 13 gives 14.
  for (int y = world_.Height() - 1; y >= 0; --y) {
    int c = world_.cells[world_.Id(column, y)];
    if (c != Code(Element::Empty) && c != Code(Element::Water)) return y + 1;
  }
  return 0;
}

bool StarterWorlds::MorePut(int species, float x, float y, int direction) {
  if (!SpeciesTable::Valid(species) || !spawn_) return false;
  BodyPlacement body;
  body.species = species;
  // Keeps the anchor four columns from either side and off the top row: on a width of 320, x stays
  // within 4..315.
  body.x = std::clamp(x, 4.0f, static_cast<float>(world_.Width() - 5));
  body.y = std::clamp(y, 0.0f, static_cast<float>(world_.Height() - 2));
  body.direction = direction;
  return spawn_(body);
}

bool StarterWorlds::MorePutOnGround(int species, float x, int direction) {
  return MorePut(species, x, static_cast<float>(MoreSurface(x)), direction);
}

StarterWorlds::GardenTargets StarterWorlds::BuildStarterGarden() {
  SandWorld& g = world_;
  g.Clear();
  const int W = g.Width();
  const float Wf = static_cast<float>(W);
  // The garden takes 64% of the width, at most 600 columns, and leaves at least 18 free. For W =
  // 320, d is 205 and the left margin m is 57.
  int d = std::min({R(0.64f * Wf), 600, W - 18});
  int m = (W - d) / 2;
  bool narrow = W < 250;
  float df = static_cast<float>(d);
  // B is the shared width of the pond, tanks and shelf; d = 205 gives B = 43, C = 21 and D = 14.
  // The lower limit of 26 keeps the inner widths, such as C - 5, positive.
  int B = std::clamp(R(0.21f * df), 26, 72);
  int C = B / 2, D = B / 3;
  int xw = m + R(0.18f * df), xf = m + R(0.5f * df), xa = m + R(0.82f * df);
  int L = xw - C, Lf = xf - C;
  // On a narrow grid the structures can overlap in columns, so the acid tank goes higher: its
  // floor at 184 clears the upper tank, which ends at row 145 + 31 = 176. On a wide grid the two
  // stand side by side and share rows.
  int E = narrow ? 78 : 129, Y1 = narrow ? 145 : 155, Y2 = narrow ? 184 : 169;

  g.Rect(0, 0, W, 10, Element::Soil);
  // Pond.
  g.Rect(L - 3, 10, B + 6, 3, Element::Stone);
  g.Rect(L - 3, 13, 3, 26, Element::Stone);
  g.Rect(xw + C, 13, 3, 26, Element::Stone);
  g.Rect(L, 13, B, 23, Element::Water);
  // Upper tank, its floor open over the pond.
  g.Rect(L, Y1, C - 5, 3, Element::Glass);
  // The two floor pieces leave ten columns open, xw - 5..xw + 4, centred over the pond so the tank
  // drains into it.
  g.Rect(xw + 5, Y1, C - 5, 3, Element::Glass);
  g.Rect(L, Y1 + 3, 3, 29, Element::Glass);
  g.Rect(xw + C - 3, Y1 + 3, 3, 29, Element::Glass);
  g.Rect(L + 3, Y1 + 4, B - 6, 17, Element::Water);
  // The snow rests on the water, whose top row is Y1 + 20.
  g.Rect(L + 7, Y1 + 21, D, 6, Element::Snow);
  // Fire shelf.
  g.Rect(Lf, E, B, 3, Element::Wood);
  // Starting at row 10 with E - 7 rows, the post ends at E + 2, level with the top of the shelf.
  g.Rect(Lf, 10, 3, E - 7, Element::Wood);
  g.Set(Lf + 5, E + 3, Element::Fire, 220);
  // Acid tank.
  g.Rect(xa - C, Y2, B, 3, Element::Glass);
  g.Rect(xa - C, Y2 + 3, 3, 29, Element::Glass);
  g.Rect(xa + C - 3, Y2 + 3, 3, 29, Element::Glass);
  g.Rect(xa - 2, Y2 + 3, B / 4, 19, Element::Stone);
  // The acid ends at column xa - 3, right against the stone block, which rises two rows above it.
  g.Rect(xa - C + 3, Y2 + 3, C - 5, 17, Element::Acid);

  GardenTargets targets;
  targets.water = {static_cast<float>(xw), static_cast<float>(Y1 + 12)};
  targets.fire = {static_cast<float>(Lf + 11), static_cast<float>(E + 4)};
  // Points at the stone's left face, at a height where the acid touches it.
  targets.acid = {static_cast<float>(xa - 2), static_cast<float>(Y2 + 12)};

  // Unlike MorePut, this passes positions on without clamping or checking the species, so the
  // values below have to be valid as given.
  auto put = [&](int species, int x, int y, float growth) {
    if (!spawn_) return;
    BodyPlacement body;
    body.species = species;
    body.x = static_cast<float>(x);
    body.y = static_cast<float>(y);
    body.growth = growth;
    spawn_(body);
  };
  put(Goldfish, xw, 22, 0);
  put(Wildflowers, xf - std::max(D, 18), 10, 1.25f);
  put(Sunflower, xf + std::max(D, 17), 10, 1.25f);
  put(Honeybee, xf, 36, 1.8f);
  put(Monarch, xf + 16, 53, 0);
  put(GingerCat, m + R(0.67f * df), 10, 1.65f);
  put(FieldMouse, m + R(0.89f * df), 10, 1.55f);
  return targets;
}

void StarterWorlds::BuildMoreScene(int p) {
  // Clearing comes before the switch, so an unknown number still leaves an empty grid.
  world_.Clear();
  switch (p) {
    case 9: BuildFarmMeadow(); break;
    case 10: BuildWormGarden(); break;
    case 11: BuildTrafficTown(); break;
    case 12: BuildVolcanoIsland(); break;
    default: break;
  }
}

void StarterWorlds::BuildFarmMeadow() {
  SandWorld& g = world_;
  const int W = g.Width(), H = g.Height();
  const float Wf = static_cast<float>(W);
  SubtractiveRandom random(9);
  g.Rect(0, 0, W, 4, Element::Stone);
  g.Rect(0, 4, W, 10, Element::Soil);
  const std::array<int, 2> troughs = {W * 3 / 10, W * 7 / 10};
  for (int p : troughs) {
    g.Rect(p, 14, 30, 2, Element::Stone);
    g.Rect(p, 16, 2, 5, Element::Stone);
    g.Rect(p + 28, 16, 2, 5, Element::Stone);
    g.Rect(p + 2, 16, 26, 4, Element::Water);
  }
  // Steps are 18 to 31 columns. A plant is drawn from the generator just when the spot is clear of
  // both troughs, so changing the trough margins also shifts the later draws.
  for (int x = 14; x < W - 14;) {
    bool nearTrough = false;
    for (int p : troughs) nearTrough = nearTrough || (x >= p - 6 && x <= p + 36);
    if (!nearTrough) MorePutOnGround(MeadowPlants[static_cast<size_t>(random.Next(10))], static_cast<float>(x), 0);
    x += random.Next(14) + 18;
  }
  MorePutOnGround(AppleTree, 0.04f * Wf, 0);
  MorePutOnGround(AppleTree, 0.96f * Wf, 0);
  // W = 320 gives 5 animals and W = 880 gives 8. The cap of 10 matches the size of MeadowAnimals,
  // which the loop indexes directly.
  int n = W < 550 ? 5 : std::min(W / 110, 10);
  for (int i = 0; i < n; ++i)
    MorePutOnGround(MeadowAnimals[static_cast<size_t>(i)], (static_cast<float>(i) + 0.5f) * Wf / static_cast<float>(n),
                    i % 2 == 0 ? 1 : -1);
  MorePutOnGround(Hen, 0.18f * Wf, 0);
  MorePutOnGround(Hen, 0.62f * Wf, 0);
  MorePut(Honeybee, 0.35f * Wf, 54, 0);
  MorePut(Honeybee, 0.8f * Wf, 60, 0);
  MorePut(Monarch, 0.5f * Wf, static_cast<float>(std::min(H - 10, 74)), 0);
}

void StarterWorlds::BuildWormGarden() {
  SandWorld& g = world_;
  const int W = g.Width(), H = g.Height();
  const float Wf = static_cast<float>(W);
  SubtractiveRandom random(10);
  g.Rect(0, 0, W, 3, Element::Stone);
  g.Rect(0, 3, W, 9, Element::Mud);
  g.Rect(0, 12, W, 18, Element::Soil);
  // For W = 320 the pond starts at column 224 and is 60 wide. Its water fills rows 16..29, level
  // with the top of the soil.
  int c = W * 7 / 10, d = std::clamp(W / 8, 60, 140);
  g.Rect(c - 2, 14, d + 4, 2, Element::Stone);
  g.Rect(c - 2, 16, 2, 14, Element::Stone);
  g.Rect(c + d, 16, 2, 14, Element::Stone);
  g.Rect(c, 16, d, 14, Element::Water);
  for (int x = 20; x < W - 20;) {
    if (x < c - 10 || x > c + d + 10)
      MorePutOnGround(WormGardenPlants[static_cast<size_t>(random.Next(8))], static_cast<float>(x), 0);
    x += random.Next(30) + 40;
  }
  int n = std::max(std::min(W / 120, 14), 6);
  for (int i = 0; i < n; ++i) {
    float x = (static_cast<float>(i) + 0.5f) * Wf / static_cast<float>(n);
    // A worm that would land in or near the pond moves to its left, with i spreading the moved
    // ones. At W = 320, worm 4 goes from 240 to 224 - 4 - 14 = 206.
    if (x >= static_cast<float>(c - 8) && x <= static_cast<float>(c + d + 8)) x = static_cast<float>(c - i - 14);
    MorePutOnGround(Earthworm, x, i % 2 == 0 ? 1 : -1);
  }
  MorePutOnGround(PondFrog, static_cast<float>(c - 20), 1);
  MorePut(Honeybee, 0.25f * Wf, 70, 0);
  MorePut(Monarch, 0.45f * Wf, 80, 0);
  // Ten blobs of water start in the air at even spacing; the height limit keeps them below the top
  // of a low grid.
  for (int k = 1; k <= 10; ++k) g.Paint(k * W / 11, std::min(H - 8, 120 + random.Next(40)), 2, Element::Water);
}

void StarterWorlds::BuildTrafficTown() {
  SandWorld& g = world_;
  const int W = g.Width(), H = g.Height();
  const float Wf = static_cast<float>(W);
  g.Rect(0, 0, W, 6, Element::Stone);
  g.Rect(0, 6, W, 4, Element::Concrete);
  int h = std::min(H - 20, 90);
  g.Rect(0, 10, 24, h, Element::Brick);
  g.Rect(W - 24, 10, 24, h, Element::Brick);
  // Window rows stay inside the wall: r is below h, so r + 9 is below the wall's top row, h + 9.
  // With h = 90 they start at 22, 44, 66 and 88.
  for (int r = 22; r < h; r += 22) {
    g.Rect(6, r, 12, 10, Element::Glass);
    g.Rect(W - 18, r, 12, 10, Element::Glass);
  }
  // Half the distance between the two vehicles of a pair. At W = 320, 7% is 22.4, so the lower
  // limit of 40 applies.
  float gap = std::clamp(0.07f * Wf, 40.0f, 120.0f);
  for (int i = 0; i < 3; ++i) {
    float r = (static_cast<float>(i) + 0.5f) * Wf / 3;
    for (int k = 0; k < 2; ++k) {
      int species = TrafficPairs[static_cast<size_t>(i)][static_cast<size_t>(k)];
      // A table entry that is not a vehicle is swapped for the city car; without a predicate the
      // table is used as it is.
      if (isVehicle_ && !isVehicle_(species)) species = CityCar;
      MorePut(species, k == 0 ? r - gap : r + gap, 10, k == 0 ? 1 : -1);
    }
  }
  MorePut(GoldenRetriever, Wf / 3, 10, 1);
  MorePut(Hen, 2 * Wf / 3, 10, -1);
  // The 24 added columns clear the brick building at the edge; the deer mirrors this on the right.
  MorePut(GingerCat, 0.06f * Wf + 24, 10, 1);
  MorePut(RedDeer, 0.94f * Wf - 24, 10, -1);
}

void StarterWorlds::BuildVolcanoIsland() {
  SandWorld& g = world_;
  const int W = g.Width(), H = g.Height();
  const float Wf = static_cast<float>(W);
  SubtractiveRandom random(12);
  g.Rect(0, 0, W, 3, Element::Stone);
  g.Rect(0, 3, W, 3, Element::Sand);
  g.Rect(0, 6, W, 16, Element::Water);

  int P = std::min(H * 45 / 100, 150);
  const float Pf = static_cast<float>(P);
  // The half-width follows the grid but is held to 1.5 times the peak height. At 320 x 300, P is
  // 135 and d is 51.
  int d = R(std::min(0.16f * Wf, 1.5f * Pf));
  int cx = W / 2;
  int k = std::max(d / 12, 6);
  for (int i = -d; i <= d; ++i) {
    float slope = d > 0 ? 1 - static_cast<float>(std::abs(i)) / static_cast<float>(d) : 1;
    // The height falls from P at the centre to 18 at the foot, which lies under the sea's top row
    // of 21, so the slopes run down into the water.
    int t = R(slope * (Pf - 18) + 18);
    if (t > 3) g.Rect(cx + i, 3, 1, t - 3, Element::Stone);
  }
  // Replaces the top 12 rows of each crater column with lava. The surface is read per column, so
  // the lava follows the slope; the centre at P = 135 gets rows 123..134.
  for (int x = cx - k; x <= cx + k; ++x) g.Rect(x, MoreSurface(static_cast<float>(x)) - 12, 1, 12, Element::Lava);
  g.Paint(cx, P + 5, k, Element::Lava);

  int w = R(std::clamp(0.06f * Wf, 40.0f, 70.0f));
  const float wf = static_cast<float>(w);
  const std::array<int, 2> islands = {W * 12 / 100, W * 88 / 100};
  for (int o : islands)
    for (int t = -w; t <= w; ++t) {
      float u = static_cast<float>(t) / wf;
      // A half ellipse: a is 22 at both ends, level with the sea, and 30 in the middle. The max
      // guards the square root against a slightly negative value from rounding.
      int a = R(std::sqrt(std::max(0.0f, 1 - u * u)) * 8 + 22);
      g.Rect(o + t, 3, 1, a - 7, Element::Stone);
      g.Rect(o + t, a - 4, 1, 4, Element::Sand);
    }
  for (int o : islands) {
    float of = static_cast<float>(o);
    MorePutOnGround(IslandPlants[static_cast<size_t>(random.Next(4))], of - 0.5f * wf, 0);
    MorePutOnGround(IslandPlants[static_cast<size_t>(random.Next(4))], of + 0.45f * wf, 0);
  }
  const float o1 = static_cast<float>(islands[0]), o2 = static_cast<float>(islands[1]);
  MorePutOnGround(PygmyGoat, o1, 1);
  MorePutOnGround(ShoreCrab, o1 - 0.25f * wf, -1);
  MorePutOnGround(Penguin, o2 - 0.2f * wf, -1);
  MorePutOnGround(ShoreCrab, o2 + 0.3f * wf, 1);

  // A is halfway between the left island's right edge and the volcano's foot, and Bv is its
  // counterpart on the right. At 320 x 300 they are 93.5 and 226.
  float A = (wf + static_cast<float>(cx - d) + o1) / 2;
  float Bv = (static_cast<float>(cx + d) + o2 - wf) / 2;
  const std::array<float, 4> xs = {A, Bv, A + 12, Bv - 12};
  const std::array<float, 4> ys = {10, 14, 10, 14};
  for (size_t i = 0; i < SeaLife.size(); ++i) {
    int x = static_cast<int>(xs[i]);
    // On a small grid the channel can be filled by island or slope, so an animal whose column
    // holds no water at row 12 is left out.
    if (g.CellAt(x, 12) == Code(Element::Water)) MorePut(SeaLife[i], static_cast<float>(x), ys[i], 0);
  }
  int boat = static_cast<int>(A - 20);
  // Row 21 is the sea's top row. At 320 x 300 the boat's column is 73, still inside the island, so
  // none is placed; at width 800 it is open water.
  if (g.CellAt(boat, 21) == Code(Element::Water)) MorePut(SailingDinghy, static_cast<float>(boat), 21, 1);
}

}  // namespace Kestrum2D
