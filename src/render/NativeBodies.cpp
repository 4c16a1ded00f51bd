/*
 * Draws the creatures at one pixel per cell and turns the picture into the world's body mask and
 * owner map, and finds the cells that need effects. UpdateCollisionGeometry first compares all
 * bodies with a stored snapshot: if nothing changed it restores the canvas checkpoint, else it
 * records the bodies again, on the workers when there are many. The mask is then rewritten only
 * inside the bodies' boxes. The cell scans are separate: they split the grid into bands, search
 * these in parallel and join the hits in cell order.
 */
#include "render/NativeBodies.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>

#include "life/LifeWorld.h"
#include "render/Workers.h"
#include "world/InteractionCatalog.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

constexpr float kPi = 3.1415927f;

// Number of members of an aggregate, counted by brace initialisation.
struct AnyField {
  // Declared without a body because it is named only inside a requires expression, which is never
  // evaluated.
  template <class T>
  operator T() const;
};
// Adds one initialiser at a time until T no longer accepts them. A struct of two members takes one
// and two, fails at three, and so counts 2.
template <class T, class... A>
constexpr int CountFields() {
  if constexpr (requires { T{A{}..., AnyField{}}; }) return CountFields<T, A..., AnyField>();
  else return static_cast<int>(sizeof...(A));
}

// The guard below compares every scalar field through the record's field list; this holds the
// field list and the record together, so a member left out of the list cannot slip past it.
constexpr int BodyFields = 59;
static_assert(CountFields<CreatureState>() == BodyFields,
              "CreatureState changed: list the new field in ENGINE_JSON_FIELDS (the geometry guard compares that "
              "list) and count it in GeomFloats or GeomInts");

// Visits every scalar field of a body: floats, int32s and the bools packed into one word.
template <class F, class I>
void VisitScalars(const CreatureState& c, F&& onFloat, I&& onInt) {
  int32_t flags = 0;
  int bit = 0;
  // Fields arrive in the order of the record's list, which fixes both the callback order and each
  // bool's bit. A field of a type other than these three is passed over.
  auto visit = [&](const char*, const auto& value) {
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, float>) onFloat(value);
    else if constexpr (std::is_same_v<T, int32_t>) onInt(value);
    else if constexpr (std::is_same_v<T, bool>) flags |= static_cast<int32_t>(value) << bit++;
  };
  CreatureState::JsonFields(c, visit);
  // The flag word comes as one more integer after the int32 fields, so GeomInts has to count it.
  onInt(flags);
}

// True in the first half of each second: 3.2 gives true, 3.7 false.
bool BlinkHalf() {
  double t = NativeBodies::Elapsed();
  return std::fmod(t, 1.0) < 0.5;
}

}  // namespace

// A supplied ElapsedSeconds takes precedence. Otherwise time runs from the first call that gets
// past it, on a clock that does not jump when the system time is set.
double NativeBodies::Elapsed() {
  if (ElapsedSeconds) return ElapsedSeconds();
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Canvas only borrows what worldCanvas owns, so it has to be pointed anew whenever worldCanvas is
// replaced.
NativeBodies::NativeBodies(int w, int h) : worldCanvas(std::make_unique<PixelPainter>(w, h, 1)) {
  Canvas = worldCanvas.get();
}

// Takes over a painter made by the caller; RecordCreatures uses this to give each parallel run its
// own.
NativeBodies::NativeBodies(std::unique_ptr<PixelPainter> recorder) : worldCanvas(std::move(recorder)) {
  Canvas = worldCanvas.get();
}

NativeBodies::~NativeBodies() = default;

// The species is checked first, since drawing looks it up in the table. One infinite or NaN float
// anywhere in the record is enough to refuse the body, even in a field that drawing would not use.
bool NativeBodies::Drawable(const CreatureState& c) {
  if (!SpeciesTable::Valid(c.species)) return false;
  bool finite = true;
  VisitScalars(c, [&](float v) { finite = finite && std::isfinite(v); }, [](int32_t) {});
  return finite;
}

std::shared_ptr<Engine::Texture2D> NativeBodies::DisplayTexture() const {
  if (hasDetailedFrame && detailCanvas) return detailCanvas->Texture;
  return worldCanvas->Texture;
}

// Must choose the canvas by the same test as DisplayTexture, or the boxes would describe another
// texture.
const std::vector<PixelPainter::Box>& NativeBodies::DisplayBoxes() const {
  return (hasDetailedFrame && detailCanvas ? *detailCanvas : *worldCanvas).UploadedBoxes();
}

// ------------------------------------------------------------------------------ collision geometry

void NativeBodies::UpdateCollisionGeometry(SandWorld& world, BodySet life) {
  const int W = world.Width(), H = world.Height();
  if (worldCanvas->Width != W || worldCanvas->Height != H || worldCanvas->CoordinateScale != 1)
    worldCanvas = std::make_unique<PixelPainter>(W, H, 1);
  Canvas = worldCanvas.get();
  PixelPainter& canvas = *worldCanvas;
  // The check also stores the new snapshot, so it should run once per update. When it holds, the
  // restored checkpoint stands in for recording all bodies again.
  if (GeometryUnchanged(world, life)) {
    canvas.RestoreCheckpoint();
  } else {
    canvas.Clear();
    canvas.DeferredShadeScale = DisplayDetail == 1 ? DetailReplayShade : 1.0f;
    canvas.BeginContours(true);
    BlinkOn = BlinkHalf();
    RecordCreatures(life);
    canvas.EndContours();
    // Taken after EndContours, so that a later restore brings back the finished picture.
    canvas.Checkpoint();
  }

  const size_t n = static_cast<size_t>(W) * static_cast<size_t>(H);
  if (world.bodyMask.size() != n) world.bodyMask.assign(n, 0);
  if (world.bodyOwners.size() != n) world.bodyOwners.assign(n, 0);
  uint8_t* mask = world.bodyMask.data();
  int32_t* owners = world.bodyOwners.data();
  // The box lists still describe the previous update here, so clearing their runs removes all it
  // wrote. This has to come before the lists are rebuilt below, and it holds only for the very
  // same world and arrays; otherwise everything is cleared.
  if (&world == maskWorld && mask == maskArray && owners == maskOwnerArray) {
    ForEachMaskRun([&](size_t k0, size_t k1) {
      std::memset(mask + k0, 0, k1 - k0);
      std::fill(owners + k0, owners + k1, 0);
    });
  } else {
    std::fill(world.bodyMask.begin(), world.bodyMask.end(), 0);
    std::fill(world.bodyOwners.begin(), world.bodyOwners.end(), 0);
  }

  if (maskX0.size() < static_cast<size_t>(canvas.OwnerCount)) {
    const size_t m = static_cast<size_t>(2 * canvas.OwnerCount);
    maskX0.resize(m), maskX1.resize(m), maskY0.resize(m), maskY1.resize(m);
  }
  maskCount = 0;
  for (int s = 0; s < canvas.OwnerCount; ++s) {
    // An owner slot whose right edge lies before its left edge has no box.
    if (canvas.OwnerX1[s] < canvas.OwnerX0[s]) continue;
    // Boxes are cut to the world: with W = 100, columns -3..4 become 0..4. One wholly outside ends
    // before it starts, and ForEachMaskRun drops it.
    maskX0[maskCount] = std::max(0, canvas.OwnerX0[s]), maskX1[maskCount] = std::min(W - 1, canvas.OwnerX1[s]);
    maskY0[maskCount] = std::max(0, canvas.OwnerY0[s]), maskY1[maskCount] = std::min(H - 1, canvas.OwnerY1[s]);
    ++maskCount;
  }
  const Engine::Rgba8* pixels = canvas.Pixels.data();
  const int32_t* ids = canvas.Owners.data();
  ForEachMaskRun([&](size_t k0, size_t k1) {
    for (size_t k = k0; k < k1; ++k) {
      // An alpha of 180 is still passable and 181 is solid. Fainter pixels get owner 0 as well, so
      // the mask and the owner map agree.
      const bool solid = pixels[k].a > 180;
      mask[k] = solid;
      owners[k] = solid ? ids[k] : 0;
    }
  });
  // Remembered so that the next update can tell whether clearing only the old boxes is enough.
  maskWorld = &world;
  maskArray = mask;
  maskOwnerArray = owners;
  world.hasBodyGeometry = true;
  canvas.Clip = nullptr;
  canvas.Owner = 0;
  // The pointer refers to a body in the caller's list and must not be kept after the call.
  activeCreature = nullptr;
}

// Calls run with half-open index ranges. Boxes over columns 2..5, 4..9 and 12..13 of one row give
// 2..10 and 12..14, so overlapping bodies do not make a cell be visited twice.
template <class F>
void NativeBodies::ForEachMaskRun(F&& run) {
  // Boxes overlap: each row visits the union of the boxes that cross it, once.
  const int W = worldCanvas->Width;
  maskOrder.resize(static_cast<size_t>(maskCount));
  for (int b = 0; b < maskCount; ++b) maskOrder[static_cast<size_t>(b)] = b;
  // Sorting by left edge lets one pass per row merge the boxes: a later box can extend the open
  // run or start a new one, but never reach back before it.
  std::sort(maskOrder.begin(), maskOrder.end(), [this](int a, int b) { return maskX0[a] < maskX0[b]; });
  int y0 = INT_MAX, y1 = -1;
  for (int b = 0; b < maskCount; ++b) y0 = std::min(y0, maskY0[b]), y1 = std::max(y1, maskY1[b]);
  // With no boxes y1 is still -1, and nothing is visited.
  if (y1 < y0) return;
  {
    for (int y = y0; y <= y1; ++y) {
      const size_t row = static_cast<size_t>(y) * static_cast<size_t>(W);
      // An end of -2 makes the first box always open a run, because its left edge is at least 0
      // and so greater than -1.
      int start = -1, end = -2;
      for (int b : maskOrder) {
        if (y < maskY0[b] || y > maskY1[b]) continue;
        // The + 1 also joins boxes that merely touch, such as 2..5 and 6..9.
        if (maskX0[b] > end + 1) {
          if (end >= start && start >= 0) run(row + static_cast<size_t>(start), row + static_cast<size_t>(end) + 1);
          start = maskX0[b];
          end = maskX1[b];
        } else {
          end = std::max(end, maskX1[b]);
        }
      }
      // The last run of the row has no following box to close it.
      if (end >= start && start >= 0) run(row + static_cast<size_t>(start), row + static_cast<size_t>(end) + 1);
    }
  }
}

// Compares and stores in one step. Written as a negated equality so that NaN, which equals
// nothing, counts as a change each time.
void NativeBodies::GF(float value) {
  float& slot = geomFloats[static_cast<size_t>(geomCursorF++)];
  if (!(slot == value)) geomSame = false;
  slot = value;
}

void NativeBodies::GI(int32_t value) {
  int32_t& slot = geomInts[static_cast<size_t>(geomCursorI++)];
  if (slot != value) geomSame = false;
  slot = value;
}

// Keeps comparing after the first difference, because each slot must be refreshed for the next
// call. Stopping early would leave a mix of old and new bodies in the snapshot.
bool NativeBodies::GeometryUnchanged(const SandWorld& world, BodySet life) {
  const int n = static_cast<int>(life.bodies.size());
  const bool blink = BlinkHalf();
  geomSame = worldCanvas->HasCheckpoint() && &world == geomWorld && life.life == geomLife && world.Tick == geomTick &&
             LifeWorld::BodyScale == geomScale && worldCanvas.get() == geomCanvas && n == geomCount && geomBlink == blink;
  geomWorld = &world;
  geomLife = life.life;
  geomTick = world.Tick;
  geomCanvas = worldCanvas.get();
  geomScale = LifeWorld::BodyScale;
  geomCount = n;
  geomBlink = blink;
  // Growing to twice the need wipes the stored values, so this call has to report a change.
  if (geomRefs.size() < static_cast<size_t>(n)) {
    geomRefs.assign(static_cast<size_t>(2 * n), nullptr);
    geomFloats.assign(static_cast<size_t>(2 * n * GeomFloats), 0.0f);
    geomInts.assign(static_cast<size_t>(2 * n * GeomInts), 0);
    geomSame = false;
  }
  // Values lie body after body, with no index stored. The two cursors must therefore start at zero
  // and each body must deliver the same number of values.
  geomCursorF = geomCursorI = 0;
  for (int i = 0; i < n; ++i) {
    const CreatureState& c = life.bodies[static_cast<size_t>(i)];
    // A body at another address counts as changed even if its values are equal.
    if (geomRefs[static_cast<size_t>(i)] != &c) {
      geomRefs[static_cast<size_t>(i)] = &c;
      geomSame = false;
    }
    VisitScalars(c, [this](float v) { GF(v); }, [this](int32_t v) { GI(v); });
  }
  return geomSame;
}

void NativeBodies::RecordCreatures(BodySet life) {
  // Caught bodies come first in the drawing order, then the others without the removed ones;
  // within each group the list's order is kept.
  recordOrder.clear();
  for (const CreatureState& c : life.bodies)
    if (c.Is(BodyReaction::Caught)) recordOrder.push_back(&c);
  for (const CreatureState& c : life.bodies)
    if (!c.Is(BodyReaction::Caught) && !c.Is(BodyReaction::Removed)) recordOrder.push_back(&c);
  const int count = static_cast<int>(recordOrder.size());
  // Each run gets at least four bodies: 40 bodies on 8 workers give min(16, 10) = 10 runs.
  const int runs = std::min(2 * Workers::Count(), count / 4);
  if (Workers::Parallel() && count >= ParallelMinBodies && runs > 1) {
    while (recorders.size() < static_cast<size_t>(runs))
      recorders.push_back(std::make_unique<NativeBodies>(
          std::make_unique<PixelPainter>(Canvas->Width, Canvas->Height, PixelPainter::RecordOnlyTag{})));
    for (int r = 0; r < runs; ++r) {
      PixelPainter& p = *recorders[static_cast<size_t>(r)]->Canvas;
      // Recorders are kept between calls, so the canvas may have changed size or shading since
      // they were made.
      p.Width = Canvas->Width;
      p.Height = Canvas->Height;
      p.ShadeStrength = Canvas->ShadeStrength;
      p.Owner = 0;
      p.Clip = nullptr;
      p.BeginContours(true);
    }
    Workers::For(runs, [&](int r) {
      NativeBodies& rec = *recorders[static_cast<size_t>(r)];
      // The integer bounds cover each body once: 10 bodies in 3 runs give 0..2, 3..5 and 6..9.
      for (int i = r * count / runs; i < (r + 1) * count / runs; ++i) {
        const CreatureState& c = *recordOrder[static_cast<size_t>(i)];
        rec.RenderCreature(c, c.id);
      }
      rec.activeCreature = nullptr;
    });
    // Appending in run order, not in the order the workers finish, restores the drawing order of
    // the serial path.
    for (int r = 0; r < runs; ++r) {
      PixelPainter& p = *recorders[static_cast<size_t>(r)]->Canvas;
      p.StopRecording();
      Canvas->AppendRecorded(p);
    }
    return;
  }
  for (const CreatureState* c : recordOrder) RenderCreature(*c, c->id);
}

void NativeBodies::RenderCreature(const CreatureState& c, int owner) {
  if (!Drawable(c)) return;
  activeCreature = &c;
  Canvas->Owner = owner;
  // The first match wins, so the order is a priority: a burning creature that needs air gets 17
  // even while it roars.
  if (c.Is(BodyReaction::Caught)) action = 11;
  else if (c.Is(BodyReaction::Dying)) action = 12;
  else if (c.struggle > 0.1f) action = 18;
  else if (c.burnTime > 0 && LifeWorld::NeedsAir(c.species)) action = 17;
  else if (c.roarTime > 0) action = 5;
  else action = c.action;
  bodyAngle = LifeWorld::BodyAngle(c);
  headAngle = 0;
  bodyShift = {0, LifeWorld::BodyLift(c)};
  if (c.strikeTime > 0) {
    // As strikeTime falls from 0.8 to 0, the angle goes from 0 to pi. At 0.6 the body is 3 units
    // forward, at 0.4 back in line but 1.5 up, at 0.2 it is 3 units behind. This replaces the lift
    // set above, while recoil is added to either.
    const float a = (0.8f - c.strikeTime) / 0.8f * kPi;
    bodyShift = {3 * std::sin(2 * a) * c.direction, 1.5f * std::sin(a)};
  }
  if (c.recoil > 0) bodyShift.x += 2 * std::sin(-9 * c.recoil) * c.direction;
  const float s = SpeciesTable::At(c.species).Height() / 100 * c.growth;
  if (c.Is(BodyReaction::Caught)) {
    // The clip measures each pixel centre along the body's own up axis, in units of a hundredth of
    // its height. With a swallow value of 0.5 the cutoff is 57.5, so what lies further along the
    // axis is not drawn; at 0 it is 115.
    const float ux = -std::sin(bodyAngle), uy = std::cos(bodyAngle);
    const float cutoff = (1 - LifeWorld::Swallow(c)) * 115;
    const float cx = c.x, cy = c.y;
    Canvas->Clip = [cx, cy, ux, uy, s, cutoff](int x, int y) {
      return ((static_cast<float>(x) + 0.5f - cx) * ux + (static_cast<float>(y) + 0.5f - cy) * uy) / s < cutoff;
    };
  } else {
    Canvas->Clip = nullptr;
  }
  Draw(*Canvas, c.species, {c.x, c.y}, s, c.direction, c.Is(BodyReaction::Dying) ? 0.0f : c.age, 0, c.feedTime, c.growth, 0,
       c.oilTime);
  // Otherwise the cut would also apply to whatever is drawn next.
  Canvas->Clip = nullptr;
}

// ------------------------------------------------------------------------------------ cell scans

void NativeBodies::ScanBands(const SandWorld& world, int align, std::span<const CellScan> scans) {
  // Each band writes only its own slots, so the workers need no lock. The length of the longest
  // scan sets the bands, and shorter scans get empty ranges in the later ones.
  int length = 0;
  for (const CellScan& s : scans) {
    s.hits->clear();
    length = std::max(length, s.length);
  }
  align = std::max(1, align);
  const int target = Workers::Parallel() ? std::clamp(2 * Workers::Count(), 2, 16) : 1;
  int per = (length + target - 1) / target;
  // Rounding up makes bands start on a group boundary: 1000 cells for 16 bands give 63, raised to
  // 64, and the last band holds 960..999.
  if (per % align != 0) per += align - per % align;
  const int bands = per > 0 ? std::max(1, (length + per - 1) / per) : 1;
  const size_t slots = static_cast<size_t>(bands) * scans.size();
  // Sized before the workers start, because growing these vectors during the scan would move
  // buffers in use.
  if (scanBand.size() < slots) {
    scanBand.resize(slots, std::vector<int32_t>(256));
    scanCount.resize(slots, 0);
  }
  // Slot b * scans + k: band b of scan k.
  Workers::For(bands, [&](int b) {
    for (size_t k = 0; k < scans.size(); ++k) {
      const CellScan& s = scans[k];
      const int start = std::min(s.length, b * per), end = std::min(s.length, (b + 1) * per);
      const size_t slot = static_cast<size_t>(b) * scans.size() + k;
      std::vector<int32_t>& buffer = scanBand[slot];
      // A negative count means the buffer was too small. It grows fourfold, 256 to 1024, and the
      // band is scanned again from its start, so no hit is lost or doubled.
      int found = 0;
      while (start < end && (found = s.scan(world, start, end, buffer)) < 0) buffer.assign(buffer.size() * 4, 0);
      scanCount[slot] = found;
    }
  });
  // Joining the bands from first to last keeps the hits in ascending cell order.
  for (size_t k = 0; k < scans.size(); ++k)
    for (int b = 0; b < bands; ++b) {
      const size_t slot = static_cast<size_t>(b) * scans.size() + k;
      scans[k].hits->insert(scans[k].hits->end(), scanBand[slot].begin(), scanBand[slot].begin() + scanCount[slot]);
    }
}

namespace {

// Hits of cells start..end-1 of `cells`: groups of Group cells starting at a multiple of Group are
// skipped whole when clean(group) says none of them is a hit.
template <int Group, class T, class Clean, class Hit>
int ScanCells(const T* cells, int start, int end, std::span<int32_t> out, Clean&& clean, Hit&& hit) {
  int n = 0;
  for (int i = start; i < end;) {
    // Group cells must fill exactly the 8 bytes read here. A group that is not clean is walked
    // cell by cell, since the index then stays off the multiple until the next one.
    if (i % Group == 0 && i + Group <= end) {
      uint64_t word;
      std::memcpy(&word, cells + i, 8);
      if (clean(word)) {
        i += Group;
        continue;
      }
    }
    if (hit(cells[i])) {
      // Only a hit beyond the last slot fails; a buffer filled exactly is a valid result.
      if (n == static_cast<int>(out.size())) return -1;
      out[static_cast<size_t>(n++)] = i;
    }
    ++i;
  }
  return n;
}

}  // namespace

int NativeBodies::CorrosionScan(const SandWorld& w, int start, int end, std::span<int32_t> out) {
  return ScanCells<8>(w.corrosion.data(), start, end, out, [](uint64_t word) { return word == 0; },
                      [](uint8_t c) { return c != 0; });
}

int NativeBodies::FireworkScan(const SandWorld& w, int start, int end, std::span<int32_t> out) {
  constexpr uint16_t firework = static_cast<uint16_t>(Element::Firework);
  constexpr uint64_t ones = 0x0001000100010001ull, highs = 0x8000800080008000ull;
  // No 16-bit lane of word ^ fireworks is zero: no Firework among the four.
  auto clean = [](uint64_t word) {
    const uint64_t x = word ^ (ones * firework);
    // A lane of 0 turns into 0xFFFF when 1 is subtracted and keeps its high bit; a lane of 5 gives
    // 4 and does not. A borrow can mark a lane above a zero one, but only where a real match
    // exists.
    return ((x - ones) & ~x & highs) == 0;
  };
  return ScanCells<4>(w.cells.data(), start, end, out, clean, [](uint16_t c) { return c == firework; });
}

// The smaller of the two sizes keeps the scan inside both the array and the world's cell count.
int NativeBodies::FireworkCells(const SandWorld& world) {
  return static_cast<int>(std::min(world.cells.size(), static_cast<size_t>(world.CellCount())));
}

void NativeBodies::ScanEffectCells(const SandWorld& world) {
  const CellScan scans[] = {{CorrosionScan, static_cast<int>(world.corrosion.size()), &corrosionHits},
                            {FireworkScan, FireworkCells(world), &fireworkHits}};
  // An alignment of 8 suits both scans, whose groups hold 8 and 4 cells.
  ScanBands(world, 8, scans);
}

bool NativeBodies::HasCorrosiveNeighbour(const SandWorld& world, int x, int y) {
  const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
  for (int k = 0; k < 4; ++k) {
    const int nx = x + dx[k], ny = y + dy[k];
    // Has to come before Id, which is used as an array index; neighbours beyond the edge count as
    // not corrosive.
    if (!world.Inside(nx, ny)) continue;
    const auto& item = InteractionCatalog::Get(InteractionCatalog::ToItemId(world.cells[static_cast<size_t>(world.Id(nx, ny))]));
    if (HasAny(item.Traits, MatterTrait::Corrosive)) return true;
  }
  return false;
}

bool NativeBodies::SwimmingLiquid(const SandWorld& world, int x, int y) {
  // Positions outside the world are allowed and answer false.
  if (!world.Inside(x, y)) return false;
  const auto& item = InteractionCatalog::Get(InteractionCatalog::ToItemId(world.cells[static_cast<size_t>(world.Id(x, y))]));
  return Has(item.Traits, MatterTrait::Liquid | MatterTrait::Water);
}

}  // namespace Kestrum2D
