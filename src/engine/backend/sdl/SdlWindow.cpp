/*
 * Shows software frames in an SDL window by copying them into a streaming texture that the
 * renderer stretches over the window. Open creates the window and then the renderer; the texture
 * comes with the first Present and is replaced when the frame size changes. Present compares each
 * frame with uploaded_, a copy of what the texture holds, and passes only the changed band of rows
 * to Upload. Images have row 0 at the bottom and SDL has it at the top, so Upload and ReadBack
 * both flip.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
// SDL gives whole hertz, so 60 becomes 60/1, and its 0 for an unknown rate becomes 0/1.
SdlWindow::DisplayMode ToMode(const SDL_DisplayMode& m) {
  return {m.w, m.h, m.refresh_rate, 1};
}
}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const std::string& title, int width, int height, bool vsync) {
  // Opening again replaces the old window instead of leaking it.
  Close();
  vsync_ = vsync;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error_ = SDL_GetError();
    return false;
  }
  Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // Index -1 lets SDL take the first driver that supports the flags. Without an accelerated one,
  // the software renderer is tried.
  renderer_ = SDL_CreateRenderer(window_, -1, flags | SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, flags | SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    // Read the message before Close, whose SDL calls may replace it.
    error_ = SDL_GetError();
    Close();
    return false;
  }
  return true;
}

void SdlWindow::Close() {
  // Children go before parents: the texture belongs to the renderer and the renderer to the
  // window.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  uploaded_ = Image();
  renderer_ = nullptr;
  window_ = nullptr;
  textureW_ = textureH_ = 0;
}

bool SdlWindow::Present(const Image& frame) {
  if (!renderer_ || frame.width <= 0 || frame.height <= 0) return false;
  if (!texture_ || textureW_ != frame.width || textureH_ != frame.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    // RGBA32 is R, G, B, A in memory order whatever the byte order, like Rgba8.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                 frame.height);
    if (!texture_) {
      error_ = SDL_GetError();
      textureW_ = textureH_ = 0;
      return false;
    }
    textureW_ = frame.width;
    textureH_ = frame.height;
    // A new texture has no defined content, so forget the old copy; that makes the whole frame go
    // up below.
    uploaded_ = Image();
  }
  // Only the band of rows that differ from the last upload goes up.
  const size_t rowBytes = static_cast<size_t>(frame.width) * sizeof(Rgba8);
  // The band shrinks from both ends. If only rows 3 and 7 of 10 changed, lo stops at 3 and hi at
  // 7, and rows 4 to 6 go up with them. For an identical frame lo passes hi and nothing is
  // uploaded.
  int lo = 0, hi = frame.height - 1;
  const bool whole = uploaded_.width != frame.width || uploaded_.height != frame.height;
  if (!whole) {
    auto same = [&](int y) {
      const size_t at = static_cast<size_t>(y) * frame.width;
      return std::memcmp(frame.pixels.data() + at, uploaded_.pixels.data() + at, rowBytes) == 0;
    };
    while (lo <= hi && same(lo)) ++lo;
    while (hi >= lo && same(hi)) --hi;
  }
  // Leaving before uploaded_ is updated means the next Present still sees these rows as changed
  // and tries again.
  if (lo <= hi && !Upload(frame, lo, hi)) return false;
  if (whole) {
    uploaded_ = frame;
  } else if (lo <= hi) {
    const size_t at = static_cast<size_t>(lo) * frame.width;
    std::memcpy(static_cast<void*>(uploaded_.pixels.data() + at), frame.pixels.data() + at,
                rowBytes * static_cast<size_t>(hi - lo + 1));
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  return true;
}

// For a frame 100 rows high with lo 10 and hi 19, the band starts at texture row 80; image row 19
// is written first and row 10 last.
bool SdlWindow::Upload(const Image& frame, int lo, int hi) {
  // Image row 0 is the bottom; texture row 0 is the top.
  const SDL_Rect band{0, frame.height - 1 - hi, frame.width, hi - lo + 1};
  void* pixels = nullptr;
  int pitch = 0;
  // Locked memory is write-only and need not hold the old pixels, so each row of the band must be
  // written. Its pitch may be wider than a row.
  if (SDL_LockTexture(texture_, &band, &pixels, &pitch) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(frame.width) * sizeof(Rgba8);
  for (int y = 0; y < band.h; ++y) {
    const Rgba8* src = frame.pixels.data() + static_cast<size_t>(hi - y) * frame.width;
    std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch, src, rowBytes);
  }
  SDL_UnlockTexture(texture_);
  return true;
}

bool SdlWindow::ReadBack(Image& out) const {
  if (!renderer_) return false;
  // The back buffer is undefined after a present: compose the shown frame again, then read.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), w * 4) != 0) return false;
  out = Image(w, h);
  // SDL returns the top row first: row 0 of the buffer becomes row h - 1 of the image.
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<void*>(&out.At(0, h - 1 - y)), rows.data() + static_cast<size_t>(y) * w * 4,
                static_cast<size_t>(w) * 4);
  return true;
}

int SdlWindow::PixelWidth() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlWindow::PixelHeight() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlWindow::SetVsync(bool on) {
  vsync_ = on;
  if (renderer_) SDL_RenderSetVSync(renderer_, on ? 1 : 0);
}

// SetVsync stores the wish even when no renderer exists; this also asks the renderer whether it
// has the flag.
bool SdlWindow::VsyncEffective() const {
  SDL_RendererInfo info{};
  return renderer_ && vsync_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

float SdlWindow::Dpi() const {
  if (!window_) return 0;
  float ddpi = 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // Written as a negated test so that NaN counts as unknown too.
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0)) return 0;
  return ddpi;
}

SdlWindow::DisplayMode SdlWindow::CurrentMode() const {
  SDL_DisplayMode m{};
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  // Without a window, or when its display cannot be found, the first display answers. A failed
  // query gives a 0 by 0 mode.
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &m) != 0) return {};
  return ToMode(m);
}

std::vector<SdlWindow::DisplayMode> SdlWindow::Modes() const {
  std::vector<DisplayMode> modes;
  const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
  // Negative on failure, which skips the loop and returns an empty list.
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(display, i, &m) == 0) modes.push_back(ToMode(m));
  }
  return modes;
}

unsigned SdlWindow::WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

}  // namespace Engine
