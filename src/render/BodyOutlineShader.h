#pragma once
#include "engine/core/Image.h"
#include "engine/graphics/Texture2D.h"

namespace Kestrum2D {

// "BodyOutline": the bodies of the main texture with an ink ring of "_Outline" source pixels
// around their opaque pixels (alpha above 180), in the colour "_Ink". Everything else is copied.
struct BodyOutlineShader {
  static constexpr int OpaqueAlpha = 180;
  static void Register();
};

// Draws the body texture (grid-sized, row 0 at the bottom) over the frame window that shows the
// cells cellX0..cellX1 by cellY0..cellY1 in the frame rectangle (x, y, w, h), as the material
// canvas maps it; straight alpha over what is there.
void DrawBodyTexture(Engine::Image& frame, const Engine::Texture2D& bodies, int x, int y, int w, int h, float cellX0,
                     float cellY0, float cellX1, float cellY1, int gridW, int gridH);

}  // namespace Kestrum2D
