/*
 * Draws an outlined copy of the body texture and skips the work while nothing that affects it has
 * changed. Run keeps the material and target between frames, compares its inputs with those of the
 * last render, and gives the shader one box covering the old and new content. Outlined then hands
 * out that target if its size fits, or the plain texture otherwise. The ink comes from the caller,
 * while Run works out the width itself.
 */
#include "app/session/BodyOutlinePass.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Color.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Shader.h"
#include "render/BodyOutlineShader.h"

namespace Kestrum2D {

namespace {

RgbaF Hsv(float h, float s, float v) {
  Engine::Color c = Engine::Color::FromHsv(std::clamp(h, 0.0f, 1.0f), s, v);
  return {c.r, c.g, c.b, 1};
}

// Floor rounds down, so negative input also lands in 0 to 1: -0.2 gives 0.8.
float Frac(float v) { return v - std::floor(v); }

}  // namespace

RgbaF BodyOutlinePass::Ink(bool campaignOrPlayground, int outline, bool goldOutline, float t) {
  const RgbaF dark{0.01f, 0.03f, 0.09f, 1};
  if (campaignOrPlayground) return dark;
  switch (outline) {
    case 2: return {0.18f, 0.72f, 0.55f, 1};
    case 3: return {0.93f, 0.24f, 0.45f, 1};
    // The hue goes round once in about 8.3 seconds (1 / 0.12).
    case 4: return Hsv(Frac(t * 0.12f), 0.75f, 1);
    case 5: return {0.31f, 0.89f, 1, 1};
    case 6: {
      const float a = std::clamp(std::sin(t * 1.6f) * 0.5f + 0.5f, 0.0f, 1.0f);
      return {1, 0.48f + 0.3f * a, 0.36f - 0.06f * a, 1};
    }
    // The hue swings between 0.62 and 0.78 instead of going round.
    case 7: return Hsv(Frac(std::sin(t * 0.9f) * 0.08f + 0.7f), 0.55f, 1);
    default: return goldOutline ? RgbaF{0.98f, 0.74f, 0.12f, 1} : dark;
  }
}

float BodyOutlinePass::Width(int sourceWidth, int gridWidth) {
  // A 1280 pixel source over 320 cells has 4 pixels a cell and gives 2.8; at one pixel a cell, 0.7
  // is raised to 1.
  return std::max(1.0f, static_cast<float>(sourceWidth) / static_cast<float>(std::max(1, gridWidth)) * 0.7f);
}

bool BodyOutlinePass::Run(const std::shared_ptr<Engine::Texture2D>& source, int gridWidth, RgbaF ink, int frame,
                          const std::vector<PixelPainter::Box>* used) {
  if (bodyOutlineFailed || !source) return false;
  if (!bodyOutlineMaterial) {
    const Engine::Shader* shader = Engine::Shader::Find("BodyOutline");
    if (!shader || !shader->IsSupported()) {
      // The failure is remembered, so later frames return at once without looking for the shader
      // again.
      bodyOutlineFailed = true;
      return false;
    }
    bodyOutlineMaterial = std::make_unique<Engine::Material>(shader);
  }
  if (!bodyOutlineTexture || bodyOutlineTexture->RequestedWidth() != source->Width() ||
      bodyOutlineTexture->RequestedHeight() != source->Height()) {
    if (bodyOutlineTexture) Engine::Graphics::Release(bodyOutlineTexture);
    bodyOutlineTexture = std::make_shared<Engine::RenderTarget>(source->Width(), source->Height(), source->Filter());
    bodyOutlineTexture->Create();
    bodyOutlineReady = false;
    bodyOutlineUsed = {};
    bodyOutlineShown.clear();
  }
  const float width = Width(source->Width(), gridWidth);
  const int uploads = source->UpdateCount();
  const float dr = ink.r - bodyOutlineInk.r, dg = ink.g - bodyOutlineInk.g, db = ink.b - bodyOutlineInk.b, da = ink.a - bodyOutlineInk.a;
  // The ink test is a squared distance, so differences under about 0.00001 count as equal.
  // Animated inks normally exceed that and cause a new render. The source pointer is only compared
  // here, and the upload count catches new pixels in the same texture.
  if (bodyOutlineReady && source.get() == bodyOutlineSource && uploads == bodyOutlineUpdates &&
      dr * dr + dg * dg + db * db + da * da < 1e-10f && width == bodyOutlineWidth && bodyOutlineTexture->IsCreated() &&
      frame - bodyOutlineFrame < RefreshFrames)
    return false;
  bodyOutlineSource = source.get();
  bodyOutlineFrame = frame;
  bodyOutlineUpdates = uploads;
  bodyOutlineInk = ink;
  bodyOutlineWidth = width;
  bodyOutlineMaterial->SetFloat("_Outline", width);
  bodyOutlineMaterial->SetColor("_Ink", {ink.r, ink.g, ink.b, ink.a});
  if (!bodyOutlineTexture->IsCreated()) {
    bodyOutlineTexture->Create();
    bodyOutlineUsed = {};
    bodyOutlineShown.clear();
  }
  // What the last render left outside the new box is cleared with it.
  const PixelPainter::Box all{0, 0, source->Width() - 1, source->Height() - 1};
  // Without boxes the whole texture counts as used. Otherwise the redraw covers both renders: {10,
  // 10, 20, 20} before and {15, 5, 30, 12} now give {10, 5, 30, 20}. The name last refers to
  // bodyOutlineUsed itself, so that field may be overwritten only after this.
  const PixelPainter::Box now = used ? PixelPainter::Bounds(*used) : all;
  const PixelPainter::Box& last = bodyOutlineUsed;
  const PixelPainter::Box redraw = now.Empty() ? last
                                   : last.Empty() ? now
                                                  : PixelPainter::Box{std::min(now.x0, last.x0), std::min(now.y0, last.y0),
                                                                      std::max(now.x1, last.x1), std::max(now.y1, last.y1)};
  bodyOutlineMaterial->SetVector(BodyOutlineShader::UsedBox, {static_cast<float>(redraw.x0), static_cast<float>(redraw.y0),
                                                              static_cast<float>(redraw.x1), static_cast<float>(redraw.y1)});
  Engine::Graphics::Blit(source.get(), *bodyOutlineTexture, *bodyOutlineMaterial);
  // The outline reaches past the body, so each shown box grows by the rounded-up width plus one
  // pixel (2.8 gives 4) and is cut at the texture's edges.
  const int ring = static_cast<int>(std::ceil(width)) + 1;
  bodyOutlineUsed = now;
  bodyOutlineShown.clear();
  for (const PixelPainter::Box& b : used ? std::span<const PixelPainter::Box>(*used) : std::span<const PixelPainter::Box>(&all, 1)) {
    if (b.Empty()) continue;
    bodyOutlineShown.push_back({std::max(0, b.x0 - ring), std::max(0, b.y0 - ring), std::min(all.x1, b.x1 + ring), std::min(all.y1, b.y1 + ring)});
  }
  bodyOutlineReady = true;
  return true;
}

std::shared_ptr<Engine::Texture2D> BodyOutlinePass::Outlined(const std::shared_ptr<Engine::Texture2D>& display,
                                                             std::vector<PixelPainter::Box>* used) const {
  if (bodyOutlineReady && bodyOutlineTexture && display && bodyOutlineTexture->Width() == display->Width() &&
      bodyOutlineTexture->Height() == display->Height()) {
    if (used) *used = bodyOutlineShown;
    return bodyOutlineTexture;
  }
  return display;
}

void BodyOutlinePass::Release() {
  if (bodyOutlineTexture) Engine::Graphics::Release(bodyOutlineTexture);
  // Without a target, the next Run makes a new one and renders; the material and the failure flag
  // are kept.
  bodyOutlineTexture.reset();
  bodyOutlineReady = false;
}

}  // namespace Kestrum2D
