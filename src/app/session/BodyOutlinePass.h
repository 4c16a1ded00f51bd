#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture2D.h"
#include "render/PixelPainter.h"
#include "world/RgbaF.h"

namespace Kestrum2D {

// The body outline: the body display texture drawn through "BodyOutline" into a target of the
// same size, redone when the texture, its uploads, the ink or the width changed, and at least
// every 60 frames.
class BodyOutlinePass {
 public:
  static constexpr int RefreshFrames = 60;

  // The ink of the moment: the equipped outline cosmetic (0 none), the gold reward toggle, and
  // whether a campaign level or playground runs; `seconds` is the unscaled time.
  static RgbaF Ink(bool campaignOrPlayground, int outline, bool goldOutline, float seconds);
  // 0.7 of one grid cell in source pixels, at least 1.
  static float Width(int sourceWidth, int gridWidth);

  // One frame of the pass; returns whether it rendered. With used given, the source is
  // transparent outside those boxes and only around them is the outline drawn again.
  bool Run(const std::shared_ptr<Engine::Texture2D>& source, int gridWidth, RgbaF ink, int frame,
           const std::vector<PixelPainter::Box>* used = nullptr);
  // The outline when it is ready and fits the display texture, else the display texture; when
  // the outline is shown, used (when given) becomes the boxes outside which it is transparent.
  std::shared_ptr<Engine::Texture2D> Outlined(const std::shared_ptr<Engine::Texture2D>& display,
                                              std::vector<PixelPainter::Box>* used = nullptr) const;
  void Release();

  std::unique_ptr<Engine::Material> bodyOutlineMaterial;
  std::shared_ptr<Engine::RenderTarget> bodyOutlineTexture;
  bool bodyOutlineFailed = false;
  bool bodyOutlineReady = false;
  const Engine::Texture2D* bodyOutlineSource = nullptr;
  int bodyOutlineUpdates = 0;
  RgbaF bodyOutlineInk{};
  float bodyOutlineWidth = 0;
  int bodyOutlineFrame = 0;
  // Around the source's used boxes at the last render, and the outline's.
  PixelPainter::Box bodyOutlineUsed;
  std::vector<PixelPainter::Box> bodyOutlineShown;
};

}  // namespace Kestrum2D
