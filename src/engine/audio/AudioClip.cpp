/*
 * Turns WAV data into clips of interleaved float samples. Files and resource paths both end in the
 * in-memory parser, which walks the chunks, checks the format, converts each sample and hands the
 * result to the checked factory. Failures come back as null with an optional reason. The resource
 * root is shared by the whole process and guarded by a mutex.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

namespace Engine {

namespace {

// Builds the number from little-endian bytes, whatever the machine's own order or the pointer's
// alignment: 44 AC 00 00 gives 44100. The top byte is made unsigned before the shift, so it cannot
// run into the sign bit of an int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::shared_ptr<AudioClip> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return nullptr;
}

struct RootState {
  std::mutex mutex;
  std::filesystem::path root = "resources";
};

RootState& Root() {
  // Made on first use, so code that runs during static initialisation can already reach it.
  static RootState state;
  return state;
}

}  // namespace

// Divides by the channel count unchecked, so callers should go through Create. frames_ is declared
// after samples_ and therefore reads the vector once it has been moved in.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int>(samples_.size() / static_cast<size_t>(channels))) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
  // The channel test comes first because the later ones divide by it. The frame count has to fit
  // the int that stores it.
  if (channels < 1 || frequency <= 0 || samples.size() % static_cast<size_t>(channels) != 0 ||
      samples.size() / static_cast<size_t>(channels) > static_cast<size_t>(INT32_MAX))
    return nullptr;
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Fail(error, "Not a RIFF/WAVE file");
  int format = -1, channels = 0, rate = 0, bits = 0, blockAlign = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // Chunks may come in any order and unknown ones are skipped. Each step needs the 8 header bytes,
  // and sizes are compared with what is left in the buffer before a body is read.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const size_t size = U32(chunk + 4);
    const size_t body = pos + 8;
    const size_t available = bytes.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || available < 16) return Fail(error, "Truncated format chunk");
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = static_cast<int>(U32(chunk + 12));
      blockAlign = U16(chunk + 20);
      bits = U16(chunk + 22);
      if (format == 0xFFFE) {  // extensible: the sub-format's first two bytes hold the real code
        if (size < 40 || available < 40) return Fail(error, "Truncated format chunk");
        format = U16(chunk + 8 + 24);
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = std::min(size, available);  // a truncated file keeps what it has
    }
    // A chunk that claims more than is left must be the last. Its data has already been kept
    // above.
    if (size > available) break;
    // A 5-byte chunk at 12 has its body at 20, so the next one starts at 26.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (format < 0) return Fail(error, "No format chunk");
  if (!data) return Fail(error, "No data chunk");
  if (channels < 1 || rate <= 0) return Fail(error, "Bad channel count or sample rate");
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool ieee = format == 3 && (bits == 32 || bits == 64);
  if (!pcm && !ieee) return Fail(error, "Unsupported sample format");
  const int bytesPerSample = bits / 8;
  // Also makes sure the division below is not by zero. For 16-bit stereo the block must be 4
  // bytes.
  if (blockAlign != bytesPerSample * channels) return Fail(error, "Bad block alignment");

  // A partial frame at the end is dropped: 10 bytes in blocks of 4 give 2 frames.
  const size_t frames = dataSize / static_cast<size_t>(blockAlign);
  std::vector<float> samples(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < samples.size(); ++i) {
    const uint8_t* p = data + i * static_cast<size_t>(bytesPerSample);
    float s = 0;
    if (ieee && bits == 32) {
      uint32_t u = U32(p);
      std::memcpy(&s, &u, 4);
    } else if (ieee) {
      uint64_t u = U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32);
      double d;
      std::memcpy(&d, &u, 8);
      s = static_cast<float>(d);
    } else if (bits == 8) {
      // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 about 0.992.
      s = (static_cast<int>(p[0]) - 128) / 128.0f;
    } else if (bits == 16) {
      s = static_cast<int16_t>(U16(p)) / 32768.0f;
    } else if (bits == 24) {
      // The three bytes go to the top of the word, and shifting back down copies the sign: 00 00
      // 80 becomes -8388608, which scales to -1.
      int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
      s = static_cast<float>(v) / 8388608.0f;
    } else {
      s = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
    // NaN is the one value unequal to itself. Left in, it would spread to every sound mixed with
    // it.
    if (!(s == s)) s = 0;  // NaN in float data
    samples[i] = s;
  }
  auto clip = Create(std::move(name), std::move(samples), channels, rate);
  if (!clip) return Fail(error, "Too many samples");
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFile(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "Cannot open file");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromWav(path.stem().string(), bytes, error);
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view resourcePath) {
  std::filesystem::path path = ResourceRoot() / std::filesystem::path(resourcePath);
  // A name with a dot in its last part already counts as having an extension and gets none added.
  if (!path.has_extension()) path += ".wav";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
  return LoadWavFile(path);  // named after the file, without its extension
}

void AudioClip::SetResourceRoot(std::filesystem::path root) {
  std::lock_guard lock(Root().mutex);
  Root().root = std::move(root);
}

std::filesystem::path AudioClip::ResourceRoot() {
  // The path is copied under the lock, so the caller's copy is unaffected by a later
  // SetResourceRoot.
  std::lock_guard lock(Root().mutex);
  return Root().root;
}

}  // namespace Engine
