/*
 * Moves a saved world onto a grid of another size while keeping its particles. Dimensions and
 * FitDimensions choose a size from the aspect, the occupied cells and the circuits. Reframe then
 * shifts columns and objects sideways by one offset, keeps row numbers, and finds new places for
 * particles that fall outside. The campaign and playground variants strip the side walls first and
 * rebuild them afterwards. The source is never modified, and a malformed record or one that cannot
 * fit throws InvalidDataError.
 */
#include "app/session/CanvasResize.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Numbers.h"
#include "life/tables/SpeciesTable.h"
#include "world/Element.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {

namespace {

int Round(float v) { return static_cast<int>(Engine::RoundHalfEven(v)); }

bool Empty(const SavedWorld& s, int i) { return s.cells[static_cast<size_t>(i)] == 0; }

}  // namespace

CanvasResize::Size CanvasResize::Dimensions(float aspect, int occupied, int span) {
  aspect = std::clamp(aspect, 0.2f, 6.0f);  // NaN falls to the low bound below
  if (!(aspect >= 0.2f)) aspect = 0.2f;
  float s = static_cast<float>(std::max(1, span));
  // The second term keeps one span at least 320 columns wide: aspect 0.8 gives a height of 400,
  // while 1.6 stays at 300 with 480 columns.
  float h = std::max(300.0f, 320.0f / aspect);
  // Solves aspect * h * h * s = occupied for h, with one row to spare. With aspect and span 1,
  // 160000 particles do not fit 300 x 300, so h becomes 401.
  if (aspect * h * h * s < static_cast<float>(occupied)) h = std::sqrt(static_cast<float>(occupied) / (aspect * s)) + 1;
  // The width cap of 2048 comes last and wins over the room needed above; Reframe throws if the
  // particles then do not fit.
  h = std::min(h, 2048.0f / (aspect * s));
  Size size;
  size.width = std::clamp(Round(aspect * h * s), MinWidth, MaxWidth);
  size.height = std::clamp(Round(h), MinHeight, MaxHeight);
  return size;
}

CanvasResize::Size CanvasResize::FitDimensions(const SavedWorld& saved, float aspect, int span) {
  int occupied = 0;
  for (std::uint16_t c : saved.cells) occupied += c != 0 ? 1 : 0;
  Size size = Dimensions(aspect, occupied, span);
  if (!saved.devices) return size;
  for (const CircuitDevice& device : *saved.devices) {
    float x = static_cast<float>(device.x), y = static_cast<float>(device.y);
    // The need is measured from the centre column and doubled, since the grid grows on both sides.
    // In a 320 wide save, a device at x = 300 is 140 from the centre; with the margin of 9 that is
    // 149, so 298 columns. The margins cover those Reframe checks for devices.
    float e = std::ceil(std::fabs(x - static_cast<float>(saved.width) * 0.5f) + 9);
    float needW = 2 * e, needH = y + 17;
    if (static_cast<float>(size.width) >= needW && static_cast<float>(size.height) >= needH) continue;
    float g = std::max(needW / static_cast<float>(size.width), needH / static_cast<float>(size.height));
    // Grown by one factor both ways, but never past the grid's limits: a device that still has
    // no room makes the reframe refuse the record.
    g = std::min({g, static_cast<float>(MaxWidth) / static_cast<float>(size.width),
                  static_cast<float>(MaxHeight) / static_cast<float>(size.height)});
    // Scaling both sides by g keeps the shape: 400 x 300 with a needed width of 500 gives g = 1.25
    // and 500 x 375.
    size.width = std::min(MaxWidth, static_cast<int>(std::ceil(g * static_cast<float>(size.width))));
    size.height = std::min(MaxHeight, static_cast<int>(std::ceil(g * static_cast<float>(size.height))));
  }
  return size;
}

void CanvasResize::Validate(const SavedWorld& s) {
  bool ok = s.width >= MinWidth && s.width <= MaxWidth && s.height >= MinHeight && s.height <= MaxHeight;
  // The product is formed only after the range check, so wild or negative sizes never reach it.
  // The optional layers may be absent, but must match the grid when present.
  size_t n = ok ? static_cast<size_t>(s.width) * static_cast<size_t>(s.height) : 0;
  ok = ok && s.cells.size() == n && s.life.size() == n;
  ok = ok && (!s.temperature || s.temperature->size() == n) && (!s.corrosion || s.corrosion->size() == n);
  if (!ok) throw InvalidDataError("Invalid canvas save");
}

// The target must already have both optional layers, as they are written without a check. A layer
// absent from the source reads as corrosion 0 and temperature 20.
void CanvasResize::CopyCell(const SavedWorld& a, int from, SavedWorld& b, int to) {
  auto f = static_cast<size_t>(from), t = static_cast<size_t>(to);
  b.cells[t] = a.cells[f];
  (*b.corrosion)[t] = a.corrosion ? (*a.corrosion)[f] : 0;
  b.life[t] = a.life[f];
  (*b.temperature)[t] = a.temperature ? (*a.temperature)[f] : 20;
}

SavedWorld CanvasResize::Reframe(const SavedWorld& source, int width, int height, bool extendGround) {
  Validate(source);
  // An equal size returns an exact copy, so extendGround has no effect then.
  if (width == source.width && height == source.height) return source;
  if (width < MinWidth || width > MaxWidth || height < MinHeight || height > MaxHeight)
    throw InvalidDataError("Invalid canvas save");

  SavedWorld out = source;
  size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  out.width = width;
  out.height = height;
  out.cells.assign(n, 0);
  out.life.assign(n, 0);
  out.corrosion = std::vector<std::uint8_t>(n, 0);
  out.temperature = std::vector<std::int16_t>(n, 0);

  const int sw = source.width, sh = source.height;
  const int shift = Shift(sw, width);
  // Displaced particles wait until all kept cells are in place; placed at once, they could take a
  // cell that a later copy overwrites.
  std::vector<int> displaced;
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      int from = x + y * sw;
      int nx = x + shift;
      if (y < height && nx >= 0 && nx < width) CopyCell(source, from, out, nx + y * width);
      else if (!Empty(source, from)) displaced.push_back(from);
    }
  // The search starts at row 0 and only moves forward, because cells behind target are already
  // filled. The whole relocation thus passes over the grid once.
  int target = 0;
  const int cellsOut = static_cast<int>(n);
  for (int from : displaced) {
    while (target < cellsOut && !Empty(out, target)) ++target;
    if (target >= cellsOut) throw InvalidDataError("Canvas is too small for saved particles");
    CopyCell(source, from, out, target);
    ++target;
  }

  // Continues flat ground into the added columns. Going up from row 0, a row counts only if it
  // holds one non-empty element across the full source width; the first other row ends it. Going
  // from 320 to 400 columns, a full stone row fills its gaps with copies of its first cell, and
  // particles relocated there are kept.
  if (extendGround && width > sw) {
    for (int y = 0; y < std::min(sh, 20) && y < height; ++y) {
      int first = y * sw;
      if (Empty(source, first)) break;
      bool uniform = true;
      for (int x = 1; x < sw && uniform; ++x) uniform = source.cells[static_cast<size_t>(first + x)] == source.cells[static_cast<size_t>(first)];
      if (!uniform) break;
      for (int x = 0; x < width; ++x)
        if (Empty(out, x + y * width)) CopyCell(source, first, out, x + y * width);
    }
  }

  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  const float fs = static_cast<float>(shift);
  for (CreatureState& body : out.creatures) {
    const float tall = SpeciesTable::Valid(body.species) ? SpeciesTable::At(body.species).Height() : 0;
    // Leaves 1.4 times the grown height above the body: grid height 300, species height 20 and
    // growth 1 give 299 - 28 = 271. The floor of 0 keeps the clamp's bounds in order when a body
    // is taller than the grid.
    const float top = std::max(0.0f, (fh - 1) - tall * body.growth * 1.4f);
    body.x = std::clamp(body.x + fs, 1.0f, fw - 1);
    body.homeX = std::clamp(body.homeX + fs, 1.0f, fw - 1);
    body.y = std::clamp(body.y, 0.0f, top);
    body.homeY = std::clamp(body.homeY, 0.0f, fh - 1);
  }
  if (out.devices) {
    for (CircuitDevice& device : *out.devices) {
      int x = device.x + shift;
      // Devices are not clamped as bodies are: a single one without its margins makes the whole
      // reframe fail.
      if (!(x > 6 && x <= width - 8 && device.y > 0 && device.y <= height - 16))
        throw InvalidDataError("Canvas resize would displace a circuit; more space is required");
      device.x = x;
    }
  }
  if (out.fireworks) {
    for (PyroParticle& particle : *out.fireworks) {
      particle.x = std::clamp(particle.x + fs, 0.0f, fw - 1);
      particle.y = std::clamp(particle.y, 0.0f, fh - 1);
    }
  }
  // What is in flight moves with the columns; charge points and waiting blasts that would leave
  // the grid are dropped.
  if (out.debris)
    for (BlastDebris& piece : *out.debris) {
      piece.x = std::clamp(piece.x + fs, 0.0f, fw - 1);
      piece.y = std::clamp(piece.y, 0.0f, fh - 1);
    }
  if (out.charges) {
    for (CircuitWorld::ChargePoint& charge : *out.charges) charge.x += fs;
    // Written as a negated test so that a NaN coordinate is dropped too.
    std::erase_if(*out.charges, [&](const CircuitWorld::ChargePoint& c) {
      return !(c.x >= 0 && c.x < fw && c.y >= 0 && c.y < fh);
    });
  }
  if (out.pendingBlasts) {
    for (PendingBlast& blast : *out.pendingBlasts) blast.x += shift;
    std::erase_if(*out.pendingBlasts, [&](const PendingBlast& b) {
      return b.x < 0 || b.x >= width || b.y < 0 || b.y >= height;
    });
  }
  return out;
}

namespace {

// Columns [first, first + 320) of a grid of this width hold the authored room.
bool InMiddle(int x, int width) {
  // For a width of 480 the room starts at column 80 and ends at 399.
  int first = (width - CanvasResize::AuthoredWidth) / 2;
  return x >= first && x < first + CanvasResize::AuthoredWidth;
}

void EmptyCell(SavedWorld& s, size_t i) {
  s.cells[i] = 0;
  s.life[i] = 0;
  if (s.corrosion) (*s.corrosion)[i] = 0;
  if (s.temperature) (*s.temperature)[i] = 20;
}

// The side walls of the source cleared from its bottom rows, outside its authored middle.
SavedWorld WithoutSideWalls(const SavedWorld& source, int rows, int wall) {
  SavedWorld copy = source;
  for (int y = 0; y < std::min(rows, source.height); ++y)
    for (int x = 0; x < source.width; ++x) {
      size_t i = static_cast<size_t>(x + y * source.width);
      // Only the wall's own element is cleared, so other material at the sides still moves with
      // the world. Old wall cells would otherwise be shifted or relocated as if they were
      // particles.
      if (!InMiddle(x, source.width) && copy.cells[i] == wall) EmptyCell(copy, i);
    }
  return copy;
}

// Empty cells of rows 1 .. rows - 1, columns 1 .. width - 2, outside the middle become wall.
void BuildSideWalls(SavedWorld& s, int rows, int wall) {
  // Both layers are written below, and they can still be absent when Reframe returned an
  // equal-sized world unchanged.
  if (!s.temperature) s.temperature = std::vector<std::int16_t>(s.cells.size(), 20);
  if (!s.corrosion) s.corrosion = std::vector<std::uint8_t>(s.cells.size(), 0);
  for (int y = 1; y < rows; ++y)
    for (int x = 1; x <= s.width - 2; ++x) {
      size_t i = static_cast<size_t>(x + y * s.width);
      if (InMiddle(x, s.width) || s.cells[i] != 0) continue;
      s.cells[i] = static_cast<std::uint16_t>(wall);
      s.life[i] = 0;
      (*s.corrosion)[i] = 0;
      (*s.temperature)[i] = 20;
    }
}

}  // namespace

SavedWorld CanvasResize::ReframeCampaign(const SavedWorld& source, int width, int height, int room) {
  Validate(source);
  if (width < AuthoredWidth || source.width < AuthoredWidth)
    throw InvalidDataError("Campaign canvas is narrower than its authored room");
  const int wall = room == 1 ? Code(Element::Soil) : Code(Element::Stone);
  SavedWorld out = Reframe(WithoutSideWalls(source, 10, wall), width, height, false);
  // Capping at height - 1 keeps the top row free of wall. This runs even at an unchanged size, so
  // the walls are rebuilt there too.
  if (height - 1 > 1) BuildSideWalls(out, std::min(height - 1, 10), wall);
  return out;
}

SavedWorld CanvasResize::ReframePlayground(const SavedWorld& source, int width, int height) {
  if (width < AuthoredWidth || source.width < AuthoredWidth) throw InvalidDataError("Invalid playground canvas");
  Validate(source);
  // Unlike the campaign variant, an equal size leaves the side walls as they were saved.
  if (width == source.width && height == source.height) return source;
  int kind = 0;
  if (source.hasPlayground && source.playground.is_object()) {
    auto it = source.playground.find("kind");
    // A missing or non-integer kind stays 0 and so takes the 64 row walls; kinds 1 and 2 use 12
    // rows.
    if (it != source.playground.end() && it->is_number_integer()) kind = it->get<int>();
  }
  const int rows = kind == 1 || kind == 2 ? 12 : 64;
  const int wall = Code(Element::Stone);
  SavedWorld out = Reframe(WithoutSideWalls(source, rows, wall), width, height, false);
  if (height - 1 > 1) BuildSideWalls(out, std::max(std::min(rows, height - 1), 2), wall);
  return out;
}

}  // namespace Kestrum2D
