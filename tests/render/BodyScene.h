/*
 * Each update redraws the canvas, then renders the listed bodies against the same world; the late
 * update puts the canvas into the framebuffer and blends the body texture over it. Both layers
 * take one window, x0 to y1, so bodies stay lined up with the cells. The mask image needs neither
 * layer, only the world's arrays.
 */
#pragma once
// The picture-test world with bodies drawn over it by the body renderer, and the collision mask
// the grid reads as an image of owner colours on black.
#include <memory>
#include <vector>

#include "engine/core/Image.h"
#include "life/CreatureState.h"
#include "render/BodyOutlineShader.h"
#include "render/NativeBodies.h"
#include "render/WorldScene.h"

namespace Kestrum2D::Testing {

class BodyLayerView : public WorldView {
 public:
  std::vector<CreatureState> bodies;
  std::unique_ptr<NativeBodies> renderer;

  void Awake() override {
    WorldView::Awake();
    renderer = std::make_unique<NativeBodies>(SceneW, SceneH);
  }

  void Update() override {
    canvas->SkyTheme = sky;
    canvas->Draw(*world, false);
    renderer->Render(*world, {nullptr, bodies}, 1.0f, false);
  }

  void LateUpdate() override {
    Engine::Image& frame = GetApp().Framebuffer();
    canvas->RenderView(frame, 0, 0, frame.width, frame.height, x0, y0, x1, y1);
    DrawBodyTexture(frame, *renderer->DisplayTexture(), 0, 0, frame.width, frame.height, x0, y0, x1, y1, SceneW,
                    SceneH);
  }
};

inline Engine::Image OwnerMaskImage(const SandWorld& w) {
  Engine::Image mask(SceneW, SceneH, {0, 0, 0, 255});
  for (int y = 0; y < SceneH; ++y)
    for (int x = 0; x < SceneW; ++x) {
      const size_t k = static_cast<size_t>(w.Id(x, y));
      if (!w.bodyMask[k]) continue;
      // The multiply spreads neighbouring owner numbers over distant colours, and 96 keeps each
      // channel clear of the black background: owner 1 hashes to 0x9E3779B1 and gives 254, 119,
      // 185.
      const uint32_t h = static_cast<uint32_t>(w.bodyOwners[k]) * 2654435761u;
      mask.At(x, y) = {static_cast<uint8_t>(96 + (h >> 24) % 160), static_cast<uint8_t>(96 + (h >> 16) % 160),
                       static_cast<uint8_t>(96 + (h >> 8) % 160), 255};
    }
  return mask;
}

}  // namespace Kestrum2D::Testing
