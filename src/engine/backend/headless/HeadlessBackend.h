#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Vec2.h"
#include "engine/input/Input.h"

namespace Engine {

// A backend without a window: a virtual clock that advances a fixed frame time per frame, a
// framebuffer of settable size kept in memory, input scripted per frame and a silent mixer.
// Frames are numbered from 1 in the order they are polled.
class HeadlessBackend : public Backend {
 public:
  struct Options {
    int width = 450;
    int height = 900;
    double frameTime = 1.0 / 60.0;
    int frames = -1;  // quit after this many frames; -1 runs until the app quits
    float dpi = 96;
    Platform platform = Platform::Desktop;
    int audioSampleRate = 48000;
    bool batchMode = true;  // false stands in for a windowed run (prompts that answer themselves in batch runs)
  };

  HeadlessBackend();
  explicit HeadlessBackend(const Options& options);

  // --- Backend ---
  std::string Name() const override { return "headless"; }
  Platform GetPlatform() const override { return options_.platform; }
  bool IsBatchMode() const override { return options_.batchMode; }
  void PollEvents(Input& input, FrameEvents& events) override;
  void Present(const Image& frame) override;
  void Retire(const Image& frame) override;
  double Now() const override { return now_; }
  void SleepUntil(double) override {}
  int ScreenWidth() const override { return options_.width; }
  int ScreenHeight() const override { return options_.height; }
  Rect SafeArea() const override;
  float Dpi() const override { return options_.dpi; }
  DisplayMode CurrentDisplayMode() const override;
  std::vector<DisplayMode> DisplayModes() const override;
  void SetWindowSize(int width, int height) override;
  void SetVSync(bool on) override { vsync_ = on; }
  std::string GetClipboard() const override { return clipboard_; }
  bool SetClipboard(const std::string& text) override {
    clipboard_ = text;
    return true;
  }
  bool OpenUrl(const std::string& url) override;
  int AudioSampleRate() const override { return options_.audioSampleRate; }
  void SetAudioSource(AudioCallback source) override { audio_ = std::move(source); }

  // --- Settings ---
  void SetFrameTime(double seconds);
  double FrameTime() const { return options_.frameTime; }
  void SetFrameLimit(int frames) { options_.frames = frames; }
  void SetScreenSize(int width, int height);
  void SetSafeArea(Rect area) { safeArea_ = area; hasSafeArea_ = true; }
  void SetDpi(float dpi) { options_.dpi = dpi; }
  void SetPlatform(Platform platform) { options_.platform = platform; }
  void SetBatchMode(bool batch) { options_.batchMode = batch; }
  // Display modes to report; empty restores the default (one mode at the screen size, 60 Hz).
  void SetDisplayModes(DisplayMode current, std::vector<DisplayMode> modes);
  // Makes reading the display modes throw, like a device that cannot list them.
  void SetDisplayModesFail(bool fail) { modesFail_ = fail; }

  // --- Script: everything below happens when the given frame (from 1) is polled ---
  void MovePointer(int frame, Vec2 screen);
  void PressMouse(int frame, int button, Vec2 screen);
  void ReleaseMouse(int frame, int button, Vec2 screen);
  // Press in `frame`, release in `frame + 1`.
  void Click(int frame, Vec2 screen, int button = 0);
  void TouchDown(int frame, int fingerId, Vec2 screen);
  void TouchMove(int frame, int fingerId, Vec2 screen);
  void TouchUp(int frame, int fingerId, Vec2 screen);
  void Wheel(int frame, float delta);
  void PressKey(int frame, Key key);
  void ReleaseKey(int frame, Key key);
  // Down in `frame`, up in `frame + 1`.
  void TapKey(int frame, Key key);
  void TypeText(int frame, const std::string& utf8);
  void SendHostMessage(int frame, const std::string& target, const std::string& message,
                       const std::string& argument = "");
  void SetFocus(int frame, bool focus);
  void SetPaused(int frame, bool paused);
  void QuitAt(int frame);
  // Any other scripted action.
  void At(int frame, std::function<void(Input&, FrameEvents&)> action);

  // --- Observation ---
  int FramesPolled() const { return frame_; }
  int FramesPresented() const { return presented_; }
  // The last presented frame (the app's own buffer while the app lives, a copy after).
  const Image& LastFrame() const { return shown_ ? *shown_ : last_; }
  bool VSync() const { return vsync_; }
  const std::vector<std::string>& OpenedUrls() const { return urls_; }
  // Pulls samples from the installed audio source as the device would; silence when none.
  std::vector<float> RenderAudio(int frames);

 private:
  Options options_;
  std::multimap<int, std::function<void(Input&, FrameEvents&)>> script_;
  int frame_ = 0;
  int presented_ = 0;
  double now_ = 0;
  double base_ = 0;     // clock at frame baseFrame_
  int baseFrame_ = 0;
  const Image* shown_ = nullptr;
  Image last_;
  bool vsync_ = true;
  std::string clipboard_;
  std::vector<std::string> urls_;
  AudioCallback audio_;
  Rect safeArea_;
  bool hasSafeArea_ = false;
  bool hasModes_ = false;
  bool modesFail_ = false;
  DisplayMode currentMode_;
  std::vector<DisplayMode> modes_;
};

}  // namespace Engine
