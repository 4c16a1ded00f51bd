/*
 * Turns labels and collection tokens into pictures and draws them through the immediate-mode GUI.
 * A label is reduced to a picture key, the key is looked up in glyphs_, and on a miss a shipped
 * PNG is tried before a glyph is generated. The outcome is stored under the key, so labels that
 * share a key share one texture. BakeKeyline and KeylineRect belong together: the first bakes a
 * widened white silhouette of a picture, the second finds the rectangle in which that silhouette
 * lines up with the drawn picture.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "ui/UiKit.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;
using Engine::Texture2D;

namespace {

// An icon texture shipped as "UI/Icons/<key>", or none.
std::shared_ptr<Texture2D> IconResource(const std::string& key) {
  std::optional<std::filesystem::path> file = Engine::Resources::Find("UI/Icons/" + key, {".png"});
  if (!file) return nullptr;
  try {
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!texture->LoadPng(Engine::Files::ReadAllBytes(*file))) return nullptr;
    texture->SetFilter(Engine::FilterMode::Bilinear);
    return texture;
  } catch (const std::exception& e) {
    // Only an exception is logged; an absent file or a PNG that fails to load returns null
    // quietly. In all three cases GlyphTexture goes on to MakeGlyph.
    Engine::Log::Warning("Icon ignored: " + key + ": " + e.what());
    return nullptr;
  }
}

}  // namespace

// The exact table wins over the substring test, and any other label becomes its own key. No key in
// the table is also a label for a different key, so passing a finished key such as "Home" through
// here again leaves it unchanged, which Glyph relies on.
std::string UiKit::PictureKey(std::string_view label) {
  struct Row {
    std::string_view label, key;
  };
  static constexpr Row rows[] = {
      {"Elements", "Atom"},       {"Full view", "Full"},   {"\u2212", "Minus"},    {"+", "Plus"},
      {"\u2190 Home", "Home"},    {"\u2630", "Home"},      {"Back to world", "Home"}, {"My saved world", "Load"},
      {"Matter", "Matter"},       {"Life", "Paw"},         {"More worlds", "Grid"}, {"\u25b6", "Play"},
      {"How to play", "Help"},    {"Power", "Power"},      {"\u2161", "Pause"},
  };
  for (const Row& row : rows)
    if (row.label == label) return std::string(row.key);
  if (label.find("playing") != std::string_view::npos || label.find("play!") != std::string_view::npos) return "Play";
  return std::string(label);
}

const Texture2D* UiKit::GlyphTexture(std::string_view label) {
  std::string key = PictureKey(label);
  auto it = glyphs_.find(key);
  // Tests for the entry and not for the pointer, so a null texture, once stored, is returned again
  // without another attempt to load it.
  if (it != glyphs_.end()) return it->second.get();
  std::shared_ptr<Texture2D> texture = IconResource(key);
  if (!texture) texture = MakeGlyph(key);
  // The map keeps ownership; the raw pointer is good only as long as its entry stays in glyphs_.
  return glyphs_.emplace(key, std::move(texture)).first->second.get();
}

void UiKit::Glyph(std::string_view key, const Rect& r, Color color) {
  // The largest centred square: a 40 x 24 rectangle gives a side of 24, moved right by 8.
  float side = std::min(r.width, r.height);
  Rect square(r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side);
  Draw(square, GlyphTexture(key), OnSurface(r, color), true, {}, {});
}

void UiKit::Image(const Texture2D* t, const Rect& r) {
  Engine::Gui* gui = Gui();
  // The GUI runs the same code for layout and input events, so drawing and counting are limited to
  // the repaint pass.
  if (gui == nullptr || t == nullptr || !gui->IsRepaint()) return;
  ++drawCalls;
  gui->DrawTexture(r, t, Engine::ScaleMode::ScaleToFit, true);
}

void UiKit::CollectionPicture(int token, const Rect& r) {
  if (pictures == nullptr) return;
  // The token ranges are tested from the top: 1005 previews number 5, 40 is chemical icon 7, and
  // the remaining non-negative tokens, including 151 to 999, go to MaterialIcon unshifted.
  // Negative tokens draw nothing.
  if (token > 999) {
    pictures->Preview(token - 1000, r);
  } else if (token >= 33 && token <= 150) {
    Image(pictures->ChemicalIcon(token - 33), r);
  } else if (token >= 0) {
    Image(pictures->MaterialIcon(token), r);
  }
}

// Widens the picture's alpha by a disc: each output pixel takes the highest alpha found within
// `radius` pixels. The cost grows with the square of the radius. sw and sh must be positive, since
// they size the buffer and divide the sample coordinates.
std::shared_ptr<Texture2D> UiKit::BakeKeyline(const Texture2D& source, int sw, int sh, int radius) {
  radius = std::max(0, radius);
  int width = sw + 2 * radius, height = sh + 2 * radius;
  // The picture in the middle with a margin of `radius` pixels, sampled at pixel centres.
  std::vector<std::uint8_t> alpha(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // With sw 10 and radius 2, column 2 samples at 0.05, the centre of the first picture pixel,
      // while margin column 0 samples at -0.15, outside the picture.
      float u = (x + 0.5f - radius) / sw, v = (y + 0.5f - radius) / sh;
      alpha[static_cast<size_t>(y) * width + x] = source.Sample(u, v).ToRgba8().a;
    }
  auto out = std::make_shared<Texture2D>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t best = 0;
      // 255 is the highest possible alpha, so both loops stop once it is found.
      for (int k = -radius; k <= radius && best < 255; ++k) {
        int yy = y + k;
        if (yy < 0 || yy >= height) continue;
        // Half the disc's width at row offset k: radius 3 and k 2 give the root of 5, rounded down
        // to 2.
        int span = static_cast<int>(std::floor(std::sqrt(static_cast<float>(radius * radius - k * k))));
        for (int l = -span; l <= span && best < 255; ++l) {
          int xx = x + l;
          if (xx < 0 || xx >= width) continue;
          best = std::max(best, alpha[static_cast<size_t>(yy) * width + xx]);
        }
      }
      out->SetPixel(x, y, {255, 255, 255, best});
    }
  out->SetFilter(Engine::FilterMode::Bilinear);
  out->Apply();
  return out;
}

// The baked margin is scaled like the picture. Art 40 wide, baked from 80 pixels with radius 4,
// gets a border of 2 and a rectangle 44 wide. bakedWidth is therefore the width without margins,
// and must not be zero. The same border is used on both axes, so the art has to keep the baked
// proportions.
Rect UiKit::KeylineRect(const Rect& art, float bakedWidth, float radius, float extra) {
  float e = art.width / bakedWidth * radius + extra;
  return Rect(art.x - e, art.y - e, art.width + 2 * e, art.height + 2 * e);
}

}  // namespace Kestrum2D
