#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Image.h"
#include "media/GifEncoder.h"

namespace Kestrum2D {

// The last six seconds of the world view as small frames, 200 pixels wide, at most 8 a second.
// Every frame held has the same height; once 48 are held the oldest one's pixels are reused,
// so steady recording allocates nothing.
class ReplayRecorder {
 public:
  static constexpr int Fps = 8;
  static constexpr int Seconds = 6;
  static constexpr int MaxFrames = Fps * Seconds;
  static constexpr int Width = 200;
  static constexpr float Interval = 1.0f / Fps;

  // The even frame height, 60 to 260, of a view showing the share (u, v) of a W x H grid.
  static int FrameHeight(float u, float v, int W, int H);

  // True at most once an interval (unscaled seconds).
  bool Due(float now);
  // The picture the next frame is drawn into, Width x height: the frames held go when the height
  // differs from theirs.
  Engine::Image& Target(int height);
  // Keeps the target's pixels as the newest frame.
  void Keep();
  void Clear();

  int Count() const { return static_cast<int>(frames_.size()); }
  int Height() const { return height_; }
  // The frames held, oldest first, as copies.
  std::vector<GifEncoder::Frame> Copy() const;
  // Hands the frames held, oldest first, to a save without copying them; until they come back
  // the recorder holds none (and keeps its height).
  std::vector<GifEncoder::Frame> Lend();
  // Takes lent frames back, unless the clip was dropped or recorded anew meanwhile.
  void Return(std::vector<GifEncoder::Frame> frames);

 private:
  std::vector<GifEncoder::Frame> frames_;  // a ring once full; first_ is the oldest
  std::size_t first_ = 0;
  int height_ = 0;
  bool lent_ = false;
  bool dropped_ = false;  // since the frames were lent
  float next_ = 0;
  Engine::Image target_;
};

}  // namespace Kestrum2D
