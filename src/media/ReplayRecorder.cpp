/*
 * Collects frames in a ring: Due sets the pace, Target gives the picture to draw into and Keep
 * copies its pixels in. A save gets the frames through Copy, or through Lend and Return. The flags
 * lent_ and dropped_ decide whether lent frames may come back.
 */
#include "media/ReplayRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Numbers.h"

namespace Kestrum2D {

// Half of a 200 x 101 grid each way gives 0.5 * 200 * 101 / 100 = 101, cut to the even 100.
int ReplayRecorder::FrameHeight(float u, float v, int W, int H) {
  const float h = Engine::RoundHalfEven(v * static_cast<float>(Width) * static_cast<float>(H) /
                                        std::max(1.0f, u * static_cast<float>(W)));
  const int even = 2 * (static_cast<int>(h) / 2);
  return std::clamp(even, 60, 260);
}

bool ReplayRecorder::Due(float now) {
  if (now < next_) return false;
  next_ = now + Interval;
  return true;
}

Engine::Image& ReplayRecorder::Target(int height) {
  if (height != height_) {
    Clear();
    height_ = height;
  }
  if (target_.height != height || target_.width != Width) target_ = Engine::Image(Width, height);
  return target_;
}

void ReplayRecorder::Keep() {
  // A new frame while the old ones are lent starts another clip, so Return must then discard the
  // lent ones.
  dropped_ = dropped_ || lent_;
  if (frames_.size() < static_cast<std::size_t>(MaxFrames)) {
    frames_.push_back(target_.pixels);
    return;
  }
  frames_[first_] = target_.pixels;  // same size: the copy reuses the oldest frame's storage
  first_ = (first_ + 1) % frames_.size();
}

void ReplayRecorder::Clear() {
  frames_.clear();
  first_ = 0;
  dropped_ = dropped_ || lent_;
}

std::vector<GifEncoder::Frame> ReplayRecorder::Copy() const {
  std::vector<GifEncoder::Frame> copy;
  copy.reserve(frames_.size());
  for (std::size_t i = 0; i < frames_.size(); ++i) copy.push_back(frames_[(first_ + i) % frames_.size()]);
  return copy;
}

std::vector<GifEncoder::Frame> ReplayRecorder::Lend() {
  // Puts the oldest frame at the front, which is what first_ = 0 means if Return moves the list
  // back.
  std::rotate(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(first_), frames_.end());
  std::vector<GifEncoder::Frame> lent = std::move(frames_);
  frames_.clear();
  first_ = 0;
  lent_ = true;
  dropped_ = false;
  return lent;
}

void ReplayRecorder::Return(std::vector<GifEncoder::Frame> frames) {
  if (lent_ && !dropped_ && frames_.empty()) frames_ = std::move(frames);
  lent_ = false;
  dropped_ = false;
}

}  // namespace Kestrum2D
