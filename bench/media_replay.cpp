// Replay clips in the garden on a landscape screen (1920 x 1080, argument 0) and a phone-shaped
// one (1080 x 1920, argument 1, taller frames): the recorder's cost for one frame (drawing the
// view 200 pixels wide and keeping it), what a save costs the main thread (lending the frames), and encoding
// the 48 frames of a full clip into a GIF (done on the save's own thread).
#include <benchmark/benchmark.h>

#include <vector>

#include "HeadlessGame.h"
#include "media/GifEncoder.h"

namespace {

HeadlessGame Garden(const benchmark::State& state) {
  return state.range(0) == 0 ? HeadlessGame(Scene::Garden, 1920, 1080) : HeadlessGame(Scene::Garden, 1080, 1920);
}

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
  HeadlessGame game = Garden(state);
  Kestrum2D::ReplayClips& clips = game.lumbra->Replays();
  for (auto _ : state) clips.CaptureClipFrame();
  state.counters["frame_h"] = clips.clipFrames.Height();
  // Spread over the 60 frames of a second, of which 8 record.
  state.counters["per_60hz_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 60.0 / 8.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// What a save costs the main thread besides its thread: lending the frames and taking them back.
void ReplaySaveLend(benchmark::State& state) {
  HeadlessGame game = Garden(state);
  GardenClip(game);
  Kestrum2D::ReplayRecorder& frames = game.lumbra->Replays().clipFrames;
  for (auto _ : state) frames.Return(frames.Lend());
}

void ReplayEncode48(benchmark::State& state) {
  HeadlessGame game = Garden(state);
  const std::vector<Kestrum2D::GifEncoder::Frame> clip = GardenClip(game);
  const int h = game.lumbra->Replays().clipFrames.Height();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = Kestrum2D::GifEncoder::Encode(clip, Kestrum2D::ReplayRecorder::Width, h, 12).size();
  state.counters["frame_h"] = h;
  state.counters["gif_kb"] = static_cast<double>(bytes) / 1024.0;
}

}  // namespace

BENCHMARK(ReplayCaptureFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReplaySaveLend)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReplayEncode48)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
