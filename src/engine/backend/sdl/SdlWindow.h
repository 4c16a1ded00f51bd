#pragma once
#include <string>
#include <vector>

#include "engine/core/Image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

// A resizable SDL window that shows a software framebuffer through one streaming texture.
class SdlWindow {
 public:
  struct DisplayMode {
    int width = 0, height = 0;
    int refreshNumerator = 0, refreshDenominator = 1;  // 0/1 when the display does not say
  };

  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Needs SDL's video subsystem initialised. False with Error() set when SDL refuses.
  bool Open(const std::string& title, int width, int height, bool vsync);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  const std::string& Error() const { return error_; }

  // Uploads the frame (row 0 at the bottom; SDL wants the top row first) and shows it,
  // stretched to the window when the sizes differ. Only rows that changed since the last
  // upload go up.
  bool Present(const Image& frame);
  // What the window shows now, row 0 at the bottom (for tests and screenshots).
  bool ReadBack(Image& out) const;

  // Drawable size in pixels.
  int PixelWidth() const;
  int PixelHeight() const;
  void SetVsync(bool on);
  bool Vsync() const { return vsync_; }
  // Whether the renderer really waits for the display (software renderers do not).
  bool VsyncEffective() const;
  // Dots per inch of the window's display, 0 when unknown.
  float Dpi() const;
  DisplayMode CurrentMode() const;
  std::vector<DisplayMode> Modes() const;
  SDL_Window* Handle() const { return window_; }
  unsigned WindowId() const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  bool vsync_ = true;
  std::string error_;
  std::vector<uint8_t> staging_;
  // What the texture holds (row 0 at the bottom); empty until the first upload.
  Image uploaded_;

  // Uploads frame rows lo..hi into the texture.
  bool Upload(const Image& frame, int lo, int hi);
};

}  // namespace Engine
