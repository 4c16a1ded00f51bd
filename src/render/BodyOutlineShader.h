#pragma once
#include <vector>

#include "engine/core/Image.h"
#include "engine/graphics/Texture2D.h"
#include "render/PixelPainter.h"

namespace Kestrum2D {

// "BodyOutline": the bodies of the main texture with an ink ring of "_Outline" source pixels
// around their opaque pixels (alpha above 180), in the colour "_Ink". Everything else is copied.
// With "_Used" set (x0, y0, x1, y1 inclusive), the main texture is transparent outside that box
// and the target outside it grown by the ring: only the grown box is drawn.
struct BodyOutlineShader {
  static constexpr int OpaqueAlpha = 180;
  static constexpr const char* UsedBox = "_Used";
  static void Register();
};

// Draws the body texture (grid-sized, row 0 at the bottom) over the frame window that shows the
// cells cellX0..cellX1 by cellY0..cellY1 in the frame rectangle (x, y, w, h), as the material
// canvas maps it; straight alpha over what is there. With used given, the texture is transparent
// outside those boxes of its pixels.
void DrawBodyTexture(Engine::Image& frame, const Engine::Texture2D& bodies, int x, int y, int w, int h, float cellX0,
                     float cellY0, float cellX1, float cellY1, int gridW, int gridH,
                     const std::vector<PixelPainter::Box>* used = nullptr);

}  // namespace Kestrum2D
