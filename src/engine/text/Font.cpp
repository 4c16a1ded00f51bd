/*
 * Turns resource names into font faces, and code points into coverage bitmaps cached by size. Load
 * resolves a name to a path, LoadFile opens it through Impl, and a process-wide registry remembers
 * the result. Two versions of Impl, chosen at compile time, offer the same functions, so the Font
 * methods need no knowledge of the rasteriser. A face holds one current size at a time, so Metrics
 * and Rasterise call SetSize before they ask it for numbers or pixels.
 */
#include "engine/text/Font.h"

#if QUILLORY_STB_CODECS
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#else
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"

namespace Engine {

namespace {

#if !QUILLORY_STB_CODECS
// The FreeType library, kept alive by every face made from it.
struct Library {
  FT_Library handle = nullptr;
  Library() {
    // A failed start leaves the handle null, which makes Impl::Open give up and the destructor do
    // nothing.
    if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
  }
  ~Library() {
    if (handle) FT_Done_FreeType(handle);
  }
};

// The static holds one reference and each open face another, so the library shuts down after the
// last face whatever order statics are destroyed in.
std::shared_ptr<Library> SharedLibrary() {
  static std::shared_ptr<Library> library = std::make_shared<Library>();
  return library;
}
#endif

// State shared by Load and SymbolFallback. A null entry in byName means the font was looked for
// and not found; fallbackLoaded makes the same distinction for the two fallback slots.
struct Registry {
  std::map<std::string, std::shared_ptr<Font>> byName;
  bool fallbackLoaded[2] = {false, false};
  std::shared_ptr<Font> fallback[2];  // regular, bold
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

const char* const kSystemFontFolders[] = {
    "/usr/share/fonts/opentype/inter",
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts",
    "/usr/local/share/fonts",
};

// The error_code overload makes a missing or unreadable path count as "not a file" instead of
// throwing.
bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// The file for a resource name: under the resources folder (as given, or with ".otf" or
// ".ttf"), else <base>.otf or <base>.ttf in the system font folders (the last ones searched
// recursively).
std::string Resolve(const std::string& name) {
  if (auto found = Resources::Find(name, {".otf", ".ttf"})) return found->string();
  // Only the last path component is looked up in the system folders: "Fonts/DejaVuSans" becomes
  // "DejaVuSans", tried first as .otf and then as .ttf in each folder.
  const std::string base = std::filesystem::path(name).filename().string();
  if (base.empty()) return {};
  for (const char* folder : kSystemFontFolders) {
    for (const char* ext : {".otf", ".ttf"}) {
      std::filesystem::path p = std::filesystem::path(folder) / (base + ext);
      if (IsFile(p)) return p.string();
    }
  }
  // The tree walk is the slow path, so it starts only after the direct probes have missed in every
  // folder. A folder that cannot be opened sets ec and is passed over; an error midway ends the
  // walk of that folder.
  for (const char* folder : kSystemFontFolders) {
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const auto& p = it->path();
      if (p.stem() == base && (p.extension() == ".otf" || p.extension() == ".ttf") && IsFile(p)) return p.string();
    }
  }
  return {};
}

// Counts pairs of code point and size, and applies to each Font separately because each owns its
// cache.
constexpr size_t kMaxCachedGlyphs = 32768;

}  // namespace

#if QUILLORY_STB_CODECS
// The browser build rasterises with stb_truetype: the face's bytes stay loaded.
struct Font::Impl {
  std::vector<uint8_t> bytes;
  // Points into bytes, so that buffer must not be changed or resized while the face is in use.
  stbtt_fontinfo info{};
  float scale = 1;  // pixels per font unit at the current size

  static std::unique_ptr<Impl> Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    try {
      impl->bytes = Files::ReadAllBytes(path);
    } catch (const std::exception&) {
      return nullptr;
    }
    // Index 0 picks the first face when the file is a collection; a negative offset means there is
    // no such face.
    const int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) return nullptr;
    return impl;
  }
  int Index(char32_t codePoint) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint)); }
  // The pixel size is the height of the em square, as in the FreeType build, so text keeps its
  // size across builds.
  void SetSize(int pixelSize) { scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }
  FontMetrics Metrics() const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The descent is negative, so subtracting it adds its height. With ascent 1900, descent -500,
    // gap 0 and scale 0.01 the result is 19, -5 and 24.
    return {std::round(ascent * scale), std::round(descent * scale), std::round((ascent - descent + gap) * scale)};
  }
  // Light hinting keeps whole-pixel advances; so does this.
  bool Render(int index, Glyph& g) const {
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    // The box has y pointing down from the baseline, so a y0 of -12 becomes a top of 12. A blank
    // such as a space has an empty box: it keeps zero size and no coverage but still gets its
    // advance.
    stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
    g.advance = std::round(advance * scale);
    g.left = x0;
    g.top = -y0;
    if (x1 > x0 && y1 > y0) {
      g.width = x1 - x0;
      g.height = y1 - y0;
      g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
      stbtt_MakeGlyphBitmap(&info, g.coverage.data(), g.width, g.height, g.width, scale, scale, index);
    }
    return true;
  }
};
#else
struct Font::Impl {
  // Keeps the library alive until the destructor body has released the face, since members are
  // destroyed after that body runs.
  std::shared_ptr<Library> library;
  FT_Face face = nullptr;
  ~Impl() {
    if (face) FT_Done_Face(face);
  }

  static std::unique_ptr<Impl> Open(const std::string& path) {
    auto library = SharedLibrary();
    if (!library->handle) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->library = library;
    if (FT_New_Face(library->handle, path.c_str(), 0, &impl->face) != 0) {
      impl->face = nullptr;
      return nullptr;
    }
    if (!impl->face->charmap) FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    return impl;
  }
  int Index(char32_t codePoint) const { return static_cast<int>(FT_Get_Char_Index(face, static_cast<FT_ULong>(codePoint))); }
  // A width of 0 tells FreeType to use the same value as the height.
  void SetSize(int pixelSize) { FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)); }
  FontMetrics Metrics() const {
    const FT_Size_Metrics& m = face->size->metrics;
    // FreeType gives these in 1/64 pixel: 1216 becomes 19.
    return {std::round(m.ascender / 64.0f), std::round(m.descender / 64.0f), std::round(m.height / 64.0f)};
  }
  bool Render(int index, Glyph& g) const {
    if (FT_Load_Glyph(face, static_cast<FT_UInt>(index), FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = slot->advance.x / 64.0f;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // Glyphs without a grey bitmap, such as spaces, keep zero size and an empty coverage buffer,
    // but their advance is already set.
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
      g.width = static_cast<int>(bm.width);
      g.height = static_cast<int>(bm.rows);
      g.coverage.resize(static_cast<size_t>(g.width) * g.height);
      for (int y = 0; y < g.height; ++y) {
        // Rows in the FreeType bitmap lie pitch bytes apart, which may differ from the width, so
        // each row is copied alone into the tightly packed buffer.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::copy(row, row + g.width, g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
      }
    }
    return true;
  }
};
#endif

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
  if (path.empty()) return nullptr;
  auto impl = Impl::Open(path);
  if (!impl) return nullptr;
  // The constructor is private, which rules out make_shared.
  std::shared_ptr<Font> font(new Font());
  font->path_ = path;
  font->name_ = std::filesystem::path(path).stem().string();
  font->impl_ = std::move(impl);
  return font;
}

std::shared_ptr<Font> Font::SymbolFallback(bool bold) {
  auto& reg = TheRegistry();
  const int k = bold ? 1 : 0;
  if (!reg.fallbackLoaded[k]) {
    // Set before the attempt, so a missing font costs one search and not one per call.
    reg.fallbackLoaded[k] = true;
    reg.fallback[k] = LoadFile(Resolve(bold ? "Fonts/DejaVuSans-Bold" : "Fonts/DejaVuSans"));
    // Without a bold cut both slots share the regular font object.
    if (!reg.fallback[k] && bold) reg.fallback[k] = SymbolFallback(false);
    // Stops GetGlyph on this font from looking for a further fallback.
    if (reg.fallback[k]) reg.fallback[k]->isFallback_ = true;
  }
  return reg.fallback[k];
}

std::shared_ptr<Font> Font::Load(const std::string& resourceName) {
  auto& reg = TheRegistry();
  if (auto it = reg.byName.find(resourceName); it != reg.byName.end()) return it->second;
  auto font = LoadFile(Resolve(resourceName));
  if (font) {
    font->name_ = resourceName;
    // Heavier faces take their symbols from the bold fallback.
    const std::string& n = font->path_;
    const bool bold = n.find("Bold") != std::string::npos || n.find("Black") != std::string::npos;
    auto fallback = SymbolFallback(bold);
    // Comparing paths keeps a symbol font loaded by name from falling back to its own file.
    if (fallback && fallback->path_ != font->path_) font->fallback_ = fallback;
  }
  reg.byName[resourceName] = font;  // a missing font is remembered too
  return font;
}

// Glyph index 0 is the face's missing-glyph box, so it means "not in this face".
bool Font::HasGlyph(char32_t codePoint) const { return impl_->Index(codePoint) != 0; }

bool Font::CanDraw(char32_t codePoint) const {
  return HasGlyph(codePoint) || (fallback_ && fallback_->HasGlyph(codePoint));
}

void Font::SetSize(int pixelSize) {
  // currentSize_ starts at 0 and callers clamp to at least 1, so the first call always reaches the
  // face.
  if (currentSize_ == pixelSize) return;
  impl_->SetSize(pixelSize);
  currentSize_ = pixelSize;
}

FontMetrics Font::Metrics(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
  SetSize(pixelSize);
  FontMetrics out = impl_->Metrics();
  // Keeps stacked lines from overlapping: ascender 19, descender -5 and a line height of 22 give
  // 24.
  if (out.lineHeight < out.ascender - out.descender) out.lineHeight = out.ascender - out.descender;
  metrics_[pixelSize] = out;
  return out;
}

// Passing false to the fallback limits the search to one step. When no font has the code point,
// index 0 is rendered, which draws this face's box. A fallback glyph ends up in the cache of the
// font that was asked, not in the fallback's own.
Glyph Font::Rasterise(char32_t codePoint, int pixelSize, bool allowFallback) {
  const int index = impl_->Index(codePoint);
  if (index == 0 && allowFallback && fallback_ && fallback_->HasGlyph(codePoint)) {
    return fallback_->Rasterise(codePoint, pixelSize, false);
  }
  Glyph g;
  SetSize(pixelSize);
  // The empty glyph is cached by GetGlyph, so a glyph that fails to render is not retried until
  // the cache is emptied.
  if (!impl_->Render(index, g)) return Glyph{};
  return g;
}

const Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Size in the high 32 bits, code point in the low: size 2 and U+0041 give 0x200000041.
  const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | static_cast<uint32_t>(codePoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Many sizes over a long run (shrink-to-fit, rescaled screens) must not grow without bound.
  if (glyphs_.size() >= kMaxCachedGlyphs) glyphs_.clear();
  return glyphs_.emplace(key, Rasterise(codePoint, pixelSize, !isFallback_)).first->second;
}

}  // namespace Engine
