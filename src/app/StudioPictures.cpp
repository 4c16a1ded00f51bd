/*
 * Makes the item pictures: a small pile in the item's colour for materials and chemicals, and a
 * paw with a name for species. The icon methods look up a colour and hand it to Pile with a key;
 * Pile draws a texture on first use and returns the cached one after that. piles_ keeps the
 * textures, so callers get pointers they don't own.
 */
#include "app/StudioPictures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Image.h"
#include "life/tables/SpeciesTable.h"
#include "render/MaterialLooks.h"
#include "world/AddedMaterials.h"
#include "world/ElementCatalog.h"

namespace Kestrum2D {

const Engine::Texture2D* StudioPictures::Pile(int key, float r, float g, float b) {
  // A new key inserts an empty pointer, filled at the end. For a key already drawn the colour
  // passed in is ignored.
  auto& t = piles_[key];
  if (t) return t.get();
  constexpr int N = 32;
  Engine::Image image(N, N);
  // The grain is seeded from the key, so an item looks the same each time it is drawn.
  unsigned seed = 2166136261u ^ static_cast<unsigned>(key);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      seed = seed * 1664525u + 1013904223u;
      // A mound: wide at the bottom (y = 0 is the top row), rounded at the top.
      float u = (x + 0.5f) / N - 0.5f, v = 1 - (y + 0.5f) / N;  // rows run upwards
      float top = 0.28f + 1.4f * u * u;
      if (v < top || v > 0.92f || std::abs(u) > 0.46f) continue;
      float shade = 0.82f + 0.3f * ((seed >> 24) / 255.0f) - 0.25f * (v - top);
      // Shade can exceed 1, so the clamp keeps bright channels from overflowing a byte.
      auto c = [&](float k) { return static_cast<std::uint8_t>(std::clamp(k * shade, 0.0f, 1.0f) * 255); };
      image.At(x, y) = {c(r), c(g), c(b), 255};
    }
  t = std::make_shared<Engine::Texture2D>(std::move(image));
  return t.get();
}

const Engine::Texture2D* StudioPictures::MaterialIcon(int code) {
  if (code == 0) return Pile(0, 0.55f, 0.58f, 0.62f);
  if (code <= 32) {
    const MaterialLook& look = MaterialLooks::Core(code);
    return Pile(code, look.r / 255.0f, look.g / 255.0f, look.b / 255.0f);
  }
  if (const AddedMaterial* added = AddedMaterials::ByCode(code)) return Pile(code, added->Color.r, added->Color.g, added->Color.b);
  return nullptr;
}

const Engine::Texture2D* StudioPictures::ChemicalIcon(int index) {
  const auto& all = ElementCatalog::All();
  if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
  const RgbaF& c = all[static_cast<size_t>(index)].Color;
  // Chemicals share the cache with materials: index 5 is stored under 1005, material 5 under 5.
  return Pile(1000 + index, c.r, c.g, c.b);
}

void StudioPictures::Preview(int index, const Engine::Rect& r) {
  if (!SpeciesTable::Valid(index)) return;
  // In an 80 by 60 rectangle the paw is 30 wide and the caption gets the lowest 28.
  const float side = std::min(r.width, r.height) * 0.5f;
  kit_.Glyph("Paw", Engine::Rect(r.Center().x - side / 2, r.y + 2, side, side), UiPalette::toyMint);
  kit_.FitCaption(Engine::Rect(r.x, r.y + side + 2, r.width, r.height - side - 2), SpeciesTable::At(index).Name, 10,
                  true, kit_.homeInk, Engine::TextAnchor::MiddleCenter, 7);
}

}  // namespace Kestrum2D
