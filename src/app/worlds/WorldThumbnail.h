#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Rect.h"

namespace Kestrum2D {

class WorldSession;

// The picture My worlds keeps of the running world: the grid and its bodies around what was
// built, on the toy field colour.
class WorldThumbnail {
 public:
  explicit WorldThumbnail(const WorldSession& session) : session_(session) {}

  // The part of the world a picture of the aspect shows, in 0..1 of the grid (y up).
  Engine::Rect ThumbnailSource(float aspect) const;
  // The picture `width` wide and four fifths of that high, as PNG bytes.
  std::vector<std::uint8_t> RenderWorldThumbnail(int width) const;
  // The grid and its bodies in `src` (0..1 of the grid, y up) drawn over the picture, on the toy
  // field colour; a box of another shape than the picture's is drawn centred in it, unstretched.
  void DrawCells(Engine::Image& picture, const Engine::Rect& src) const;

 private:
  const WorldSession& session_;
};

}  // namespace Kestrum2D
