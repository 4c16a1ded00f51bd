// Replay clips in the garden at 1920 x 1080: the recorder's cost for one frame (drawing the view
// 200 pixels wide and keeping it), the copy a save makes on the main thread, and encoding the 48
// frames of a full clip into a GIF (done on the save's own thread).
#include <benchmark/benchmark.h>

#include <vector>

#include "HeadlessGame.h"
#include "media/GifEncoder.h"

namespace {

// A full clip of the garden as the recorder keeps it, one frame every 8th of a second.
std::vector<Kestrum2D::GifEncoder::Frame> GardenClip(HeadlessGame& game) {
  Kestrum2D::ReplayClips& clips = game.lumbra->Replays();
  clips.clipFrames.Clear();
  while (clips.clipFrames.Count() < Kestrum2D::ReplayRecorder::MaxFrames) {
    for (int i = 0; i < 7; ++i) game.app->RunFrame();
    clips.CaptureClipFrame();
  }
  return clips.clipFrames.Copy();
}

void ReplayCaptureFrame(benchmark::State& state) {
  HeadlessGame game(Scene::Garden);
  Kestrum2D::ReplayClips& clips = game.lumbra->Replays();
  for (auto _ : state) clips.CaptureClipFrame();
  state.counters["frame_h"] = clips.clipFrames.Height();
  // Spread over the 60 frames of a second, of which 8 record.
  state.counters["per_60hz_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 60.0 / 8.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ReplaySaveCopy(benchmark::State& state) {
  HeadlessGame game(Scene::Garden);
  GardenClip(game);
  for (auto _ : state) benchmark::DoNotOptimize(game.lumbra->Replays().clipFrames.Copy());
}

void ReplayEncode48(benchmark::State& state) {
  HeadlessGame game(Scene::Garden);
  const std::vector<Kestrum2D::GifEncoder::Frame> clip = GardenClip(game);
  const int h = game.lumbra->Replays().clipFrames.Height();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = Kestrum2D::GifEncoder::Encode(clip, Kestrum2D::ReplayRecorder::Width, h, 12).size();
  state.counters["frame_h"] = h;
  state.counters["gif_kb"] = static_cast<double>(bytes) / 1024.0;
}

}  // namespace

BENCHMARK(ReplayCaptureFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReplaySaveCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReplayEncode48)->Unit(benchmark::kMillisecond)->Iterations(5);
