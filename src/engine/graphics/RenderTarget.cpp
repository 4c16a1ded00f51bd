/*
 * Remembers a size but allocates pixels only in Create, and gives them up again in Release.
 */
#include "engine/graphics/RenderTarget.h"

#include "engine/graphics/Graphics.h"

namespace Engine {

RenderTarget::RenderTarget(int width, int height, FilterMode filter)
    : Texture2D(0, 0), width_(width), height_(height) {
  SetFilter(filter);
}

bool RenderTarget::Create() {
  if (created_) return true;
  if (!Reinitialize(width_, height_)) return false;
  // Set only after success, so a failed Create can be tried again.
  created_ = true;
  return true;
}

void RenderTarget::Release() {
  // Stops ReadPixels from using a target that is gone.
  if (Graphics::ActiveTarget() == this) Graphics::SetActiveTarget(nullptr);
  created_ = false;
  Changing();
  image_ = Image();
}

void RenderTarget::Destroy() {
  Release();
  Texture2D::Destroy();
}

}  // namespace Engine
