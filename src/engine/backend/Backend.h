#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Platform.h"
#include "engine/core/Rect.h"

namespace Engine {

class Input;

// One display mode of a screen. Refresh rate as a fraction, as displays report it.
struct DisplayMode {
  int width = 0;
  int height = 0;
  uint32_t refreshNumerator = 60;
  uint32_t refreshDenominator = 1;
  double RefreshRate() const { return refreshDenominator ? double(refreshNumerator) / refreshDenominator : 0.0; }
};

// What the host asked of the app since the last poll.
struct HostMessage {
  std::string target;   // object name
  std::string message;  // handler name, for example "SetReducedMotion"
  std::string argument;
};

struct FrameEvents {
  bool quit = false;
  std::optional<bool> focus;   // focus gained (true) or lost (false)
  std::optional<bool> paused;  // app paused (true) or resumed (false)
  std::vector<HostMessage> messages;
};

// Pulls interleaved stereo float samples (left, right) from the mixer, `frames` pairs a call.
// Called on the audio thread by backends with a device.
using AudioCallback = std::function<void(float* stereo, int frames)>;

// What the app needs of a platform: events and input, a screen to present on, a clock, and the
// device services. Small on purpose so that a browser or phone backend can provide it.
class Backend {
 public:
  virtual ~Backend() = default;

  virtual std::string Name() const = 0;
  virtual Platform GetPlatform() const = 0;
  // No window: tests, CI and review runs.
  virtual bool IsBatchMode() const = 0;

  // Samples the input for the coming frame: calls input.BeginFrame(), then feeds the events that
  // arrived since the previous poll. Host, focus, pause and quit events go into `events`.
  virtual void PollEvents(Input& input, FrameEvents& events) = 0;
  // Shows the finished frame. Row 0 of the image is the bottom of the screen. The frame stays
  // valid and unchanged until the app begins its next frame or calls Retire, so a backend may
  // keep a reference to it instead of a copy.
  virtual void Present(const Image& frame) = 0;
  // The presented frame is about to go away (the app is being destroyed).
  virtual void Retire(const Image& frame) { (void)frame; }

  // Seconds since the backend started, on its clock (real or virtual).
  virtual double Now() const = 0;
  // Waits until Now() reaches `time` (no-op on a virtual clock).
  virtual void SleepUntil(double time) = 0;

  // Screen in pixels (the framebuffer size), its safe area (origin bottom left, y up) and
  // dots per inch (0 when unknown).
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual Rect SafeArea() const = 0;
  virtual float Dpi() const = 0;
  // Display modes; both may throw std::runtime_error when the modes cannot be read.
  virtual DisplayMode CurrentDisplayMode() const = 0;
  virtual std::vector<DisplayMode> DisplayModes() const = 0;
  // Asks for a windowed resolution; it takes effect on a later frame.
  virtual void SetWindowSize(int width, int height) = 0;
  virtual void SetVSync(bool on) = 0;

  virtual std::string GetClipboard() const = 0;
  // False when the text could not be put on the clipboard.
  virtual bool SetClipboard(const std::string& text) = 0;
  // False when no browser could be started.
  virtual bool OpenUrl(const std::string& url) = 0;

  // The device's sample rate; the mixer renders at this rate.
  virtual int AudioSampleRate() const = 0;
  // Installs (or, with an empty callback, removes) the mixer's sample source.
  virtual void SetAudioSource(AudioCallback source) = 0;
};

}  // namespace Engine
