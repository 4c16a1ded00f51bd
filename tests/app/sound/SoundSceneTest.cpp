// A scripted scene heard headless: water poured on lava, a blast and a firework, mixed from the
// game's voices into "sound-scene.wav" in the working folder (16-bit stereo), with a screenshot
// of the blast's flash as "sound-scene-flash.png" and one just before it as "sound-scene-calm.png".
#include <cmath>
#include <cstdint>
#include <fstream>

#include "app/AppFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/graphics/Graphics.h"
#include "engine/gui/GuiDriver.h"
#include "engine/storage/Files.h"
#include "engine/storage/Png.h"

namespace Kestrum2D {
namespace {

void WriteWav(const std::filesystem::path& file, const std::vector<float>& stereo, int rate) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(stereo.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(2);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float v : stereo) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
}

struct SoundSceneTest : AppTest {};

TEST_F(SoundSceneTest, WaterOnLavaABlastAndAFireworkAreHeardWithSilenceBetween) {
  attach = [](Engine::App& a) {
    Engine::Graphics::AttachTo(a);
    Engine::GuiDriver::AttachTo(a);
  };
  options.width = 480;
  options.height = 270;
  Start();
  lumbra->StartBlankSandbox();
  lumbra->Session().paused = false;
  lumbra->Feel().audio->musicEnabled = false;  // only the world's sounds
  Engine::AudioMixer& mixer = Engine::AudioMixer::Main();
  const int rate = mixer.OutputRate(), perFrame = rate / 60;
  std::vector<float> wav;
  std::vector<float> buffer(2 * static_cast<size_t>(perFrame));
  SandWorld& w = *lumbra->Session().world;
  const int cx = static_cast<int>(lumbra->Stage().worldView.center.x);
  w.Rect(0, 0, w.Width(), 3, Element::Stone);

  // Peak and RMS of the left channel between two times.
  auto level = [&](float from, float to) {
    const size_t a = static_cast<size_t>(from * rate), b = std::min(wav.size() / 2, static_cast<size_t>(to * rate));
    double peak = 0, sum = 0;
    for (size_t i = a; i < b; ++i) {
      peak = std::max(peak, static_cast<double>(std::fabs(wav[2 * i])));
      sum += static_cast<double>(wav[2 * i]) * wav[2 * i];
    }
    return std::pair{peak, std::sqrt(sum / std::max<size_t>(1, b - a))};
  };
  const std::filesystem::path flash = std::filesystem::current_path() / "sound-scene-flash.png";
  const std::filesystem::path calm = std::filesystem::current_path() / "sound-scene-calm.png";
  for (int frame = 0; frame < 7 * 60; ++frame) {
    if (frame == 45) {  // 0.75 s: a little water poured onto a lava pool
      w.Paint(cx, 4, 5, Element::Lava);
      w.Paint(cx, 14, 3, Element::Water);
    }
    if (frame == 3 * 60) w.Explode(cx + 40, 120, 10, false);  // 3 s: a blast in the air
    if (frame == 3 * 60 - 2) app->CaptureScreenshot(calm);
    if (frame == 3 * 60 + 2) app->CaptureScreenshot(flash);
    if (frame == 270) {  // 4.5 s: a firework rocket under a wooden beam, which it sets alight
      w.Rect(cx - 80, 40, 40, 3, Element::Wood);
      w.LaunchFirework(cx - 60, 4);
    }
    app->RunFrame();
    mixer.Mix(buffer.data(), perFrame);
    wav.insert(wav.end(), buffer.begin(), buffer.end());
  }
  WriteWav(std::filesystem::current_path() / "sound-scene.wav", wav, rate);

  const auto [peak, rms] = level(0, 7);
  EXPECT_LT(peak, 0.99) << "no clipping";
  EXPECT_EQ(level(0, 0.74f).first, 0) << "silence before anything happens";
  EXPECT_GT(level(0.75f, 1.75f).first, 0.01) << "the cooling splash";
  EXPECT_EQ(level(2.2f, 2.98f).first, 0) << "silence once the water has cooled the lava";
  EXPECT_GT(level(3, 3.7f).first, 0.05) << "the blast";
  EXPECT_GT(level(3, 3.7f).second, level(0.75f, 1.75f).second) << "a blast is louder than a splash";
  EXPECT_EQ(level(3.8f, 4.75f).first, 0) << "silence after the blast; a rocket in flight is silent";
  EXPECT_GT(level(4.75f, 7).first, 0.01) << "the beam the rocket sets alight crackles";
  std::cout << "levels: all " << peak << "/" << rms << ", splash " << level(0.75f, 1.75f).first << ", blast "
            << level(3, 3.7f).first << ", firework " << level(4.75f, 7).first << "\n";
  // The flash warms the world field; the shake moves the picture.
  const Engine::Image a = Engine::Png::Decode(Engine::Files::ReadAllBytes(calm));
  const Engine::Image b = Engine::Png::Decode(Engine::Files::ReadAllBytes(flash));
  // A corner of the world field, clear of the blast's own glow.
  const Engine::Rgba8 sky0 = a.At(20, a.height - 20), sky1 = b.At(20, b.height - 20);
  EXPECT_GT(sky1.r - sky1.b, sky0.r - sky0.b + 20);
}

}  // namespace
}  // namespace Kestrum2D
