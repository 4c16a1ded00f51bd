#pragma once
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Image.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/GraphicsObject.h"

namespace Engine {

enum class FilterMode { Point, Bilinear, Trilinear };
// Only clamp-to-edge exists; the enum keeps call sites explicit.
enum class WrapMode { Clamp };
// RGB24 keeps four bytes a pixel but forces alpha to 255 on every write.
enum class TextureFormat { RGBA32, RGB24 };

// A 2D texture in software: RGBA8 pixels on the CPU (an Engine::Image, row 0 at the bottom).
// The CPU buffer is what gets sampled; Apply() stands for the upload: it counts uploads and
// rebuilds the mip chain. Out-of-range pixel coordinates clamp to the edge (clamp wrap).
class Texture2D : public GraphicsObject {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false);
  explicit Texture2D(Image image, bool mipmaps = false);
  ~Texture2D() override;
  Texture2D(const Texture2D&) = default;
  Texture2D& operator=(const Texture2D&) = default;
  Texture2D(Texture2D&&) = default;
  Texture2D& operator=(Texture2D&&) = default;

  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  TextureFormat Format() const { return format_; }
  bool HasMipmaps() const { return mipmaps_; }
  int MipCount() const { return static_cast<int>(mips_.size()) + 1; }

  FilterMode Filter() const { return filter_; }
  void SetFilter(FilterMode f) {
    Changing();
    filter_ = f;
  }
  WrapMode Wrap() const { return WrapMode::Clamp; }
  void SetWrap(WrapMode) {}

  // Pixel access; coordinates outside the texture clamp to the nearest edge pixel.
  Rgba8 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba8 c);  // ignored outside the texture
  std::vector<Rgba8> GetPixels() const { return image_.pixels; }
  // The whole picture; throws std::invalid_argument when the count is not width * height.
  void SetPixels(std::span<const Rgba8> pixels);
  // A block of w x h pixels at (x, y), row by row; throws when it does not fit.
  void SetPixels(int x, int y, int w, int h, std::span<const Rgba8> pixels);
  // Rows firstRow .. firstRow + rowCount - 1 from pixels (rowCount * width entries).
  void SetRows(int firstRow, int rowCount, std::span<const Rgba8> pixels);
  void Fill(Rgba8 c);

  // Direct access to the CPU buffer (zero copy). Writers call Apply() when done.
  Image& GetImage() {
    Changing();
    return image_;
  }
  const Image& GetImage() const { return image_; }
  std::span<Rgba8> Pixels() {
    Changing();
    return image_.pixels;
  }
  std::span<const Rgba8> Pixels() const { return image_.pixels; }
  Rgba8* Row(int y) {
    Changing();
    return image_.pixels.data() + static_cast<size_t>(y) * image_.width;
  }
  const Rgba8* Row(int y) const { return image_.pixels.data() + static_cast<size_t>(y) * image_.width; }

  // Sampling by uv (0..1 over the texture, origin bottom left) with the texture's filter.
  // Bilinear puts texel centres at (i + 0.5) / width. Trilinear blends the two mip levels at lod.
  Color Sample(float u, float v) const;
  Color SampleLevel(float u, float v, float lod) const;
  Color SamplePoint(float u, float v) const;
  Color SampleBilinear(float u, float v) const;
  Rgba8 SampleRgba8(float u, float v) const { return Sample(u, v).ToRgba8(); }
  // Sample(u, v) for many u at one v, as Sample gives them: the row half of the bilinear filter
  // is worked out once. Valid while the texture's pixels stay where they are.
  class RowSampler {
   public:
    RowSampler(const Texture2D& texture, float v);
    // True when every u gives the same colour (a one-pixel-wide bilinear texture).
    bool Uniform() const { return bilinear_ && width_ == 1; }
    Color At(float u) const {
      if (!bilinear_) {
        if (!row0_) return {};
        // Point: the texel under u, as SamplePoint finds it.
        const float fx = std::floor(u * static_cast<float>(width_));
        const int x = fx != fx ? 0 : static_cast<int>(fx < 0.0f ? 0.0f : (fx > maxX_ ? maxX_ : fx));
        return Color::FromRgba8(row0_[x]);
      }
      float x = u * static_cast<float>(width_) - 0.5f;
      if (x != x) x = 0;
      x = x < -1.0f ? -1.0f : (x > static_cast<float>(width_) ? static_cast<float>(width_) : x);
      const float x0f = std::floor(x);
      const float fx = x - x0f;
      const int x0 = static_cast<int>(x0f);
      const int a = x0 < 0 ? 0 : (x0 > width_ - 1 ? width_ - 1 : x0);
      const int b = x0 + 1 < 0 ? 0 : (x0 + 1 > width_ - 1 ? width_ - 1 : x0 + 1);
      return Color::Lerp(Color::Lerp(Color::FromRgba8(row0_[a]), Color::FromRgba8(row0_[b]), fx),
                         Color::Lerp(Color::FromRgba8(row1_[a]), Color::FromRgba8(row1_[b]), fx), fy_);
    }

   private:
    bool bilinear_ = false;
    int width_ = 0;
    float maxX_ = 0;
    float fy_ = 0;
    const Rgba8* row0_ = nullptr;
    const Rgba8* row1_ = nullptr;
  };
  // A mip level's picture (level 0 is the texture itself); the chain is rebuilt by Apply().
  const Image& MipLevel(int level) const;

  // The upload: counts it and, when the texture has mipmaps and updateMipmaps, rebuilds them.
  void Apply(bool updateMipmaps = true);
  // The upload of rows firstRow..lastRow only: counts it and refreshes the mip rows they feed.
  // With a runner, which calls body(0) .. body(count - 1) in any order and returns when all are
  // done, the rows of the larger levels are refreshed through it.
  using RowRunner = std::function<void(int count, const std::function<void(int)>& body)>;
  void ApplyRows(int firstRow, int lastRow, const RowRunner& runner = nullptr);
  // The same, for a writer that refreshed levels 1..keptLevels itself (with MipBox, as it wrote
  // the pixels): only the levels below those are refreshed here.
  void ApplyRows(int firstRow, int lastRow, const RowRunner& runner, int keptLevels);
  // A mip level's buffer for such a writer (level >= 1; null without that level).
  Image* MipPixels(int level);
  // Refreshes texels [x0, x1) x [y0, y1) of a mip level from the level above it, as Apply does.
  static void MipBox(const Image& above, Image& level, int x0, int x1, int y0, int y1);
  int UpdateCount() const { return updateCount_; }
  // Changes whenever the texture may have changed (any non-const access, an upload, a copy into
  // it) and is never the same for two textures: an equal stamp means the same pixels, filter and
  // mips. Any thread.
  uint64_t Stamp() const { return stamp_.Read(); }

  // The pixels as a PNG file (RGB24 textures come out opaque); throws PngError when empty.
  std::vector<uint8_t> EncodeToPng() const;
  // Replaces size and pixels with a decoded PNG and switches to point filtering; false (and the
  // texture unchanged) when the data is not a valid PNG.
  bool LoadPng(const std::vector<uint8_t>& bytes);

  // New size; pixels become transparent black. Returns false on a non-positive size.
  bool Reinitialize(int width, int height);

  // Frees the pixels; the texture then reads as 0 x 0 and IsAlive() is false.
  void Destroy() override;
  bool IsAlive() const override { return alive_; }

  // Someone who still has to read the pixels later (a recorded draw). It is told once, on the
  // texture's thread, before they change, move or go (every non-const access counts), and is
  // then no longer watching.
  class Watcher {
   public:
    virtual void BeforeTextureChange() = 0;

   protected:
    ~Watcher() = default;
  };
  // False when another watcher holds the texture (one at a time); true when w does now.
  bool Watch(Watcher* w) const;
  void Unwatch(const Watcher* w) const {
    if (watch_.w == w) watch_.w = nullptr;
  }

 protected:
  Rgba8 Stored(Rgba8 c) const {
    if (format_ == TextureFormat::RGB24) c.a = 255;
    return c;
  }
  void Changing() {
    watch_.Tell();
    stamp_.Change();
  }
  // Not copied with the texture; an assignment tells the watcher before the pixels change.
  struct WatchSlot {
    Watcher* w = nullptr;
    WatchSlot() = default;
    WatchSlot(const WatchSlot&) noexcept {}
    WatchSlot& operator=(const WatchSlot&) {
      Tell();
      return *this;
    }
    void Tell() {
      if (w == nullptr) return;
      Watcher* told = w;
      w = nullptr;
      told->BeforeTextureChange();
    }
  };
  mutable WatchSlot watch_;
  // A new value on the first change after someone read it (changes nobody asked about in
  // between need none); copies start with their own.
  struct StampSlot {
    mutable std::atomic<uint64_t> value{Next()};
    mutable std::atomic<bool> read{false};
    StampSlot() = default;
    StampSlot(const StampSlot&) noexcept {}
    StampSlot& operator=(const StampSlot&) {
      Renew();
      return *this;
    }
    uint64_t Read() const {
      read.store(true, std::memory_order_relaxed);
      return value.load(std::memory_order_relaxed);
    }
    void Change() {
      if (read.load(std::memory_order_relaxed)) Renew();
    }
    void Renew() {
      read.store(false, std::memory_order_relaxed);
      value.store(Next(), std::memory_order_relaxed);
    }
    static uint64_t Next() {
      static std::atomic<uint64_t> last{0};
      return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
  };
  StampSlot stamp_;
  Image image_;

 private:
  static Color BilinearOn(const Image& img, float u, float v);
  void BuildMips();
  // Refreshes the mip rows fed by rows rowLo..rowHi, keeping the level buffers.
  void BuildMipRows(int rowLo, int rowHi, const RowRunner& runner = nullptr, int keptLevels = 0);

  TextureFormat format_ = TextureFormat::RGBA32;
  FilterMode filter_ = FilterMode::Bilinear;
  bool mipmaps_ = false;
  bool alive_ = true;
  int updateCount_ = 0;
  std::vector<Image> mips_;  // levels 1..n-1
};

}  // namespace Engine
