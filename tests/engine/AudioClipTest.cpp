/*
 * Builds WAV files byte by byte in memory and checks what AudioClip makes of them: decoded
 * samples, the error text for rejected input, and loading by resource path. Wav() assembles a
 * whole file from Put16 and Put32, which append little-endian fields, so a WAV test states just
 * the format values and raw sample bytes. The resource test writes such a file under a temporary
 * folder and points the shared resource root at it, then puts the old root back before removing
 * the folder.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Engine::AudioClip;

namespace {

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// A WAV file with the given format and raw sample bytes; an extra chunk comes before the data.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data) {
  // The RIFF size in bytes 4 to 7 stays zero, yet clips are expected from these files, so reading
  // must not depend on that field.
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  Put32(b, 16);
  Put16(b, format);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * bits / 8);
  // The division truncates: 4-bit mono gives a block size of 0, which the unsupported format case
  // hands to the reader.
  Put16(b, static_cast<uint16_t>(channels * bits / 8));
  Put16(b, bits);
  b.insert(b.end(), {'L', 'I', 'S', 'T'});
  // The size leaves out the pad byte, as RIFF chunks start on even offsets. A reader that skipped
  // 3 bytes instead of 4 would look for the data tag one byte early and miss it.
  Put32(b, 3);
  b.insert(b.end(), {1, 2, 3, 0});  // odd size, padded
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

}  // namespace

TEST(AudioClip, FromFloatArrays) {
  // One channel and 22050 Hz are the defaults, so 4410 frames last 4410 / 22050 = 0.2 seconds.
  auto clip = AudioClip::Create("fizz", std::vector<float>(4410, 0.25f));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "fizz");
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Frequency(), 22050);
  EXPECT_EQ(clip->Frames(), 4410);
  EXPECT_DOUBLE_EQ(clip->Length(), 0.2);
  // Three samples do not fill whole stereo frames, so no clip is made; zero channels or a zero
  // rate are refused too.
  EXPECT_FALSE(AudioClip::Create("x", {0.f, 0.f, 0.f}, 2));
  EXPECT_FALSE(AudioClip::Create("x", {0.f}, 0));
  EXPECT_FALSE(AudioClip::Create("x", {0.f}, 1, 0));
}

TEST(AudioClip, ReadsWavSampleFormats) {
  // 16-bit mono: 0, 16384, -32768.
  auto pcm16 = AudioClip::FromWav("a", Wav(1, 1, 22050, 16, {0, 0, 0x00, 0x40, 0x00, 0x80}));
  ASSERT_TRUE(pcm16);
  EXPECT_EQ(pcm16->Frames(), 3);
  EXPECT_FLOAT_EQ(pcm16->Sample(1, 0), 0.5f);
  EXPECT_FLOAT_EQ(pcm16->Sample(2, 0), -1.0f);

  // 8-bit stereo at 44100: frames (128, 192), (0, 255).
  auto pcm8 = AudioClip::FromWav("b", Wav(1, 2, 44100, 8, {128, 192, 0, 255}));
  ASSERT_TRUE(pcm8);
  EXPECT_EQ(pcm8->Channels(), 2);
  EXPECT_EQ(pcm8->Frequency(), 44100);
  EXPECT_EQ(pcm8->Frames(), 2);
  // 8-bit WAV samples are unsigned around 128: (192 - 128) / 128 = 0.5 and (0 - 128) / 128 = -1.
  EXPECT_FLOAT_EQ(pcm8->Sample(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(pcm8->Sample(1, 0), -1.0f);

  // 24-bit: -4194304 is -0.5.
  auto pcm24 = AudioClip::FromWav("c", Wav(1, 1, 22050, 24, {0x00, 0x00, 0xC0}));
  ASSERT_TRUE(pcm24);
  // The bytes are 0xC00000 with the lowest first. Without sign extension from bit 23 this would
  // read as 1.5 instead of -0.5.
  EXPECT_FLOAT_EQ(pcm24->Sample(0, 0), -0.5f);

  // 32-bit float.
  float f = 0.375f;
  std::vector<uint8_t> fb(4);
  std::memcpy(fb.data(), &f, 4);
  auto ieee = AudioClip::FromWav("d", Wav(3, 1, 22050, 32, fb));
  ASSERT_TRUE(ieee);
  EXPECT_FLOAT_EQ(ieee->Sample(0, 0), 0.375f);

  // A data chunk cut short keeps its whole frames.
  auto cut = Wav(1, 1, 22050, 16, {1, 0, 2, 0, 3, 0});
  // The header still claims 6 data bytes but 3 remain: one whole 16-bit frame and a stray byte
  // that must be dropped.
  cut.resize(cut.size() - 3);
  auto partial = AudioClip::FromWav("e", cut);
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->Frames(), 1);
}

TEST(AudioClip, RejectsWhatIsNotAWav) {
  struct Case { std::vector<uint8_t> bytes; const char* why; } cases[] = {
      {{}, "Not a RIFF/WAVE file"},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "Not a RIFF/WAVE file"},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "No format chunk"},
      {Wav(2, 1, 22050, 4, {0, 0}), "Unsupported sample format"},
      {Wav(1, 0, 22050, 16, {0, 0}), "Bad channel count or sample rate"},
      {Wav(1, 1, 0, 16, {0, 0}), "Bad channel count or sample rate"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a message left by the one before cannot satisfy the
    // comparison.
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav("x", c.bytes, &error));
    EXPECT_EQ(error, c.why);
  }
  auto noData = Wav(1, 1, 22050, 16, {});
  noData.resize(noData.size() - 8);  // drop the data chunk header
  std::string error;
  EXPECT_FALSE(AudioClip::FromWav("x", noData, &error));
  EXPECT_EQ(error, "No data chunk");
}

TEST(AudioClip, LoadsResourcesByPathAndMissingIsNone) {
  // The process id keeps test runs that overlap in time out of each other's folder.
  const auto root = std::filesystem::temp_directory_path() / ("quillory-audio-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Audio" / "Toybox");
  {
    const auto bytes = Wav(1, 1, 22050, 16, {0x00, 0x40});
    std::ofstream(root / "Audio" / "Toybox" / "ui_tap.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const auto before = AudioClip::ResourceRoot();
  AudioClip::SetResourceRoot(root);
  // The path carries no extension, and the clip takes its name from the last path component.
  auto tap = AudioClip::LoadResource("Audio/Toybox/ui_tap");
  ASSERT_TRUE(tap);
  EXPECT_EQ(tap->Name(), "ui_tap");
  EXPECT_FLOAT_EQ(tap->Sample(0, 0), 0.5f);
  EXPECT_FALSE(AudioClip::LoadResource("Audio/Toybox/snap"));
  EXPECT_FALSE(AudioClip::LoadResource("Audio/Toybox"));  // a folder is not a clip
  AudioClip::SetResourceRoot(before);
  std::filesystem::remove_all(root);
}
