/*
 * Updates a frame band by band, redrawing only the tiles whose result could differ. Begin fixes
 * the grid and the target, Band runs for each band being drawn, and End totals the counts, passes
 * the next rectangles to the frame hold and advances the flush number by which a band knows it was
 * skipped. Band sorts the draws into tiles, gives each tile a plan, checks the reuse plans against
 * the pixels now in the target, and only then copies and draws. What a tile keeps is the pixels
 * from just before and just after the same draw call.
 */
#include "engine/gui/GuiTileCache.h"

#include <algorithm>
#include <bit>
#include <atomic>
#include <cstring>

namespace Engine {

GuiTileCache::GuiTileCache() {
  static std::atomic<uint64_t> made{0};
  serial_ = ++made;
}

void GuiTileCache::Begin(Image& target, int bandRows, FrameHold* hold) {
  // Must be worked out before the size fields are overwritten below. A reset discards the tiles
  // and with them their hold indices, so it also rules out held_ and leads to the release of the
  // hold.
  const bool reset = target.width != width_ || target.height != height_ || bandRows != rows_;
  hold_ = hold != nullptr && &hold->Frame() == &target ? hold : nullptr;
  held_ = hold_ != nullptr && !reset && hold_->Holds(serial_);
  if (hold != nullptr && !held_) hold->Release();
  if (reset) {
    width_ = target.width;
    height_ = target.height;
    rows_ = bandRows;
    // Both divisions round up. A 300 by 100 target in bands of 64 rows gets 3 tiles per band, the
    // last 44 columns wide, and 2 bands, the last 36 rows high.
    tilesPerBand_ = (width_ + kColumns - 1) / kColumns;
    bands_.clear();
    bands_.resize(static_cast<size_t>((static_cast<int64_t>(height_) + rows_ - 1) / rows_));
    for (BandTiles& b : bands_) b.tiles.resize(static_cast<size_t>(tilesPerBand_));
  }
  target_ = &target;
}

// The end of a run is found before fn is called and the scan resumes after it, so fn may change
// the plans of the tiles it was given.
template <class Pick, class Fn>
void GuiTileCache::Runs(const BandTiles& b, int first, int end, Pick&& pick, Fn&& fn, bool sameRows) {
  for (int i = first; i < end;) {
    const Tile& t = b.tiles[static_cast<size_t>(i)];
    if (!pick(t.plan)) {
      ++i;
      continue;
    }
    int last = i + 1;
    while (last < end && pick(b.tiles[static_cast<size_t>(last)].plan) &&
           (!sameRows || (b.tiles[static_cast<size_t>(last)].r0 == t.r0 && b.tiles[static_cast<size_t>(last)].r1 == t.r1)))
      ++last;
    fn(i, last);
    i = last;
  }
}

namespace {

// Bits r0 .. r1 - 1.
uint64_t RowBits(int r0, int r1) {
  if (r1 <= r0) return 0;
  const uint64_t upTo = r1 >= 64 ? ~uint64_t{0} : (uint64_t{1} << r1) - 1;
  return upTo & ~((uint64_t{1} << r0) - 1);
}

}  // namespace

void GuiTileCache::Band(int band, std::span<const Draw> draws, const DrawArea& draw) {
  BandTiles& b = bands_[static_cast<size_t>(band)];
  // Tiles hold the last flush only when this band went through it.
  const bool continues = b.flush + 1 == flush_;
  const int y0 = band * rows_, bandHeight = std::min(height_, y0 + rows_) - y0;
  // Rows drawn again one by one only where a band's rows fit the bits.
  const bool inPart = TileRows && bandHeight <= 64;
  b.reused = b.drawn = b.inPlace = b.inPart = 0;
  for (Tile& t : b.tiles) {
    t.current.clear();
    t.same = continues;
    // Starts as an inverted, empty range, so the first draw's min and max set it.
    t.reach0 = bandHeight, t.reach1 = 0;
  }
  for (const Draw& d : draws) {
    const int x0 = std::max(0, d.x0), x1 = std::min(width_, d.x1);
    if (x0 >= x1) continue;
    const int r0 = TileRows ? std::clamp(d.y0 - y0, 0, bandHeight) : 0;
    const int r1 = TileRows ? std::clamp(d.y1 - y0, 0, bandHeight) : bandHeight;
    for (int i = x0 / kColumns, last = (x1 - 1) / kColumns; i <= last; ++i) {
      Tile& t = b.tiles[static_cast<size_t>(i)];
      if (t.same) {
        // The k-th draw now must be the k-th draw of the last flush, so a change of order counts
        // as a change. With ops {4, 7}, draws whose same is 4 then 7 match, and 7 then 4 do not.
        const size_t k = t.current.size();
        t.same = d.same >= 0 && k < t.ops.size() && t.ops[k] == d.same;
      }
      t.current.push_back(d.index);
      t.reach0 = std::min(t.reach0, r0);
      t.reach1 = std::max(t.reach1, r1);
    }
  }
  // A tile whose draws changed since the last flush is drawn without keeping its pixels: they
  // are likely to change again (a fade, a scroll). Kept once its draws hold for a flush.
  for (Tile& t : b.tiles) {
    // The size test catches draws dropped from the end: with ops {4, 7}, a lone 4 passes every
    // step of the loop above. The row test is needed because the buffers hold only rows r0 to r1 -
    // 1.
    const bool same = t.same && t.current.size() == t.ops.size() && t.reach0 == t.r0 && t.reach1 == t.r1;
    if (t.current.empty()) {
      t.plan = kNothing;
    } else if (!same) {
      t.plan = kDraw;
    } else if (t.valid) {
      t.plan = kReuse;
    } else if (t.wait > 0) {
      // The wait runs down only in flushes whose draws match. A tile whose draws change is drawn
      // without touching it.
      --t.wait;
      t.plan = kDraw;
    } else {
      t.plan = kKeep;
    }
    if (t.plan == kNothing) t.valid = false;
    // The new list becomes the record for the next flush. The old one lands in current, where the
    // next flush clears it and can use its storage again.
    t.ops.swap(t.current);
    t.r0 = t.reach0, t.r1 = t.reach1;
  }
  // Comes before the comparisons because a held tile still shows last flush's finished pixels.
  // Unless it can stay in place, it has to go back to its cleared colour first, or the result
  // would be taken for what lies underneath.
  if (held_) {
    for (int i = 0; i < tilesPerBand_; ++i) SettleHeld(b, band, i);
  }
  auto columns = [&](int first, int end) { return std::pair{first * kColumns, std::min(width_, end * kColumns)}; };
  // A tile is reused only over the same pixels; a run is compared whole first.
  Runs(
      b, 0, tilesPerBand_, [](uint8_t p) { return p == kReuse; },
      [&](int first, int end) {
        if (SameBefore(b, band, first, end)) return;
        for (int i = first; i < end; ++i) {
          if (SameBefore(b, band, i, i + 1)) continue;
          Tile& t = b.tiles[static_cast<size_t>(i)];
          // Changed in some of its rows: drawn again in those.
          const uint64_t changed = inPart && !t.plain ? ChangedRows(b, band, i) : 0;
          // When every row the tile keeps has changed there is nothing to copy, so it falls
          // through to a full draw and counts as a miss.
          if (changed != 0 && changed != RowBits(t.r0, t.r1)) {
            t.plan = kPart;
            t.changed = changed;
            continue;
          }
          // Kept for nothing: what lies under it changes (a live picture). Keeping waits 1, 3, 7,
          // 15, then 31 flushes.
          t.misses = static_cast<uint8_t>(std::min(t.misses + 1, 5));
          t.wait = static_cast<uint8_t>((1 << t.misses) - 1);
          t.plan = kDraw;
        }
      },
      true);
  Runs(
      b, 0, tilesPerBand_, [](uint8_t p) { return p == kReuse; },
      [&](int first, int end) {
        const auto [x0, x1] = columns(first, end);
        const Tile& t = b.tiles[static_cast<size_t>(first)];
        // The first tile's rows stand for the whole run, since sameRows lets only tiles with equal
        // r0 and r1 join it.
        CopyColumns(band, x0, x1, t.r0, t.r1, b.after, false);
        for (int i = first; i < end; ++i) b.tiles[static_cast<size_t>(i)].misses = 0;
        b.reused += end - first;
      },
      true);
  for (Tile& t : b.tiles) {
    if (t.plan != kInPlace) continue;
    t.misses = 0;
    ++b.reused;
    ++b.inPlace;
  }
  // Drawn in part: the unchanged rows copied in, the changed ones kept, drawn and kept again;
  // neighbours that changed in the same rows are drawn together.
  for (int i = 0; i < tilesPerBand_; ++i) {
    Tile& t = b.tiles[static_cast<size_t>(i)];
    if (t.plan != kPart) continue;
    const auto [x0, x1] = columns(i, i + 1);
    // Rows whose underlying pixels match take last flush's result. For the others, before is
    // refreshed now, while the target still shows what lies under them. The tile stays valid, as
    // both buffers then describe this flush.
    CopyRows(band, x0, x1, RowBits(t.r0, t.r1) & ~t.changed, b.after, false);
    CopyRows(band, x0, x1, t.changed, b.before, true);
    t.misses = 0;
    ++b.drawn;
    ++b.inPart;
  }
  for (int i = 0; i < tilesPerBand_;) {
    const Tile& t = b.tiles[static_cast<size_t>(i)];
    if (t.plan != kPart) {
      ++i;
      continue;
    }
    int end = i + 1;
    while (end < tilesPerBand_ && b.tiles[static_cast<size_t>(end)].plan == kPart &&
           b.tiles[static_cast<size_t>(end)].changed == t.changed)
      ++end;
    const auto [x0, x1] = columns(i, end);
    // Takes the set bits one stretch at a time. With bits 2, 3 and 6 set, the first pass draws
    // rows 2 to 3 and clears those bits, and the second draws row 6.
    for (uint64_t rows = t.changed; rows != 0;) {
      const int a = std::countr_zero(rows);
      const int e = a + std::countr_one(rows >> a);
      draw(x0, x1, y0 + a, y0 + e);
      rows &= ~RowBits(a, e);
    }
    CopyRows(band, x0, x1, t.changed, b.after, true);
    i = end;
  }
  // Neighbouring tiles that must be drawn are drawn together.
  auto kept = [](uint8_t p) { return p == kKeep; };
  Runs(b, 0, tilesPerBand_, [](uint8_t p) { return p == kKeep || p == kDraw; }, [&](int first, int end) {
    // The run is drawn over the union of its tiles' rows. A tile with fewer rows loses nothing by
    // that, because its own draws do not reach the extra ones.
    int r0 = bandHeight, r1 = 0;
    for (int i = first; i < end; ++i) {
      b.tiles[static_cast<size_t>(i)].valid = false;
      r0 = std::min(r0, b.tiles[static_cast<size_t>(i)].r0);
      r1 = std::max(r1, b.tiles[static_cast<size_t>(i)].r1);
    }
    // The band's buffers only once a tile of it is kept.
    const size_t size = static_cast<size_t>(width_) * bandHeight;
    bool keeps = false;
    for (int i = first; i < end; ++i) keeps |= b.tiles[static_cast<size_t>(i)].plan == kKeep;
    if (keeps && b.after.size() != size) {
      b.before.resize(size);
      b.after.resize(size);
    }
    // Has to run before draw, which overwrites the pixels being kept.
    for (int i = first; i < end; ++i) {
      if (b.tiles[static_cast<size_t>(i)].plan == kKeep) KeepBefore(b, band, i);
    }
    const auto [x0, x1] = columns(first, end);
    if (r0 < r1) draw(x0, x1, y0 + r0, y0 + r1);
    // Tiles of one run may keep different rows, so the results are stored per stretch of equal
    // rows. A tile becomes valid only here, once before and after both describe this draw.
    Runs(
        b, first, end, kept,
        [&](int a, int e) {
          const auto [c0, c1] = columns(a, e);
          const Tile& t = b.tiles[static_cast<size_t>(a)];
          CopyColumns(band, c0, c1, t.r0, t.r1, b.after, true);
          for (int i = a; i < e; ++i) b.tiles[static_cast<size_t>(i)].valid = true;
        },
        true);
    b.drawn += end - first;
  });
  // A band that keeps nothing lets its buffers go.
  if (std::none_of(b.tiles.begin(), b.tiles.end(), [](const Tile& t) { return t.valid; }) && !b.after.empty()) {
    b.before = {};
    b.after = {};
  }
  b.flush = flush_;
}

void GuiTileCache::End() {
  // Must precede the increment of flush_, since EndHolds tells drawn bands from untouched ones by
  // comparing their flush with it.
  EndHolds();
  reused_ = drawn_ = inPlace_ = inPart_ = 0;
  for (const BandTiles& b : bands_) {
    // A band left out of this flush still carries the counts of an earlier one.
    if (b.flush != flush_) continue;
    reused_ += b.reused;
    drawn_ += b.drawn;
    inPlace_ += b.inPlace;
    inPart_ += b.inPart;
  }
  ++flush_;
}

// The buffer is indexed from the top of the band at full image width, while the image stores its
// bottom row first. In an image 100 rows high, y = 0 is stored as row 99.
void GuiTileCache::CopyColumns(int band, int x0, int x1, int r0, int r1, std::vector<Rgba8>& buffer, bool out) {
  const int y0 = band * rows_;
  const size_t n = sizeof(Rgba8) * static_cast<size_t>(x1 - x0);
  for (int y = y0 + r0; y < y0 + r1; ++y) {
    Rgba8* kept = buffer.data() + static_cast<size_t>(y - y0) * width_ + x0;
    Rgba8* row = target_->pixels.data() + static_cast<size_t>(height_ - 1 - y) * width_ + x0;
    if (out) std::memcpy(kept, row, n);
    else std::memcpy(row, kept, n);
  }
}

void GuiTileCache::CopyRows(int band, int x0, int x1, uint64_t rows, std::vector<Rgba8>& buffer, bool out) {
  while (rows != 0) {
    const int a = std::countr_zero(rows);
    const int e = a + std::countr_one(rows >> a);
    CopyColumns(band, x0, x1, a, e, buffer, out);
    rows &= ~RowBits(a, e);
  }
}

const Rgba8* GuiTileCache::Row(int y) const {
  return target_->pixels.data() + static_cast<size_t>(height_ - 1 - y) * width_;
}

// The row is refilled only when the width or colour differs from the last request, so the pointer
// is good only until the next call for this band with another colour.
const Rgba8* GuiTileCache::Filled(BandTiles& b, Rgba8 colour) const {
  if (b.fill.size() != static_cast<size_t>(width_) || !(b.fill[0] == colour)) b.fill.assign(static_cast<size_t>(width_), colour);
  return b.fill.data();
}

// Takes the first pixel as the candidate colour and stops at the first row that differs from it. A
// plain tile writes nothing to before, so its part of that buffer must not be read.
void GuiTileCache::KeepBefore(BandTiles& b, int band, int tile) {
  Tile& t = b.tiles[static_cast<size_t>(tile)];
  const int y0 = band * rows_ + t.r0, y1 = band * rows_ + t.r1;
  const int x0 = tile * kColumns, x1 = std::min(width_, x0 + kColumns);
  const size_t n = sizeof(Rgba8) * static_cast<size_t>(x1 - x0);
  // A tile over one colour (a cleared frame) keeps only the colour.
  t.colour = y0 < y1 ? Row(y0)[x0] : Rgba8{};
  const Rgba8* fill = Filled(b, t.colour) + x0;
  t.plain = true;
  for (int y = y0; y < y1 && t.plain; ++y) t.plain = std::memcmp(Row(y) + x0, fill, n) == 0;
  if (!t.plain) CopyColumns(band, x0, x1, t.r0, t.r1, b.before, true);
}

// Works row by row and stops at the first difference. Within a row, tiles backed by before form
// one comparison, as do plain tiles of equal colour, so four neighbours can be checked as one
// stretch of 512 pixels.
bool GuiTileCache::SameBefore(BandTiles& b, int band, int first, int end) const {
  const int y0 = band * rows_;
  const Tile& lead = b.tiles[static_cast<size_t>(first)];
  for (int y = y0 + lead.r0; y < y0 + lead.r1; ++y) {
    const Rgba8* row = Row(y);
    // Neighbours kept the same way are compared in one go.
    for (int i = first; i < end;) {
      const Tile& t = b.tiles[static_cast<size_t>(i)];
      int e = i + 1;
      while (e < end && b.tiles[static_cast<size_t>(e)].plain == t.plain &&
             (!t.plain || b.tiles[static_cast<size_t>(e)].colour == t.colour))
        ++e;
      const int x0 = i * kColumns, x1 = std::min(width_, e * kColumns);
      const Rgba8* kept = t.plain ? Filled(b, t.colour) : b.before.data() + static_cast<size_t>(y - y0) * width_;
      if (std::memcmp(row + x0, kept + x0, sizeof(Rgba8) * static_cast<size_t>(x1 - x0)) != 0) return false;
      i = e;
    }
  }
  return true;
}

// Needs a band of at most 64 rows, one per bit, and a tile that is not plain. Band checks both
// before calling.
uint64_t GuiTileCache::ChangedRows(const BandTiles& b, int band, int tile) const {
  const Tile& t = b.tiles[static_cast<size_t>(tile)];
  const int y0 = band * rows_;
  const int x0 = tile * kColumns, x1 = std::min(width_, x0 + kColumns);
  const size_t n = sizeof(Rgba8) * static_cast<size_t>(x1 - x0);
  uint64_t changed = 0;
  for (int r = t.r0; r < t.r1; ++r) {
    if (std::memcmp(Row(y0 + r) + x0, b.before.data() + static_cast<size_t>(r) * width_ + x0, n) != 0)
      changed |= uint64_t{1} << r;
  }
  return changed;
}

// Turns y down into y up: in a frame 100 rows high, rows 10 to 19 of band 0 become y0 = 80 and y1
// = 90.
PixelRect GuiTileCache::Box(int band, int tile) const {
  const Tile& t = bands_[static_cast<size_t>(band)].tiles[static_cast<size_t>(tile)];
  const int y0 = band * rows_ + t.r0, y1 = band * rows_ + t.r1;
  return {tile * kColumns, height_ - y1, std::min(width_, (tile + 1) * kColumns), height_ - y0};
}

// Leaving the tile alone requires a reuse plan, so its draws and rows are unchanged, and the same
// cleared colour as before. The pixels themselves are compared only when the hold reports the
// frame as exposed. Either way the rectangle ends up settled.
void GuiTileCache::SettleHeld(BandTiles& b, int band, int tile) {
  Tile& t = b.tiles[static_cast<size_t>(tile)];
  if (t.hold < 0 || !hold_->Standing(static_cast<size_t>(t.hold))) return;
  const FrameHold::Held& h = hold_->Rects()[static_cast<size_t>(t.hold)];
  bool same = t.plan == kReuse && t.plain && t.colour == h.colour;
  // The rows it held: those the tile keeps, unless its draws changed since.
  const int band0 = band * rows_, y0 = height_ - h.box.y1, y1 = height_ - h.box.y0;
  const int x0 = tile * kColumns, x1 = std::min(width_, x0 + kColumns);
  const size_t n = sizeof(Rgba8) * static_cast<size_t>(x1 - x0);
  // Still standing, it holds what the last flush left, unless the frame was handed out since.
  for (int y = y0; y < y1 && same && hold_->Exposed(); ++y)
    same = std::memcmp(Row(y) + x0, b.after.data() + static_cast<size_t>(y - band0) * width_ + x0, n) == 0;
  if (same) {
    t.plan = kInPlace;
  } else {
    for (int y = y0; y < y1; ++y)
      FillPixels(target_->pixels.data() + static_cast<size_t>(height_ - 1 - y) * width_ + x0,
                 static_cast<size_t>(x1 - x0), h.colour);
  }
  hold_->Settle(static_cast<size_t>(t.hold));
}

void GuiTileCache::EndHolds() {
  if (hold_ == nullptr) return;
  holds_.clear();
  for (size_t k = 0; k < bands_.size(); ++k) {
    BandTiles& b = bands_[k];
    const int band = static_cast<int>(k);
    for (int i = 0; i < tilesPerBand_; ++i) {
      Tile& t = b.tiles[static_cast<size_t>(i)];
      // A band this flush left alone: what it holds goes back to cleared.
      if (held_ && b.flush != flush_) {
        // The plan is left over from an earlier flush. A stale reuse plan could keep the old
        // pixels in place, so it is overwritten to force the clearing.
        t.plan = kNothing;
        SettleHeld(b, band, i);
      }
      t.hold = -1;
      // Only plain tiles are offered, because a single colour is enough to restore what lay under
      // them.
      if (b.flush != flush_ || !t.valid || !t.plain) continue;
      // The index is the tile's position in the list given to Hold, which is how SettleHeld finds
      // its rectangle in the next flush.
      t.hold = static_cast<int>(holds_.size());
      holds_.push_back({Box(band, i), t.colour});
    }
  }
  hold_->Hold(serial_, holds_);
  hold_ = nullptr;
  held_ = false;
}

}  // namespace Engine
