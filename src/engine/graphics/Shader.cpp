/*
 * Keeps a process-wide table of named kernels behind one mutex and turns per-pixel functions into
 * whole-target kernels. The lock guards the table alone: Find returns a raw pointer after
 * unlocking, and nothing here stops another thread from replacing that shader while it runs.
 */
#include "engine/graphics/Shader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "engine/graphics/Texture2D.h"

namespace Engine {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void Shader::Register(std::string name, int passCount, ShaderKernel kernel, bool supported) {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  // The name is copied here because the next line still needs it as the key.
  auto shader = std::make_unique<Shader>(name, std::max(1, passCount), std::move(kernel), supported);
  r.shaders[std::move(name)] = std::move(shader);
}

void Shader::Unregister(std::string_view name) {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  if (auto it = r.shaders.find(name); it != r.shaders.end()) r.shaders.erase(it);
}

const Shader* Shader::Find(std::string_view name) {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.shaders.find(name);
  return it == r.shaders.end() ? nullptr : it->second.get();
}

ShaderKernel Shader::PerPixel(PixelKernel pixel) {
  return [pixel = std::move(pixel)](const ShaderContext& ctx) {
    Texture2D& dst = ctx.target;
    const int w = dst.Width(), h = dst.Height();
    for (int y = 0; y < h; ++y) {
      // The half puts v at the row's centre: with h = 4, row 0 gets 0.125 and row 3 gets 0.875.
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      Rgba8* row = dst.Row(y);
      for (int x = 0; x < w; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
        row[x] = pixel(ctx, u, v, x, y).ToRgba8();
      }
    }
  };
}

}  // namespace Engine
