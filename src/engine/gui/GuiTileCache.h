#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/FrameHold.h"
#include "engine/core/Image.h"

namespace Engine {

// What a recorded GUI flush drew, kept tile by tile (a band of rows by a run of columns): a tile
// whose draws are the same as at the last flush and whose pixels underneath are the same gets
// last flush's result copied in instead of being drawn again. Drawing is a function of the draws
// and the pixels under them, so the copy is what drawing would give, byte for byte.
class GuiTileCache {
 public:
  GuiTileCache();
  static constexpr int kColumns = 128;
  // Tiles cut to the rows their draws reach, and a kept tile whose pixels underneath changed in
  // some of its rows drawn again in those rows only; tests turn it off to compare with whole
  // tiles.
  static inline bool TileRows = true;

  // One draw that reaches a band: its index in this flush, the pixel columns it may touch, the
  // index of the identical draw of the last flush, or -1, and the pixel rows it may touch.
  struct Draw {
    int index = 0;
    int x0 = 0, x1 = 0;
    int same = -1;
    int y0 = 0, y1 = 1 << 30;
  };
  // Draws every draw of the band that reaches columns x0..x1 - 1 and rows y0..y1 - 1, cut to them.
  using DrawArea = std::function<void(int x0, int x1, int y0, int y1)>;

  // Starts a flush into target (rows y down) in bands of bandRows. Another size or band height
  // forgets every tile. hold: the frame's hold when target may be its frame; held pixels that
  // are not this cache's are cleared first.
  void Begin(Image& target, int bandRows, FrameHold* hold = nullptr);
  // The next flush draws every tile (this one did not go through the tiles, or failed).
  void Forget() { ++flush_; }
  // Band `band` (rows band * bandRows ..): draws (in order) are every draw reaching it. Bands run
  // on any thread, each its own band, between Begin and End.
  void Band(int band, std::span<const Draw> draws, const DrawArea& draw);
  void End();

  // Tiles of the last flush copied from the one before (or left in place), tiles left in place,
  // tiles drawn, and of those drawn, the ones drawn only in the rows whose pixels changed.
  int Reused() const { return reused_; }
  int InPlace() const { return inPlace_; }
  int Drawn() const { return drawn_; }
  int DrawnInPart() const { return inPart_; }

 private:
  // What a flush does with a tile: nothing reaches it, copy its pixels in, draw it and keep its
  // pixels, or only draw it.
  // A held tile still holding them is left as it is; a kept tile whose pixels underneath changed
  // in some rows is drawn in those, copied in the others.
  enum Plan : uint8_t { kNothing, kReuse, kKeep, kDraw, kInPlace, kPart };
  struct Tile {
    bool valid = false;  // before and after hold its pixels of the last flush
    bool same = false;   // its draws are those of the last flush
    uint8_t plan = kNothing;
    uint8_t misses = 0;  // keeps in a row that the pixels underneath made useless
    uint8_t wait = 0;    // flushes before keeping again
    bool plain = false;  // what lay under it was all `colour` (else it is in before)
    Rgba8 colour;
    int hold = -1;  // its rectangle in the frame hold
    int r0 = 0, r1 = 0;  // the band's rows its draws reach (all it keeps)
    int reach0 = 0, reach1 = 0;  // the same for this flush's draws, while they are sorted
    uint64_t changed = 0;  // kPart: bit k set where band row k is drawn again
    std::vector<int> ops, current;  // draws that reached it last flush and this flush
  };
  struct BandTiles {
    uint64_t flush = 0;  // the flush that last went through this band
    std::vector<Tile> tiles;
    // The band's pixels before and after the last flush drew its tiles, row by row.
    std::vector<Rgba8> before, after;
    std::vector<Rgba8> fill;  // a row of one colour to compare with
    int reused = 0, drawn = 0, inPlace = 0, inPart = 0;
  };

  // fn(a, e) for each run a..e - 1 of neighbouring tiles within first..end - 1 whose plan passes;
  // with sameRows, the tiles of a run also keep the same rows.
  template <class Pick, class Fn>
  static void Runs(const BandTiles& b, int first, int end, Pick&& pick, Fn&& fn, bool sameRows = false);
  // Columns x0..x1 - 1 of the band's rows r0..r1 - 1 from the image into buffer (out) or back.
  void CopyColumns(int band, int x0, int x1, int r0, int r1, std::vector<Rgba8>& buffer, bool out);
  // The same for the band's rows whose bit is set in rows.
  void CopyRows(int band, int x0, int x1, uint64_t rows, std::vector<Rgba8>& buffer, bool out);
  // Keeps what lies under the tile before it is drawn.
  void KeepBefore(BandTiles& b, int band, int tile);
  // Whether what lies under tiles first..end - 1 (which keep the same rows) is what they kept.
  bool SameBefore(BandTiles& b, int band, int first, int end) const;
  // The rows of a kept tile (not plain) whose pixels underneath are not what it kept, as bits.
  uint64_t ChangedRows(const BandTiles& b, int band, int tile) const;
  const Rgba8* Row(int y) const;  // image row y (y down)
  const Rgba8* Filled(BandTiles& b, Rgba8 colour) const;
  // Settles a held tile: left in place when plan is to reuse it and it still holds after, else
  // cleared to its colour.
  void SettleHeld(BandTiles& b, int band, int tile);
  // Rectangle (frame rows, y up) of a tile.
  PixelRect Box(int band, int tile) const;
  // The held tiles of the band that nothing drew are cleared; the tiles to hold next are asked for.
  void EndHolds();

  Image* target_ = nullptr;
  int width_ = 0, height_ = 0, rows_ = 0, tilesPerBand_ = 0;
  uint64_t flush_ = 1;
  std::vector<BandTiles> bands_;
  int reused_ = 0, drawn_ = 0, inPlace_ = 0, inPart_ = 0;
  uint64_t serial_;            // names this cache to the frame hold
  FrameHold* hold_ = nullptr;  // this flush's target is its frame
  bool held_ = false;          // tiles of this cache are held this frame
  std::vector<FrameHold::Held> holds_;
};

}  // namespace Engine
