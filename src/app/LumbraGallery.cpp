#include "app/Lumbra.h"
#include "app/ScenePresets.h"
#include "app/SpeciesGallery.h"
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
  life->Restore(nullptr, *world);
  SpeciesGallery::Populate(*world, SpeciesGallery::ClampPage(galleryPage),
                           [this](const BodyPlacement& b) { return SpawnBody(b); });
  paused = true;
  worldView.overview = true;
}

bool Lumbra::TurnGalleryPage(int direction) {
  const int page = galleryPage + (direction < 0 ? -1 : 1);
  if (scene != ScenePresets::Gallery || page < 0 || page >= GalleryPageCount()) return false;
  undo = Snapshot();
  galleryPage = page;
  PopulateGallery();
  // The new page starts its own blasts and chains.
  RebaseSounds();
  return true;
}

bool Lumbra::OverGalleryNavigation(float px, float py) const {
  return scene == ScenePresets::Gallery && PointerGate::OverGalleryBox({px, py}, ui.layout);
}

bool Lumbra::Button(std::string_view icon, float x, float y, float width, float height, bool active) {
  return ui.StudioButton(Rect(x, y, width, height), icon, "", active);
}

void Lumbra::GalleryNavigation() {
  if (scene != ScenePresets::Gallery || menu) return;
  const UiLayout& l = ui.layout;
  const SpeciesGallery::Panel panel = SpeciesGallery::PanelAt(l.UIW, l.safeTop, l.safeRight);
  ui.UiSurface(panel.surface, UiPalette::toyCream, 16);
  const Rect& b = panel.back;
  if (Button("Back", b.x, b.y, b.width, b.height, false)) TurnGalleryPage(-1);
  const Rect& f = panel.forward;
  if (Button("Forward", f.x, f.y, f.width, f.height, false)) TurnGalleryPage(1);
  const Engine::Color muted = ui.OnSurface(panel.surface, ui.homeMuted);
  for (int i = 0; i < GalleryPageCount(); ++i) ui.Box(panel.Dot(i), i == galleryPage ? ui.mint : muted);
}

void Lumbra::GalleryKeys() {
  if (scene != ScenePresets::Gallery || keyboard || viewMode) return;
  const Engine::Input& input = GetApp().GetInput();
  if (input.GetKeyDown(Engine::Key::RightArrow)) TurnGalleryPage(1);
  else if (input.GetKeyDown(Engine::Key::LeftArrow)) TurnGalleryPage(-1);
}

}  // namespace Kestrum2D
