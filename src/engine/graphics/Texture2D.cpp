/*
 * Holds a picture in CPU memory, samples it with the chosen filter and keeps a chain of half-size
 * copies for trilinear reads. Pixel writers go through Changing() before they touch the buffer, so
 * a watcher can still read the old pixels and the stamp moves on. Such writes leave the mip chain
 * stale until Apply or ApplyRows, which refresh it through BuildMipRows; LoadPng and Reinitialize
 * rebuild it themselves.
 */
#include "engine/graphics/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/storage/Png.h"

namespace Engine {

namespace {

// Runs in the constructor's initialiser list, so a negative size throws before an Image is made
// from it.
Image CheckedImage(int width, int height) {
  if (width < 0 || height < 0) throw std::invalid_argument("Texture size must not be negative");
  return Image(width, height);
}

Color Texel(const Image& img, int x, int y) {
  x = std::clamp(x, 0, img.width - 1);
  y = std::clamp(y, 0, img.height - 1);
  return Color::FromRgba8(img.At(x, y));
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps)
    : image_(CheckedImage(width, height)), format_(format), mipmaps_(mipmaps) {
  // RGB24 must read as opaque from the start, before any write has gone through Stored().
  if (format_ == TextureFormat::RGB24) Fill({0, 0, 0, 255});
  if (mipmaps_) BuildMips();
}

Texture2D::Texture2D(Image image, bool mipmaps) : image_(std::move(image)), mipmaps_(mipmaps) {
  if (image_.width < 0 || image_.height < 0 ||
      image_.pixels.size() != static_cast<size_t>(image_.width) * image_.height)
    throw std::invalid_argument("Image size does not match its pixels");
  if (mipmaps_) BuildMips();
}

// Gives a watcher its last chance to read the pixels, which are still alive while this body runs.
Texture2D::~Texture2D() { Changing(); }

bool Texture2D::Watch(Watcher* w) const {
  // The current watcher may ask again and succeeds; another is refused until the first has been
  // told or has unwatched.
  if (watch_.w != nullptr && watch_.w != w) return false;
  watch_.w = w;
  return true;
}

Rgba8 Texture2D::GetPixel(int x, int y) const {
  // An empty image has to leave here: std::clamp needs an upper bound no lower than 0, and width -
  // 1 would be -1.
  if (image_.pixels.empty()) return {};
  x = std::clamp(x, 0, image_.width - 1);
  y = std::clamp(y, 0, image_.height - 1);
  return image_.At(x, y);
}

void Texture2D::SetPixel(int x, int y, Rgba8 c) {
  Changing();
  if (image_.Contains(x, y)) image_.At(x, y) = Stored(c);
}

void Texture2D::SetPixels(std::span<const Rgba8> pixels) {
  if (pixels.size() != image_.pixels.size())
    throw std::invalid_argument("Pixel count does not match the texture size");
  Changing();
  std::transform(pixels.begin(), pixels.end(), image_.pixels.begin(), [this](Rgba8 c) { return Stored(c); });
}

void Texture2D::SetPixels(int x, int y, int w, int h, std::span<const Rgba8> pixels) {
  if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > image_.width || y + h > image_.height)
    throw std::invalid_argument("Pixel block lies outside the texture");
  if (pixels.size() != static_cast<size_t>(w) * h)
    throw std::invalid_argument("Pixel count does not match the block size");
  for (int row = 0; row < h; ++row) {
    const Rgba8* src = pixels.data() + static_cast<size_t>(row) * w;
    // The non-const Row() calls Changing(), so the watcher hears of the write before the first row
    // is altered.
    Rgba8* dst = Row(y + row) + x;
    for (int i = 0; i < w; ++i) dst[i] = Stored(src[i]);
  }
}

void Texture2D::SetRows(int firstRow, int rowCount, std::span<const Rgba8> pixels) {
  SetPixels(0, firstRow, image_.width, rowCount, pixels);
}

void Texture2D::Fill(Rgba8 c) {
  Changing();
  std::fill(image_.pixels.begin(), image_.pixels.end(), Stored(c));
}

Color Texture2D::SamplePoint(float u, float v) const {
  if (image_.pixels.empty()) return {};
  // At width 4, u = 0.6 gives floor(2.4) = 2, while u = 1 gives 4 and is clamped to texel 3 below.
  const float fx = std::floor(u * static_cast<float>(image_.width));
  const float fy = std::floor(v * static_cast<float>(image_.height));
  // Clamp in float first so huge or NaN coordinates stay defined.
  const int x = std::isnan(fx) ? 0 : static_cast<int>(std::clamp(fx, 0.0f, static_cast<float>(image_.width - 1)));
  const int y = std::isnan(fy) ? 0 : static_cast<int>(std::clamp(fy, 0.0f, static_cast<float>(image_.height - 1)));
  return Color::FromRgba8(image_.At(x, y));
}

Color Texture2D::BilinearOn(const Image& img, float u, float v) {
  if (img.pixels.empty()) return {};
  // The half-texel shift puts texel centres on whole numbers: at width 4, u = 0.5 gives x = 1.5,
  // an even blend of texels 1 and 2.
  float x = u * static_cast<float>(img.width) - 0.5f;
  float y = v * static_cast<float>(img.height) - 0.5f;
  if (std::isnan(x)) x = 0;
  if (std::isnan(y)) y = 0;
  // Keeps the int casts below defined for huge coordinates. Nothing is lost, since beyond the edge
  // both neighbours clamp to the same edge texel.
  x = std::clamp(x, -1.0f, static_cast<float>(img.width));
  y = std::clamp(y, -1.0f, static_cast<float>(img.height));
  const float x0f = std::floor(x), y0f = std::floor(y);
  const float fx = x - x0f, fy = y - y0f;
  const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
  const Color c00 = Texel(img, x0, y0), c10 = Texel(img, x0 + 1, y0);
  const Color c01 = Texel(img, x0, y0 + 1), c11 = Texel(img, x0 + 1, y0 + 1);
  return Color::Lerp(Color::Lerp(c00, c10, fx), Color::Lerp(c01, c11, fx), fy);
}

Color Texture2D::SampleBilinear(float u, float v) const { return BilinearOn(image_, u, v); }

// Every filter but Point samples level 0 bilinearly at lod 0 (see SampleLevel).
Texture2D::RowSampler::RowSampler(const Texture2D& texture, float v) {
  const Image& img = texture.image_;
  // row0_ stays null and bilinear_ false, which At() answers with a default colour.
  if (img.pixels.empty()) return;
  width_ = img.width;
  if (texture.filter_ == FilterMode::Point) {
    // The row SamplePoint reads at v.
    const float fy = std::floor(v * static_cast<float>(img.height));
    const int y = std::isnan(fy) ? 0 : static_cast<int>(std::clamp(fy, 0.0f, static_cast<float>(img.height - 1)));
    maxX_ = static_cast<float>(img.width - 1);
    row0_ = &img.At(0, y);
    return;
  }
  bilinear_ = true;
  float y = v * static_cast<float>(img.height) - 0.5f;
  if (std::isnan(y)) y = 0;
  y = std::clamp(y, -1.0f, static_cast<float>(img.height));
  const float y0f = std::floor(y);
  fy_ = y - y0f;
  const int y0 = static_cast<int>(y0f);
  // Beyond the first or last row's centre both pointers name the same row, so the vertical blend
  // has no effect.
  row0_ = &img.At(0, std::clamp(y0, 0, img.height - 1));
  row1_ = &img.At(0, std::clamp(y0 + 1, 0, img.height - 1));
}

Color Texture2D::SampleLevel(float u, float v, float lod) const {
  switch (filter_) {
    case FilterMode::Point: return SamplePoint(u, v);
    case FilterMode::Bilinear: return SampleBilinear(u, v);
    case FilterMode::Trilinear: break;
  }
  const int last = MipCount() - 1;
  // The negated test also sends a NaN lod to level 0.
  if (!(lod > 0.0f) || last == 0) return SampleBilinear(u, v);
  if (lod >= static_cast<float>(last)) return BilinearOn(MipLevel(last), u, v);
  // Here 0 < lod < last, so level lo + 1 exists; lod 1.25 mixes a quarter of level 2 into level 1.
  const int lo = static_cast<int>(std::floor(lod));
  const float t = lod - static_cast<float>(lo);
  return Color::Lerp(BilinearOn(MipLevel(lo), u, v), BilinearOn(MipLevel(lo + 1), u, v), t);
}

Color Texture2D::Sample(float u, float v) const { return SampleLevel(u, v, 0.0f); }

const Image& Texture2D::MipLevel(int level) const {
  // mips_[0] is level 1, hence the minus one below; a level past the end gives the smallest
  // picture.
  if (level <= 0 || mips_.empty()) return image_;
  return mips_[std::min<size_t>(static_cast<size_t>(level), mips_.size()) - 1];
}

void Texture2D::BuildMips() {
  mips_.clear();
  BuildMipRows(0, image_.height - 1);
}

void Texture2D::MipBox(const Image& above, Image& level, int x0, int x1, int y0, int y1) {
  const int pw = above.width, ph = above.height;
  // Columns whose 2 x 2 box lies wholly inside the level above.
  const int inner = std::min(level.width, pw / 2);
  // Adding 2 before the division rounds to nearest with halves up: a sum of 2 gives 1, a sum of 1
  // gives 0.
  auto avg = [](int p, int q, int r, int s) { return static_cast<uint8_t>((p + q + r + s + 2) / 4); };
  auto box = [&](Rgba8 a, Rgba8 b, Rgba8 c, Rgba8 d) {
    return Rgba8{avg(a.r, b.r, c.r, d.r), avg(a.g, b.g, c.g, d.g), avg(a.b, b.b, c.b, d.b), avg(a.a, b.a, c.a, d.a)};
  };
  for (int y = y0; y < y1; ++y) {
    // 2 x 2 box; on an odd edge the last row or column is reused.
    const int ya = std::min(2 * y, ph - 1), yb = std::min(2 * y + 1, ph - 1);
    const Rgba8* r0 = above.pixels.data() + static_cast<size_t>(ya) * pw;
    const Rgba8* r1 = above.pixels.data() + static_cast<size_t>(yb) * pw;
    Rgba8* out = level.pixels.data() + static_cast<size_t>(y) * level.width;
    for (int x = x0; x < std::min(x1, inner); ++x) out[x] = box(r0[2 * x], r0[2 * x + 1], r1[2 * x], r1[2 * x + 1]);
    // In a chain built here this loop serves a level above that is one texel wide: pw = 1 makes
    // inner 0, and xa and xb both become 0.
    for (int x = std::max(x0, inner); x < x1; ++x) {
      const int xa = std::min(2 * x, pw - 1), xb = std::min(2 * x + 1, pw - 1);
      out[x] = box(r0[xa], r0[xb], r1[xa], r1[xb]);
    }
  }
}

void Texture2D::BuildMipRows(int rowLo, int rowHi, const RowRunner& runner, int keptLevels) {
  if (!mipmaps_ || image_.pixels.empty()) {
    mips_.clear();
    return;
  }
  // Keep the chain's buffers when its shape still fits the picture; otherwise start afresh.
  size_t levels = 0;
  bool fits = true;
  // Counts the levels down to 1 x 1 and checks each against the existing buffers; a 5 x 3 picture
  // needs two, 2 x 1 and 1 x 1.
  for (int w = image_.width, h = image_.height; w > 1 || h > 1; ++levels) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    if (levels >= mips_.size() || mips_[levels].width != w || mips_[levels].height != h) fits = false;
  }
  if (!fits || mips_.size() != levels) {
    mips_.clear();
    mips_.reserve(levels);
    for (int w = image_.width, h = image_.height; w > 1 || h > 1;) {
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      mips_.emplace_back(w, h);
    }
    // New buffers hold no valid texels, so all rows of all levels are computed, even those the
    // caller reported as kept.
    rowLo = 0;
    rowHi = image_.height - 1;
    keptLevels = 0;
  }
  const Image* prev = &image_;
  int level = 0;
  // The row range halves from level to level: changed rows 6..9 touch rows 3..4 of level 1 and
  // 1..2 of level 2.
  for (Image& next : mips_) {
    // Rows of this level that read the changed rows of the one above.
    rowLo = std::clamp(rowLo / 2, 0, next.height - 1);
    rowHi = std::clamp(rowHi / 2, 0, next.height - 1);
    // Kept levels still pass through the halving above, so the range is right for the first level
    // refreshed here.
    if (++level <= keptLevels) {
      prev = &next;
      continue;
    }
    // Levels of many texels go through the runner in bands of rows.
    const int rows = rowHi - rowLo + 1;
    if (runner && static_cast<long long>(rows) * next.width >= 32768 && rows >= 8) {
      const int bands = std::min(rows, 32);
      const int lo = rowLo;
      // Bands meet without gap or overlap: 50 rows in 32 bands give band 0 row 0 and band 1 rows
      // 1..2. They write separate rows and read only the finished level above, so their order is
      // free.
      runner(bands, [&, prev](int b) { MipBox(*prev, next, 0, next.width, lo + rows * b / bands, lo + rows * (b + 1) / bands); });
    } else {
      MipBox(*prev, next, 0, next.width, rowLo, rowHi + 1);
    }
    prev = &next;
  }
}

void Texture2D::Apply(bool updateMipmaps) {
  if (!alive_) return;
  ++updateCount_;
  stamp_.Change();
  if (mipmaps_ && updateMipmaps) BuildMipRows(0, image_.height - 1);
}

void Texture2D::ApplyRows(int firstRow, int lastRow, const RowRunner& runner) { ApplyRows(firstRow, lastRow, runner, 0); }

void Texture2D::ApplyRows(int firstRow, int lastRow, const RowRunner& runner, int keptLevels) {
  if (!alive_) return;
  ++updateCount_;
  stamp_.Change();
  if (!mipmaps_ || image_.pixels.empty()) return;
  firstRow = std::clamp(firstRow, 0, image_.height - 1);
  lastRow = std::clamp(lastRow, 0, image_.height - 1);
  if (lastRow < firstRow) return;
  BuildMipRows(firstRow, lastRow, runner, keptLevels);
}

Image* Texture2D::MipPixels(int level) {
  if (level < 1 || static_cast<size_t>(level) > mips_.size()) return nullptr;
  // The caller gets a writable buffer, so the change is announced now. The pointer lasts until the
  // chain is rebuilt with another shape or cleared.
  Changing();
  return &mips_[static_cast<size_t>(level) - 1];
}

std::vector<uint8_t> Texture2D::EncodeToPng() const { return Png::Encode(image_); }

bool Texture2D::LoadPng(const std::vector<uint8_t>& bytes) {
  Image decoded;
  try {
    // Decoding into a local leaves the texture and its watcher untouched on bad data; exceptions
    // other than PngError pass to the caller.
    decoded = Png::Decode(bytes);
  } catch (const PngError&) {
    return false;
  }
  Changing();
  image_ = std::move(decoded);
  if (format_ == TextureFormat::RGB24)
    for (Rgba8& p : image_.pixels) p.a = 255;
  filter_ = FilterMode::Point;
  alive_ = true;
  BuildMips();
  return true;
}

bool Texture2D::Reinitialize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  Changing();
  image_ = Image(width, height);
  if (format_ == TextureFormat::RGB24) Fill({0, 0, 0, 255});
  // Comes after the fill, so the mips take the final pixels; without mipmaps it just clears the
  // chain.
  BuildMips();
  alive_ = true;
  return true;
}

void Texture2D::Destroy() {
  Changing();
  // format_ and mipmaps_ survive, so Reinitialize() or LoadPng() can bring the texture back with
  // the same setup.
  alive_ = false;
  image_ = Image();
  mips_.clear();
}

}  // namespace Engine
