#pragma once
#include <cstdint>
#include <memory>

#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture2D.h"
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

  // One frame of the pass; returns whether it rendered.
  bool Run(const std::shared_ptr<Engine::Texture2D>& source, int gridWidth, RgbaF ink, int frame);
  // The outline when it is ready and fits the display texture, else the display texture.
  std::shared_ptr<Engine::Texture2D> Outlined(const std::shared_ptr<Engine::Texture2D>& display) const;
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
};

}  // namespace Kestrum2D
