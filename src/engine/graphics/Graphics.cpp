#include "engine/graphics/Graphics.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/App.h"
#include "engine/graphics/Material.h"

namespace Engine {

namespace {

struct State {
  std::mutex mutex;
  RenderTarget* active = nullptr;
  bool defer = false;
  std::vector<std::shared_ptr<GraphicsObject>> pending;
  Graphics::Counters counters;
};

State& GetState() {
  static State state;
  return state;
}

bool Fits(const Texture2D& t, int x, int y, int w, int h) {
  return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= t.Width() && y + h <= t.Height();
}

void EnsureCreated(Texture2D& dst) {
  if (auto* rt = dynamic_cast<RenderTarget*>(&dst)) rt->Create();
}

}  // namespace

RenderTarget* Graphics::ActiveTarget() { return GetState().active; }
void Graphics::SetActiveTarget(RenderTarget* target) { GetState().active = target; }

void Graphics::Blit(const Texture2D& src, Texture2D& dst) {
  EnsureCreated(dst);
  ++GetState().counters.blits;
  const int w = dst.Width(), h = dst.Height();
  if (w == src.Width() && h == src.Height()) {
    if (&src != &dst) dst.SetPixels(src.Pixels());
    return;
  }
  Image out(w, h);
  for (int y = 0; y < h; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
    for (int x = 0; x < w; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      out.At(x, y) = src.Sample(u, v).ToRgba8();
    }
  }
  dst.SetPixels(out.pixels);
}

bool Graphics::Blit(const Texture2D* src, Texture2D& dst, Material& material, int pass) {
  EnsureCreated(dst);
  ++GetState().counters.blits;
  return material.Render(src, dst, pass);
}

bool Graphics::CopyTexture(const Texture2D& src, int srcX, int srcY, int w, int h, Texture2D& dst, int dstX,
                           int dstY) {
  if (!Fits(src, srcX, srcY, w, h) || !Fits(dst, dstX, dstY, w, h)) return false;
  ++GetState().counters.copies;
  if (w == 0 || h == 0) return true;
  const bool same = &src == &dst;
  std::vector<Rgba8> temp;
  for (int row = 0; row < h; ++row) {
    // Overlapping copies within one texture go through a temporary row.
    const Rgba8* from = src.Row(srcY + row) + srcX;
    if (same) {
      temp.assign(from, from + w);
      from = temp.data();
    }
    std::memcpy(static_cast<void*>(dst.Row(dstY + row) + dstX), from, sizeof(Rgba8) * static_cast<size_t>(w));
  }
  if (dst.Format() == TextureFormat::RGB24) {
    for (int row = 0; row < h; ++row)
      for (int i = 0; i < w; ++i) dst.Row(dstY + row)[dstX + i].a = 255;
  }
  return true;
}

bool Graphics::CopyTexture(const Texture2D& src, Texture2D& dst) {
  if (src.Width() != dst.Width() || src.Height() != dst.Height()) return false;
  return CopyTexture(src, 0, 0, src.Width(), src.Height(), dst, 0, 0);
}

bool Graphics::ReadPixels(int x, int y, int w, int h, Texture2D& dst, int dstX, int dstY) {
  RenderTarget* active = ActiveTarget();
  if (!active || !active->IsCreated()) return false;
  if (!CopyTexture(*active, x, y, w, h, dst, dstX, dstY)) return false;
  --GetState().counters.copies;
  ++GetState().counters.readBacks;
  return true;
}

void Graphics::Release(std::shared_ptr<GraphicsObject> obj) {
  if (!obj) return;
  State& s = GetState();
  {
    std::lock_guard lock(s.mutex);
    if (s.defer) {
      s.pending.push_back(std::move(obj));
      return;
    }
  }
  obj->Destroy();
}

void Graphics::SetDeferReleases(bool defer) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.defer = defer;
}

bool Graphics::DeferReleases() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  return s.defer;
}

int Graphics::PendingReleases() {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  return static_cast<int>(s.pending.size());
}

void Graphics::EndOfFrame() {
  State& s = GetState();
  std::vector<std::shared_ptr<GraphicsObject>> pending;
  {
    std::lock_guard lock(s.mutex);
    pending.swap(s.pending);
  }
  for (auto& obj : pending) obj->Destroy();
}

void Graphics::AttachTo(App& app) {
  SetDeferReleases(true);
  app.AddFrameHook(FramePhase::EndOfFrame, [](App&) { EndOfFrame(); });
}

Graphics::Counters& Graphics::Stats() { return GetState().counters; }

}  // namespace Engine
