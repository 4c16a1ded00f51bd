#include "app/Lumbra.h"
#include "app/scenes/ScenePresets.h"
#include "app/scenes/SpeciesGallery.h"
#include "engine/core/App.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "ui/PointerGate.h"

namespace Kestrum2D {

using Engine::Rect;

int Lumbra::GalleryPageCount() { return SpeciesGallery::PageCount(); }

Engine::Vec2 Lumbra::GalleryPosition(int slot, int width, int height) {
  return SpeciesGallery::Position(slot, width, height);
}

void Lumbra::PopulateGallery() {
  session_.life->Restore(nullptr, *session_.world);
  SpeciesGallery::Populate(*session_.world, SpeciesGallery::ClampPage(gallery_.galleryPage),
                           [this](const BodyPlacement& b) { return SpawnBody(b); });
  session_.paused = true;
  stage_.worldView.overview = true;
}

bool Lumbra::TurnGalleryPage(int direction) {
  const int page = gallery_.galleryPage + (direction < 0 ? -1 : 1);
  if (session_.scene != ScenePresets::Gallery || page < 0 || page >= GalleryPageCount()) return false;
  session_.undo = Snapshot();
  gallery_.galleryPage = page;
  PopulateGallery();
  // The new page starts its own blasts and chains.
  RebaseSounds();
  return true;
}

bool Lumbra::OverGalleryNavigation(float px, float py) const {
  return session_.scene == ScenePresets::Gallery && PointerGate::OverGalleryBox({px, py}, studio_.ui.layout);
}

bool Lumbra::Button(std::string_view icon, float x, float y, float width, float height, bool active) {
  return studio_.ui.StudioButton(Rect(x, y, width, height), icon, "", active);
}

void Lumbra::GalleryNavigation() {
  if (session_.scene != ScenePresets::Gallery || home_.menu) return;
  const UiLayout& l = studio_.ui.layout;
  const SpeciesGallery::Panel panel = SpeciesGallery::PanelAt(l.UIW, l.safeTop, l.safeRight);
  studio_.ui.UiSurface(panel.surface, UiPalette::toyCream, 16);
  const Rect& b = panel.back;
  if (Button("Back", b.x, b.y, b.width, b.height, false)) TurnGalleryPage(-1);
  const Rect& f = panel.forward;
  if (Button("Forward", f.x, f.y, f.width, f.height, false)) TurnGalleryPage(1);
  const Engine::Color muted = studio_.ui.OnSurface(panel.surface, studio_.ui.homeMuted);
  for (int i = 0; i < GalleryPageCount(); ++i) studio_.ui.Box(panel.Dot(i), i == gallery_.galleryPage ? studio_.ui.mint : muted);
}

void Lumbra::GalleryKeys() {
  if (session_.scene != ScenePresets::Gallery || studio_.keyboard || stage_.viewMode) return;
  const Engine::Input& input = GetApp().GetInput();
  if (input.GetKeyDown(Engine::Key::RightArrow)) TurnGalleryPage(1);
  else if (input.GetKeyDown(Engine::Key::LeftArrow)) TurnGalleryPage(-1);
}

}  // namespace Kestrum2D
