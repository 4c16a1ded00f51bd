#pragma once
#include "engine/graphics/Texture2D.h"

namespace Engine {

// A render target: RGBA8, no depth, stored like a Texture2D (so it can be sampled, blitted and
// drawn wherever a texture can). Create() allocates the pixels; Release() frees them and the
// target can be created again. A released target reads as "not created".
class RenderTarget : public Texture2D {
 public:
  RenderTarget(int width, int height, FilterMode filter = FilterMode::Bilinear);

  // Allocates the pixels (transparent black) when not created; false on a non-positive size.
  bool Create();
  bool IsCreated() const { return created_; }
  // Frees the pixels; the requested size is kept for a later Create().
  void Release();
  int RequestedWidth() const { return width_; }
  int RequestedHeight() const { return height_; }

  void Destroy() override;

 private:
  int width_, height_;
  bool created_ = false;
};

}  // namespace Engine
