#pragma once
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/RunMain.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlWindow.h"

union SDL_Event;

namespace Engine {

// The desktop backend: an SDL2 window showing the framebuffer, the real clock, SDL input mapped
// to the Input model (touches arrive as touches; Input mirrors the first one as the mouse), the
// SDL audio device, clipboard and open-URL.
class SdlBackend : public Backend {
 public:
  struct Options {
    std::string title = "Quillory";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool audio = true;
  };

  // Use Create(): construction does not open anything.
  SdlBackend() = default;
  ~SdlBackend() override;

  // Starts SDL and opens the window; null with error set when there is no display.
  // Audio failing leaves the backend silent, not absent.
  static std::unique_ptr<SdlBackend> Create(const Options& options, std::string* error = nullptr);

  std::string Name() const override { return "sdl"; }
  Platform GetPlatform() const override { return Platform::Desktop; }
  bool IsBatchMode() const override { return false; }
  void PollEvents(Input& input, FrameEvents& events) override;
  void Present(const Image& frame) override;
  double Now() const override;
  void SleepUntil(double time) override;
  int ScreenWidth() const override { return window_.PixelWidth(); }
  int ScreenHeight() const override { return window_.PixelHeight(); }
  Rect SafeArea() const override;
  float Dpi() const override { return window_.Dpi(); }
  DisplayMode CurrentDisplayMode() const override;
  std::vector<DisplayMode> DisplayModes() const override;
  void SetWindowSize(int width, int height) override;
  void SetVSync(bool on) override { window_.SetVsync(on); }
  std::string GetClipboard() const override;
  bool SetClipboard(const std::string& text) override;
  bool OpenUrl(const std::string& url) override;
  int AudioSampleRate() const override { return audio_.Rate(); }
  void SetAudioSource(AudioCallback source) override { audio_.SetSource(std::move(source)); }

  // Feeds one SDL event to the input and the frame events (PollEvents does this for each).
  void HandleEvent(const SDL_Event& e, Input& input, FrameEvents& events);
  SdlWindow& Window() { return window_; }
  bool HasAudioDevice() const { return audio_.IsOpen(); }

 private:
  // Window coordinates (points, top left origin) to screen pixels (bottom left origin, y up).
  Vec2 ToScreen(float x, float y) const;
  // Normalised touch coordinates (0..1 over the window, top left origin) to screen pixels.
  Vec2 TouchToScreen(float x, float y) const;

  SdlWindow window_;
  SdlAudio audio_;
  uint64_t startCounter_ = 0;
  double nextPresent_ = 0;  // pacing when vsync cannot be had
  bool ownsSdl_ = false;
};

// The desktop backend for RunMain; throws std::runtime_error when no window can be opened.
std::unique_ptr<Backend> CreateSdlBackend(const WindowOptions& options);

}  // namespace Engine
