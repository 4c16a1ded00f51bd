#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/RunMain.h"

namespace Engine {

// The browser backend. The app runs on a thread of its own (the page's thread must never
// block); the page (page.js) draws each presented frame into the canvas at its next animation
// frame, queues the DOM's pointer, touch, wheel, key, focus and visibility events as text lines
// for PollEvents, plays the mixer's samples through Web Audio, and keeps the persistent data
// folder in IndexedDB: it is read in before the app starts, and written back after every frame
// in which files changed; a failed write-back comes in as the host message
// SaveFailedFromBrowser.
class WebBackend : public Backend {
 public:
  // Mounts and reads in the data folder, then sets up the canvas at the given size.
  explicit WebBackend(const WindowOptions& options);
  ~WebBackend() override;

  std::string Name() const override { return "web"; }
  Platform GetPlatform() const override { return Platform::Browser; }
  bool IsBatchMode() const override { return false; }
  void PollEvents(Input& input, FrameEvents& events) override;
  void Present(const Image& frame) override;
  double Now() const override;
  void SleepUntil(double time) override;
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  Rect SafeArea() const override;
  float Dpi() const override { return 96; }
  DisplayMode CurrentDisplayMode() const override;
  std::vector<DisplayMode> DisplayModes() const override { return {CurrentDisplayMode()}; }
  void SetWindowSize(int width, int height) override;
  void SetVSync(bool on) override { vsync_ = on; }
  std::string GetClipboard() const override;
  bool SetClipboard(const std::string& text) override;
  bool OpenUrl(const std::string& url) override;
  int AudioSampleRate() const override { return sampleRate_; }
  void SetAudioSource(AudioCallback source) override;

  // Shared with page.js, which reads and writes it through Atomics.
  struct Shared {
    int32_t frameState = 0;  // 0 free, 1 posted, 2 being drawn
    int32_t frameWidth = 0, frameHeight = 0;
    uint32_t framePixels = 0;  // address of the posted RGBA rows, top row first
    int32_t audioFrames = 0;   // ring capacity in stereo frames
    uint32_t audioRing = 0;    // address of the float ring
    uint32_t audioWrite = 0;   // frames written, ever (the app's side)
    uint32_t audioRead = 0;    // frames played, ever (the page's side)
    double workStart = 0;      // page clock (ms) when the presented frame's poll began
    double workEnd = 0;        // and when it was presented
  };

 private:
  void FillAudio();
  void WaitFrameFree(double timeoutMs);

  Shared shared_;
  int width_, height_;
  bool vsync_ = true;
  int sampleRate_ = 48000;
  double start_ = 0;
  double pollStart_ = 0;
  uint64_t flushed_ = 0;
  std::string clipboard_;
  std::mutex audioLock_;
  AudioCallback audio_;
  std::vector<float> ring_;
  std::vector<float> scratch_;
  std::vector<uint32_t> staging_;  // the posted frame
};

// The page's command line for the game: "quillory", then the words of Module.arguments.
std::vector<std::string> PageArguments();

// The browser backend for RunMain.
std::unique_ptr<Backend> CreateWebBackend(const WindowOptions& options);

}  // namespace Engine
