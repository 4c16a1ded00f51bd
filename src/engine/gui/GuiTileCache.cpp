#include "engine/gui/GuiTileCache.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Engine {

GuiTileCache::GuiTileCache() {
  static std::atomic<uint64_t> made{0};
  serial_ = ++made;
}

void GuiTileCache::Begin(Image& target, int bandRows, FrameHold* hold) {
  const bool reset = target.width != width_ || target.height != height_ || bandRows != rows_;
  hold_ = hold != nullptr && &hold->Frame() == &target ? hold : nullptr;
  held_ = hold_ != nullptr && !reset && hold_->Holds(serial_);
  if (hold != nullptr && !held_) hold->Release();
  if (reset) {
    width_ = target.width;
    height_ = target.height;
    rows_ = bandRows;
    tilesPerBand_ = (width_ + kColumns - 1) / kColumns;
    bands_.clear();
    bands_.resize(static_cast<size_t>((static_cast<int64_t>(height_) + rows_ - 1) / rows_));
    for (BandTiles& b : bands_) b.tiles.resize(static_cast<size_t>(tilesPerBand_));
  }
  target_ = &target;
}

template <class Pick, class Fn>
void GuiTileCache::Runs(const BandTiles& b, int first, int end, Pick&& pick, Fn&& fn) {
  for (int i = first; i < end;) {
    if (!pick(b.tiles[static_cast<size_t>(i)].plan)) {
      ++i;
      continue;
    }
    int last = i + 1;
    while (last < end && pick(b.tiles[static_cast<size_t>(last)].plan)) ++last;
    fn(i, last);
    i = last;
  }
}

void GuiTileCache::Band(int band, std::span<const Draw> draws, const DrawColumns& draw) {
  BandTiles& b = bands_[static_cast<size_t>(band)];
  // Tiles hold the last flush only when this band went through it.
  const bool continues = b.flush + 1 == flush_;
  b.reused = b.drawn = b.inPlace = 0;
  for (Tile& t : b.tiles) {
    t.current.clear();
    t.same = continues;
  }
  for (const Draw& d : draws) {
    const int x0 = std::max(0, d.x0), x1 = std::min(width_, d.x1);
    if (x0 >= x1) continue;
    for (int i = x0 / kColumns, last = (x1 - 1) / kColumns; i <= last; ++i) {
      Tile& t = b.tiles[static_cast<size_t>(i)];
      if (t.same) {
        const size_t k = t.current.size();
        t.same = d.same >= 0 && k < t.ops.size() && t.ops[k] == d.same;
      }
      t.current.push_back(d.index);
    }
  }
  // A tile whose draws changed since the last flush is drawn without keeping its pixels: they
  // are likely to change again (a fade, a scroll). Kept once its draws hold for a flush.
  for (Tile& t : b.tiles) {
    const bool same = t.same && t.current.size() == t.ops.size();
    if (t.current.empty()) {
      t.plan = kNothing;
    } else if (!same) {
      t.plan = kDraw;
    } else if (t.valid) {
      t.plan = kReuse;
    } else if (t.wait > 0) {
      --t.wait;
      t.plan = kDraw;
    } else {
      t.plan = kKeep;
    }
    if (t.plan == kNothing) t.valid = false;
    t.ops.swap(t.current);
  }
  if (held_) {
    for (int i = 0; i < tilesPerBand_; ++i) SettleHeld(b, band, i);
  }
  auto columns = [&](int first, int end) { return std::pair{first * kColumns, std::min(width_, end * kColumns)}; };
  // A tile is reused only over the same pixels; a run is compared whole first.
  Runs(b, 0, tilesPerBand_, [](uint8_t p) { return p == kReuse; }, [&](int first, int end) {
    if (SameBefore(b, band, first, end)) return;
    for (int i = first; i < end; ++i) {
      if (SameBefore(b, band, i, i + 1)) continue;
      // Kept for nothing: what lies under it changes (a live picture). Keeping waits 1, 3, 7, 15,
      // then 31 flushes.
      Tile& t = b.tiles[static_cast<size_t>(i)];
      t.misses = static_cast<uint8_t>(std::min(t.misses + 1, 5));
      t.wait = static_cast<uint8_t>((1 << t.misses) - 1);
      t.plan = kDraw;
    }
  });
  Runs(b, 0, tilesPerBand_, [](uint8_t p) { return p == kReuse; }, [&](int first, int end) {
    const auto [x0, x1] = columns(first, end);
    CopyColumns(band, x0, x1, b.after, false);
    for (int i = first; i < end; ++i) b.tiles[static_cast<size_t>(i)].misses = 0;
    b.reused += end - first;
  });
  for (Tile& t : b.tiles) {
    if (t.plan != kInPlace) continue;
    t.misses = 0;
    ++b.reused;
    ++b.inPlace;
  }
  // Neighbouring tiles that must be drawn are drawn together.
  auto kept = [](uint8_t p) { return p == kKeep; };
  Runs(b, 0, tilesPerBand_, [](uint8_t p) { return p == kKeep || p == kDraw; }, [&](int first, int end) {
    for (int i = first; i < end; ++i) b.tiles[static_cast<size_t>(i)].valid = false;
    // The band's buffers only once a tile of it is kept.
    const size_t size = static_cast<size_t>(width_) * (std::min(height_, (band + 1) * rows_) - band * rows_);
    bool keeps = false;
    for (int i = first; i < end; ++i) keeps |= b.tiles[static_cast<size_t>(i)].plan == kKeep;
    if (keeps && b.after.size() != size) {
      b.before.resize(size);
      b.after.resize(size);
    }
    for (int i = first; i < end; ++i) {
      if (b.tiles[static_cast<size_t>(i)].plan == kKeep) KeepBefore(b, band, i);
    }
    const auto [x0, x1] = columns(first, end);
    draw(x0, x1);
    Runs(b, first, end, kept, [&](int a, int e) {
      const auto [c0, c1] = columns(a, e);
      CopyColumns(band, c0, c1, b.after, true);
      for (int i = a; i < e; ++i) b.tiles[static_cast<size_t>(i)].valid = true;
    });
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
  EndHolds();
  reused_ = drawn_ = inPlace_ = 0;
  for (const BandTiles& b : bands_) {
    if (b.flush != flush_) continue;
    reused_ += b.reused;
    drawn_ += b.drawn;
    inPlace_ += b.inPlace;
  }
  ++flush_;
}

void GuiTileCache::CopyColumns(int band, int x0, int x1, std::vector<Rgba8>& buffer, bool out) {
  const int y0 = band * rows_, y1 = std::min(height_, y0 + rows_);
  const size_t n = sizeof(Rgba8) * static_cast<size_t>(x1 - x0);
  for (int y = y0; y < y1; ++y) {
    Rgba8* kept = buffer.data() + static_cast<size_t>(y - y0) * width_ + x0;
    Rgba8* row = target_->pixels.data() + static_cast<size_t>(height_ - 1 - y) * width_ + x0;
    if (out) std::memcpy(kept, row, n);
    else std::memcpy(row, kept, n);
  }
}

const Rgba8* GuiTileCache::Row(int y) const {
  return target_->pixels.data() + static_cast<size_t>(height_ - 1 - y) * width_;
}

const Rgba8* GuiTileCache::Filled(BandTiles& b, Rgba8 colour) const {
  if (b.fill.size() != static_cast<size_t>(width_) || !(b.fill[0] == colour)) b.fill.assign(static_cast<size_t>(width_), colour);
  return b.fill.data();
}

void GuiTileCache::KeepBefore(BandTiles& b, int band, int tile) {
  Tile& t = b.tiles[static_cast<size_t>(tile)];
  const int y0 = band * rows_, y1 = std::min(height_, y0 + rows_);
  const int x0 = tile * kColumns, x1 = std::min(width_, x0 + kColumns);
  const size_t n = sizeof(Rgba8) * static_cast<size_t>(x1 - x0);
  // A tile over one colour (a cleared frame) keeps only the colour.
  t.colour = Row(y0)[x0];
  const Rgba8* fill = Filled(b, t.colour) + x0;
  t.plain = true;
  for (int y = y0; y < y1 && t.plain; ++y) t.plain = std::memcmp(Row(y) + x0, fill, n) == 0;
  if (!t.plain) CopyColumns(band, x0, x1, b.before, true);
}

bool GuiTileCache::SameBefore(BandTiles& b, int band, int first, int end) const {
  const int y0 = band * rows_, y1 = std::min(height_, y0 + rows_);
  for (int y = y0; y < y1; ++y) {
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

PixelRect GuiTileCache::Box(int band, int tile) const {
  const int y0 = band * rows_, y1 = std::min(height_, y0 + rows_);
  return {tile * kColumns, height_ - y1, std::min(width_, (tile + 1) * kColumns), height_ - y0};
}

void GuiTileCache::SettleHeld(BandTiles& b, int band, int tile) {
  Tile& t = b.tiles[static_cast<size_t>(tile)];
  if (t.hold < 0 || !hold_->Standing(static_cast<size_t>(t.hold))) return;
  const FrameHold::Held& h = hold_->Rects()[static_cast<size_t>(t.hold)];
  bool same = t.plan == kReuse && t.plain && t.colour == h.colour;
  const int y0 = band * rows_, y1 = std::min(height_, y0 + rows_);
  const int x0 = tile * kColumns, x1 = std::min(width_, x0 + kColumns);
  const size_t n = sizeof(Rgba8) * static_cast<size_t>(x1 - x0);
  // Still standing, it holds what the last flush left, unless the frame was handed out since.
  for (int y = y0; y < y1 && same && hold_->Exposed(); ++y)
    same = std::memcmp(Row(y) + x0, b.after.data() + static_cast<size_t>(y - y0) * width_ + x0, n) == 0;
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
        t.plan = kNothing;
        SettleHeld(b, band, i);
      }
      t.hold = -1;
      if (b.flush != flush_ || !t.valid || !t.plain) continue;
      t.hold = static_cast<int>(holds_.size());
      holds_.push_back({Box(band, i), t.colour});
    }
  }
  hold_->Hold(serial_, holds_);
  hold_ = nullptr;
  held_ = false;
}

}  // namespace Engine
