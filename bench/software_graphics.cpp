#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"

using namespace Engine;

namespace {

Texture2D Noise(int w, int h) {
  Texture2D t(w, h);
  uint32_t s = 1;
  for (auto& p : t.Pixels()) {
    s = s * 1664525u + 1013904223u;
    p = {static_cast<uint8_t>(s >> 24), static_cast<uint8_t>(s >> 16), static_cast<uint8_t>(s >> 8), 255};
  }
  return t;
}

// A 320 x 300 grid texture stretched to its 640 x 600 image, the world picture's shape.
void BlitStretch(benchmark::State& state) {
  Texture2D src = Noise(320, 300);
  src.SetFilter(state.range(0) ? FilterMode::Bilinear : FilterMode::Point);
  RenderTarget dst(640, 600);
  for (auto _ : state) {
    Graphics::Blit(src, dst);
    benchmark::DoNotOptimize(dst.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * 640 * 600);
}
BENCHMARK(BlitStretch)->Arg(0)->Arg(1);

// The same through a per-pixel shader kernel that samples its main texture.
void BlitPerPixelShader(benchmark::State& state) {
  Shader::Register("Bench/Copy", 1, Shader::PerPixel([](const ShaderContext& c, float u, float v, int, int) {
    return c.mainTexture->Sample(u, v);
  }));
  Material m(Shader::Find("Bench/Copy"));
  Texture2D src = Noise(320, 300);
  src.SetFilter(FilterMode::Point);
  RenderTarget dst(640, 600);
  for (auto _ : state) {
    Graphics::Blit(&src, dst, m, 0);
    benchmark::DoNotOptimize(dst.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * 640 * 600);
}
BENCHMARK(BlitPerPixelShader);

// 17 voices (the app's count) each with a looping clip and a one-shot, one device buffer.
void MixSeventeenVoices(benchmark::State& state) {
  AudioMixer mixer(48000);
  auto clip = AudioClip::Create("tone", std::vector<float>(22050, 0.1f));
  for (int i = 0; i < 17; ++i) {
    AudioVoice* v = mixer.CreateVoice();
    v->SetClip(clip);
    v->SetLoop(true);
    v->SetPitch(0.5f + 0.1f * static_cast<float>(i));
    v->Play();
  }
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(MixSeventeenVoices);

}  // namespace
