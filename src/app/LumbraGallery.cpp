/*
 * Hands the species gallery's calls on to the galleries, which work out the paging, the slot
 * positions and the buttons, so no gallery state is kept or changed here directly.
 */
#include "app/Lumbra.h"

namespace Kestrum2D {

// The species gallery scene's work lives with the galleries.
int Lumbra::GalleryPageCount() { return Galleries::GalleryPageCount(); }

Engine::Vec2 Lumbra::GalleryPosition(int slot, int width, int height) {
  return Galleries::GalleryPosition(slot, width, height);
}

void Lumbra::PopulateGallery() { gallery_.PopulateGallery(); }

bool Lumbra::TurnGalleryPage(int direction) { return gallery_.TurnGalleryPage(direction); }

bool Lumbra::OverGalleryNavigation(float px, float py) const { return gallery_.OverGalleryNavigation(px, py); }

bool Lumbra::Button(std::string_view icon, float x, float y, float width, float height, bool active) {
  return gallery_.Button(icon, x, y, width, height, active);
}

void Lumbra::GalleryNavigation() { gallery_.GalleryNavigation(); }

// WorldKeys calls this with no test of the scene, between its own F9 and F11 bindings.
void Lumbra::GalleryKeys() { gallery_.GalleryKeys(); }

}  // namespace Kestrum2D
