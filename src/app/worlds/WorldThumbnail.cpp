/*
 * Renders a small PNG of the running world, framed around what stands in it. The frame is found
 * first, from the filled cells and the creatures, as fractions of the grid; then that part is
 * drawn into an image and encoded. Where the grid's edges keep the frame from taking the picture's
 * shape, the drawing step centres it on the field colour. The session must hold a world.
 */
#include "app/worlds/WorldThumbnail.h"

#include <algorithm>
#include <cmath>

#include "app/session/WorldSession.h"
#include "engine/core/Image.h"
#include "engine/core/Numbers.h"
#include "engine/graphics/Texture2D.h"
#include "render/BodyOutlineShader.h"
#include "ui/UiPalette.h"

namespace Kestrum2D {

using Engine::Rect;

Rect WorldThumbnail::ThumbnailSource(float aspect) const {
  const SandWorld& world = *session_.world;
  const int W = world.Width(), H = world.Height();
  // The bounds start inside out, so the first filled cell or creature sets them, and a maxX still
  // at -1 means nothing was found.
  int minX = W, minY = H, maxX = -1, maxY = -1;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (world.cells[world.Id(x, y)] != 0) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  for (const CreatureState& c : session_.life->Creatures()) {
    const int h = static_cast<int>(std::ceil(LifeWorld::SpeciesOf(c).Height()));
    const int bx = static_cast<int>(c.x), by = static_cast<int>(c.y);
    // A creature reaches its rounded-up height to both sides of its position and upward from it.
    minX = std::min(minX, bx - h);
    minY = std::min(minY, by);
    maxX = std::max(maxX, bx + h);
    maxY = std::max(maxY, by + h);
  }
  if (maxX < 0) return {0, 0, 1, 1};
  const float Wf = static_cast<float>(W), Hf = static_cast<float>(H);
  // Adds 12 cells on each side, keeps at least 40% of the grid's width, then grows the short side
  // to the aspect. On a 200 by 100 grid at aspect 1.25, content in x 90..110 and y 0..20 gives 80
  // by 44, grown to 80 by 64, starting at x 60.
  float boxW = std::max(0.4f * Wf, static_cast<float>(maxX - minX + 24));
  float boxH = static_cast<float>(std::max(8, maxY - minY + 24));
  if (boxW / boxH > aspect) boxH = boxW / aspect;
  else boxW = boxH * aspect;
  // Neither side may pass the grid, even if the aspect is lost, since the clamps below need a
  // range that is not negative.
  if (boxW > Wf) {
    boxW = Wf;
    boxH = std::min(Wf / aspect, Hf);
  } else if (boxH > Hf) {
    boxW = std::min(Hf * aspect, Wf);
    boxH = Hf;
  }
  const float x0 = std::clamp(static_cast<float>(minX + maxX) / 2 - boxW / 2, 0.0f, Wf - boxW);
  // Vertically the frame is not centred: it starts 12 cells below the lowest content, so spare
  // height goes above it.
  const float y0 = minY - 12 < 0 ? 0.0f : std::min(Hf - boxH, static_cast<float>(minY - 12));
  return {x0 / Wf, y0 / Hf, boxW / Wf, boxH / Hf};
}

std::vector<std::uint8_t> WorldThumbnail::RenderWorldThumbnail(int width) const {
  const int height = static_cast<int>(Engine::RoundHalfEven(static_cast<float>(width) * 0.8f));
  Engine::Image picture(width, height);
  DrawCells(picture, ThumbnailSource(static_cast<float>(width) / static_cast<float>(height)));
  Engine::Texture2D rgb(width, height, Engine::TextureFormat::RGB24);
  for (Engine::Rgba8& p : picture.pixels) p.a = 255;
  rgb.SetPixels(picture.pixels);
  return rgb.EncodeToPng();
}

void WorldThumbnail::DrawCells(Engine::Image& picture, const Rect& src) const {
  SandWorld& world = *session_.world;
  std::fill(picture.pixels.begin(), picture.pixels.end(), UiPalette::toyWorldField.ToRgba8());
  const float W = static_cast<float>(world.Width()), H = static_cast<float>(world.Height());
  const float x0 = src.x * W, y0 = src.y * H, x1 = src.xMax() * W, y1 = src.yMax() * H;
  // Cells keep their shape: a box the grid cannot widen or heighten to the picture's shape is
  // drawn centred, with the field colour on either side.
  int x = 0, y = 0, w = picture.width, h = picture.height;
  // A square part in a 240 by 192 picture has shape 1, so fitW is 192 and it is drawn from x = 24.
  // Differences of one pixel are taken as rounding and fill the picture.
  if (x1 > x0 && y1 > y0) {
    const float shape = (x1 - x0) / (y1 - y0);
    const int fitH = static_cast<int>(Engine::RoundHalfEven(static_cast<float>(w) / shape));
    const int fitW = static_cast<int>(Engine::RoundHalfEven(static_cast<float>(h) * shape));
    if (fitH < h - 1) {
      y = (h - std::max(1, fitH)) / 2;
      h = std::max(1, fitH);
    } else if (fitW < w - 1) {
      x = (w - std::max(1, fitW)) / 2;
      w = std::max(1, fitW);
    }
  }
  if (session_.view) {
    session_.view->Draw(world, session_.paused, 0);
    session_.view->RenderView(picture, x, y, w, h, x0, y0, x1, y1);
  }
  std::vector<PixelPainter::Box> used;
  // Bodies use the same target box and cell range as the grid, which keeps them lined up with it.
  if (auto shown = session_.OutlinedBodies(&used))
    DrawBodyTexture(picture, *shown, x, y, w, h, x0, y0, x1, y1, world.Width(), world.Height(), &used);
}

}  // namespace Kestrum2D
