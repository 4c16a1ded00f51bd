#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

// One rasterised glyph: 8-bit coverage, rows top to bottom.
struct Glyph {
  int width = 0, height = 0;  // bitmap size in pixels
  int left = 0;               // bitmap left edge relative to the pen
  int top = 0;                // bitmap top edge above the baseline
  float advance = 0;          // pen advance in pixels
  std::vector<uint8_t> coverage;
};

// Vertical metrics of a font at one pixel size, in pixels (descender is negative).
struct FontMetrics {
  float ascender = 0;
  float descender = 0;
  float lineHeight = 0;
};

// A font face (FreeType; stb_truetype in the browser build) with a glyph cache per pixel size.
// Code points the face lacks come from the shared symbol fallback (DejaVu Sans). Main thread only.
class Font {
 public:
  // Loads a font by resource name ("Fonts/Inter-Regular"): first under the resources folder,
  // then from the system font folders (Debian's fonts-inter and fonts-dejavu-core). Cached by
  // name; null when no file is found or it does not load.
  static std::shared_ptr<Font> Load(const std::string& resourceName);
  // Loads a font file directly (not cached). Null on failure.
  static std::shared_ptr<Font> LoadFile(const std::string& path);
  // The symbol font used for code points a face lacks (DejaVu Sans, or its bold cut for bold
  // faces); null when none is installed.
  static std::shared_ptr<Font> SymbolFallback(bool bold = false);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  // The glyph for a code point at a pixel size (clamped to 1..512); the fallback's when this face
  // lacks it, else this face's missing-glyph box. The reference stays valid until the next call
  // (a full cache is emptied on a miss).
  const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
  FontMetrics Metrics(int pixelSize);
  // Whether this face itself (not the fallback) has the code point.
  bool HasGlyph(char32_t codePoint) const;
  // Whether this face or its fallback can draw the code point.
  bool CanDraw(char32_t codePoint) const;

  struct Impl;

 private:
  Font() = default;
  Glyph Rasterise(char32_t codePoint, int pixelSize, bool allowFallback);
  void SetSize(int pixelSize);

  std::string name_, path_;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<Font> fallback_;
  bool isFallback_ = false;
  int currentSize_ = 0;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<int, FontMetrics> metrics_;
};

}  // namespace Engine
