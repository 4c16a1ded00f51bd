#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "media/GifEncoder.h"

namespace Kestrum2D {

// One replay being encoded on its own thread over frames it holds meanwhile. The main thread
// polls Done once a frame and reads the result (and takes the frames back) only after that.
class ReplaySave {
 public:
  static constexpr int DelayCentiseconds = 12;
  static constexpr int Slots = 6;

  ReplaySave(std::vector<GifEncoder::Frame> frames, int width, int height);
  ~ReplaySave();
  ReplaySave(const ReplaySave&) = delete;
  ReplaySave& operator=(const ReplaySave&) = delete;

  bool Done() const { return done_.load(std::memory_order_acquire); }
  // After Done: the file's bytes, empty on a failure, which `failure` then names.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  const std::string& Failure() const { return failure_; }
  // After Done: the frames, given back.
  std::vector<GifEncoder::Frame> TakeFrames();

  // "replay-N.gif" in the folder.
  static std::string SlotPath(const std::string& folder, int slot);
  // The slot to write: the file written longest ago, a missing one first, the lower number on
  // equal times.
  static int OldestSlot(const std::string& folder);

 private:
  std::vector<GifEncoder::Frame> frames_;  // read by the thread until it is done
  const int width_, height_;
  std::vector<std::uint8_t> bytes_;
  std::string failure_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace Kestrum2D
