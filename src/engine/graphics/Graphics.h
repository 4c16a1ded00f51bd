#pragma once
#include <memory>

#include "engine/core/Rect.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture2D.h"

namespace Engine {

class App;
class Material;

// Pixel operations between textures and the frame's graphics state: the active render target,
// blits, region copies, read-back and deferred release. Call from the main thread.
class Graphics {
 public:
  // Region copies between textures are plain memory copies, so they are always available.
  static constexpr bool CopyTextureSupported = true;

  static RenderTarget* ActiveTarget();
  static void SetActiveTarget(RenderTarget* target);

  // Renders every pixel of dst from src sampled at the pixel centre with src's filter.
  // Creates dst when it is a render target not yet created. The active target is kept.
  static void Blit(const Texture2D& src, Texture2D& dst);
  // Runs the material's shader over dst with src bound as "_MainTex"; pass -1 runs every pass in
  // order. False when the material has no shader or the pass does not exist.
  static bool Blit(const Texture2D* src, Texture2D& dst, Material& material, int pass = -1);

  // Draws tex over rect of target (in target pixels, origin bottom left, y up), showing the uv
  // rectangle uv of tex (0..1, origin bottom left) with tex's filter. Every target pixel whose
  // centre lies in rect is drawn; with alphaBlend the texel goes over the pixel with straight alpha
  // (colour = src * a + dst * (1 - a), alpha = a + dstAlpha * (1 - a)), else it replaces it.
  static void DrawTexture(Texture2D& target, Rect rect, const Texture2D& tex, Rect uv = {0, 0, 1, 1},
                          bool alphaBlend = true);
  static void Clear(Texture2D& target, Rgba8 colour) { target.Fill(colour); }

  // Copies the w x h block at (srcX, srcY) of src to (dstX, dstY) of dst, bytes as they are.
  // False (and nothing copied) when the block does not fit either texture.
  static bool CopyTexture(const Texture2D& src, int srcX, int srcY, int w, int h, Texture2D& dst, int dstX,
                          int dstY);
  // Whole-texture copy; false when the sizes differ.
  static bool CopyTexture(const Texture2D& src, Texture2D& dst);

  // Read-back: copies the w x h block at (x, y) of the active render target into dst at
  // (dstX, dstY). False without an active target or when the block does not fit.
  static bool ReadPixels(int x, int y, int w, int h, Texture2D& dst, int dstX, int dstY);

  // Frees obj, or, while releases are deferred (the app loop is running), keeps it alive until
  // EndOfFrame(): draw lists of the current frame may still refer to it.
  static void Release(std::shared_ptr<GraphicsObject> obj);
  static void SetDeferReleases(bool defer);
  static bool DeferReleases();
  static int PendingReleases();
  // Frees everything released during the frame. The app shell calls it after the frame's end.
  static void EndOfFrame();

  // Defers releases while the app runs and frees them in each frame's EndOfFrame phase.
  static void AttachTo(App& app);

  struct Counters {
    long long blits = 0, copies = 0, readBacks = 0;
  };
  static Counters& Stats();
};

}  // namespace Engine
