/*
 * Encodes a clip on a worker thread that starts in the constructor and publishes its result
 * through done_. Failures become text, since an exception leaving the thread would end the
 * program. The slot functions choose which of the numbered files to overwrite.
 */
#include "media/ReplaySave.h"

#include <exception>
#include <limits>

#include "engine/storage/Files.h"

namespace Kestrum2D {

using Engine::Files;

// thread_ is declared last, so the members the lambda uses are constructed before the thread
// starts.
ReplaySave::ReplaySave(std::vector<GifEncoder::Frame> frames, int width, int height)
    : frames_(std::move(frames)), width_(width), height_(height), thread_([this] {
        try {
          bytes_ = GifEncoder::Encode(frames_, width_, height_, DelayCentiseconds);
        } catch (const std::exception& e) {
          bytes_.clear();
          failure_ = e.what();
        } catch (...) {
          bytes_.clear();
          failure_ = "unknown error";
        }
        // Stored last: the release pairs with the acquire in Done, making bytes_ and failure_
        // visible to the polling thread.
        done_.store(true, std::memory_order_release);
      }) {}

ReplaySave::~ReplaySave() {
  if (thread_.joinable()) thread_.join();
}

std::vector<GifEncoder::Frame> ReplaySave::TakeFrames() {
  if (thread_.joinable()) thread_.join();
  return std::move(frames_);
}

std::string ReplaySave::SlotPath(const std::string& folder, int slot) {
  return (Files::Path(folder) / ("replay-" + std::to_string(slot) + ".gif")).string();
}

int ReplaySave::OldestSlot(const std::string& folder) {
  int best = 0;
  double bestAt = std::numeric_limits<double>::infinity();
  for (int slot = 0; slot < Slots; ++slot) {
    // A missing or unreadable file keeps minus infinity and so wins; with slots 2 and 3 missing,
    // the strict comparison below keeps 2.
    double at = -std::numeric_limits<double>::infinity();
    try {
      const Files::Path file(SlotPath(folder, slot));
      if (Files::Exists(file)) at = Files::LastWriteTimeUtc(file);
    } catch (const std::exception&) {
    }
    if (at < bestAt) {
      best = slot;
      bestAt = at;
    }
  }
  return best;
}

}  // namespace Kestrum2D
