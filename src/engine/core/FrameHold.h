#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Image.h"

namespace Engine {

// n pixels to one colour.
void FillPixels(Rgba8* p, size_t n, Rgba8 colour);

// Rectangles of the frame that a drawer leaves in place from one frame to the next: it drew
// them over a plain colour, and the next frame's clear (to that colour) leaves them out. Until
// the drawer settles a held rectangle it stands for cleared pixels: anyone about to write into
// the frame says where first (Overwrite), which clears the held rectangles there, and whatever
// is still held after the GUI pass is cleared then. The App owns one for its framebuffer.
class FrameHold {
 public:
  struct Held {
    PixelRect box;  // pixel rows y up, as in Image
    Rgba8 colour;   // what lay under the drawing
  };

  explicit FrameHold(Image& frame) : frame_(frame) {}
  FrameHold(const FrameHold&) = delete;
  FrameHold& operator=(const FrameHold&) = delete;

  const Image& Frame() const { return frame_; }
  // The drawer, after drawing into the frame: the rectangles to leave out of the next frame's
  // clear (swapped in: rects gets the last ask's storage back). Replaces the last ask; another
  // drawer's is released first.
  void Hold(uint64_t owner, std::vector<Held>& rects);
  // Whether owner's rectangles are held this frame.
  bool Holds(uint64_t owner) const { return any_ && owner == owner_; }
  const std::vector<Held>& Rects() const { return rects_; }
  // Whether rectangle i still holds the drawer's pixels (left out of the clear, not written over).
  bool Standing(size_t i) const { return i < standing_.size() && standing_[i] != 0; }
  // The drawer drew rectangle i again or cleared it. Bands on other threads may settle their own
  // rectangles at once.
  void Settle(size_t i) { standing_[i] = 0; }
  // Clears every standing rectangle to its colour.
  void Release();
  // Release, and the last ask is forgotten (its drawer stopped keeping the frame).
  void Drop() {
    Release();
    fresh_ = false;
  }

  // Frame start, before the clear: the last ask stands where the clear colour is the one it was
  // drawn over, unless not allowed (the frame changed size, or is cleared whole).
  void Start(Rgba8 clear, bool allowed);
  // The frame's clear, to colour: every pixel but those of keep and of the standing rectangles.
  void ClearFrame(PixelRect keep, Rgba8 colour);
  // About to write r: standing rectangles that meet it are cleared first. After the drawer's
  // ask, the frame counts as handed out (below).
  void Overwrite(PixelRect r);
  // The frame was handed to someone after the drawer's ask (who may write it without saying
  // where): the drawer checks the rectangles that stand next frame before leaving them in place.
  // Until then, a standing rectangle holds what the drawer drew.
  void Expose() {
    if (fresh_) exposed_ = true;
  }
  bool Exposed() const { return exposed_; }

 private:
  Image& frame_;
  uint64_t owner_ = 0;
  std::vector<Held> rects_;
  std::vector<uint8_t> standing_;
  bool fresh_ = false;  // asked since the last frame start
  bool any_ = false;    // some rectangle stands
  bool exposed_ = false;  // handed out since the last ask
  // Scratch of the clear.
  std::vector<PixelRect> holes_;
  std::vector<int> edges_;
  std::vector<std::pair<int, int>> gaps_;
};

}  // namespace Engine
