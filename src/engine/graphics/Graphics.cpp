/*
 * Moves pixels between textures on the CPU and holds the graphics state shared by the process: the
 * active target, the work counters and the queue of objects waiting to be freed. Blits resample,
 * or hand over to a material's shader, while copies move bytes unchanged. Released objects are
 * destroyed at once, or queued while deferral is on and destroyed by EndOfFrame, which AttachTo
 * hooks into the app's frame.
 */
#include "engine/graphics/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/App.h"
#include "engine/graphics/Material.h"

namespace Engine {

namespace {

// The mutex guards defer and pending only; active and counters are used without it, so they rely
// on the calls staying on one thread.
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
  // A plain texture fails the cast and is left as it is.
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
    // Same size needs no sampling, and a blit onto itself has nothing to do.
    if (&src != &dst) dst.SetPixels(src.Pixels());
    return;
  }
  Image out(w, h);
  if (src.Filter() == FilterMode::Point && src.Width() > 0 && src.Height() > 0) {
    // The texel under each pixel centre, worked out once per column and row (same as SamplePoint).
    auto indices = [](int n, int size) {
      std::vector<int> idx(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        // Shrinking 4 texels to 2 pixels gives t = 0.25 and 0.75, so texels 1 and 3 are taken.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        idx[static_cast<size_t>(i)] =
            static_cast<int>(std::clamp(std::floor(t * static_cast<float>(size)), 0.0f, static_cast<float>(size - 1)));
      }
      return idx;
    };
    const std::vector<int> xs = indices(w, src.Width()), ys = indices(h, src.Height());
    for (int y = 0; y < h; ++y) {
      const Rgba8* row = src.Row(ys[static_cast<size_t>(y)]);
      Rgba8* to = &out.At(0, y);
      for (int x = 0; x < w; ++x) to[x] = row[xs[static_cast<size_t>(x)]];
    }
  } else {
    for (int y = 0; y < h; ++y) {
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      for (int x = 0; x < w; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
        out.At(x, y) = src.Sample(u, v).ToRgba8();
      }
    }
  }
  dst.SetPixels(out.pixels);
}

bool Graphics::Blit(const Texture2D* src, Texture2D& dst, Material& material, int pass) {
  EnsureCreated(dst);
  // Counted before rendering, so a call that returns false counts too.
  ++GetState().counters.blits;
  return material.Render(src, dst, pass);
}

void Graphics::DrawTexture(Texture2D& target, Rect rect, const Texture2D& tex, Rect uv, bool alphaBlend) {
  // Written as a negation so that a NaN size is refused too.
  if (!(rect.width > 0) || !(rect.height > 0) || target.Width() == 0 || target.Height() == 0) return;
  ++GetState().counters.blits;
  // Pixels with centres in [rect.x, rect.xMax): from ceil(x - 0.5) up to, not including, ceil(xMax - 0.5).
  auto span = [](float lo, float hi, int size) {
    // For lo 0.5 and hi 2.5 this gives 0 and 2, so pixels 0 and 1 are drawn. Rectangles sharing an
    // edge never draw the same pixel twice, and the clamp clips to the target.
    const int a = static_cast<int>(std::clamp(std::ceil(lo - 0.5f), 0.0f, static_cast<float>(size)));
    const int b = static_cast<int>(std::clamp(std::ceil(hi - 0.5f), 0.0f, static_cast<float>(size)));
    return std::pair{a, b};
  };
  const auto [x0, x1] = span(rect.x, rect.xMax(), target.Width());
  const auto [y0, y1] = span(rect.y, rect.yMax(), target.Height());
  for (int y = y0; y < y1; ++y) {
    // Measured from the unclipped rect, so a part outside the target does not shift the picture:
    // with y -2 and height 4, row 0 lies at 2.5 / 4 = 0.625 of the uv height.
    const float v = uv.y + (static_cast<float>(y) + 0.5f - rect.y) / rect.height * uv.height;
    Rgba8* row = target.Row(y);
    for (int x = x0; x < x1; ++x) {
      const float u = uv.x + (static_cast<float>(x) + 0.5f - rect.x) / rect.width * uv.width;
      const Color c = tex.Sample(u, v);
      if (!alphaBlend) {
        row[x] = c.ToRgba8();
        continue;
      }
      const Color d = Color::FromRgba8(row[x]);
      const float a = std::clamp(c.a, 0.0f, 1.0f);
      row[x] = Color(c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a), a + d.a * (1 - a))
                   .ToRgba8();
    }
  }
  // RGB24 pixels are still held as Rgba8, so the alpha just written is set back to opaque.
  if (target.Format() == TextureFormat::RGB24)
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) target.Row(y)[x].a = 255;
}

bool Graphics::CopyTexture(const Texture2D& src, int srcX, int srcY, int w, int h, Texture2D& dst, int dstX,
                           int dstY) {
  // Both blocks are checked before the first write, so a refusal leaves dst untouched.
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
  // CopyTexture has already counted this as a copy; move it to the read-backs.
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
  // Runs after the lock is dropped: the mutex is not recursive, so a Destroy() that released
  // another object would otherwise deadlock.
  obj->Destroy();
}

void Graphics::SetDeferReleases(bool defer) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  // Turning deferral off does not free what is already queued; that still waits for EndOfFrame.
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
    // Takes the whole batch under the lock and destroys it outside. Anything queued during the
    // loop goes to the emptied list and waits for the next call.
    pending.swap(s.pending);
  }
  for (auto& obj : pending) obj->Destroy();
}

void Graphics::AttachTo(App& app) {
  SetDeferReleases(true);
  // The hook belongs with the deferral: without it the queue would only grow.
  app.AddFrameHook(FramePhase::EndOfFrame, [](App&) { EndOfFrame(); });
}

Graphics::Counters& Graphics::Stats() { return GetState().counters; }

}  // namespace Engine
