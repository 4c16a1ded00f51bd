/*
 * Runs the gallery scene on top of the shared session, stage and studio. The panel buttons and the
 * arrow keys both end in TurnGalleryPage, which checks the range, records the undo state, then
 * rebuilds the world through PopulateGallery. SpeciesGallery supplies the positions, drawing and
 * measuring, while galleryPage is the state that links input, world and page dots. Snapshot has to
 * run before galleryPage changes, and sounds are rebased after the bodies are placed.
 */
#include "app/scenes/Galleries.h"

#include "app/home/HomeMenu.h"
#include "app/scenes/ScenePresets.h"
#include "app/scenes/SpeciesGallery.h"
#include "app/session/WorldSession.h"
#include "app/studio/StudioState.h"
#include "app/view/StageView.h"
#include "engine/core/App.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "ui/PointerGate.h"

namespace Kestrum2D {

using Engine::Rect;

int Galleries::GalleryPageCount() { return SpeciesGallery::PageCount(); }

Engine::Vec2 Galleries::GalleryPosition(int slot, int width, int height) {
  return SpeciesGallery::Position(slot, width, height);
}

void Galleries::PopulateGallery() {
  WorldSession& session = parts_.session;
  // Populate clears the cells but leaves old bodies to its caller, so the life state is reset
  // first.
  session.life->Restore(nullptr, *session.world);
  const int page = SpeciesGallery::ClampPage(galleryPage);
  SpeciesGallery::Populate(*session.world, page, [&session](const BodyPlacement& b) { return session.SpawnBody(b); });
  // Tall models are measured as drawn and shrunk to stand under the shelf above; further looks
  // catch the rows that rounding adds and the bodies that the top of the grid cut off.
  session.RebuildGeometry();
  // Each look reads the owner grid, so a shrink needs a rebuild before the next one. The loop ends
  // at the first look that shrinks nothing, and after six at the latest.
  for (int look = 0; look < 6; ++look) {
    if (!SpeciesGallery::FitUnderShelves(session.life->Creatures(), *session.world, page)) break;
    session.RebuildGeometry();
  }
  session.paused = true;
  parts_.stage.worldView.overview = true;
}

bool Galleries::TurnGalleryPage(int direction) {
  // Zero counts as forward. A refused turn returns before the snapshot, so pressing Back on page 0
  // keeps the existing undo state.
  const int page = galleryPage + (direction < 0 ? -1 : 1);
  if (parts_.session.scene != ScenePresets::Gallery || page < 0 || page >= GalleryPageCount()) return false;
  parts_.session.undo = host_.Snapshot();
  galleryPage = page;
  PopulateGallery();
  // The new page starts its own blasts and chains.
  host_.RebaseSounds();
  return true;
}

bool Galleries::OverGalleryNavigation(float px, float py) const {
  return parts_.session.scene == ScenePresets::Gallery && PointerGate::OverGalleryBox({px, py}, parts_.studio.ui.layout);
}

bool Galleries::Button(std::string_view icon, float x, float y, float width, float height, bool active) {
  return parts_.studio.ui.StudioButton(Rect(x, y, width, height), icon, "", active);
}

void Galleries::GalleryNavigation() {
  if (parts_.session.scene != ScenePresets::Gallery || parts_.home.menu) return;
  UiKit& ui = parts_.studio.ui;
  const UiLayout& l = ui.layout;
  const SpeciesGallery::Panel panel = SpeciesGallery::PanelAt(l.UIW, l.safeTop, l.safeRight);
  ui.UiSurface(panel.surface, UiPalette::toyCream, 16);
  const Rect& b = panel.back;
  if (Button("Back", b.x, b.y, b.width, b.height, false)) TurnGalleryPage(-1);
  const Rect& f = panel.forward;
  if (Button("Forward", f.x, f.y, f.width, f.height, false)) TurnGalleryPage(1);
  const Engine::Color muted = ui.OnSurface(panel.surface, ui.homeMuted);
  // The dots are drawn after the buttons are handled, so a click marks the new page in the same
  // pass.
  for (int i = 0; i < GalleryPageCount(); ++i) ui.Box(panel.Dot(i), i == galleryPage ? ui.mint : muted);
}

void Galleries::GalleryKeys() {
  if (parts_.session.scene != ScenePresets::Gallery || parts_.studio.keyboard || parts_.stage.viewMode) return;
  const Engine::Input& input = clock_.App().GetInput();
  if (input.GetKeyDown(Engine::Key::RightArrow)) TurnGalleryPage(1);
  else if (input.GetKeyDown(Engine::Key::LeftArrow)) TurnGalleryPage(-1);
}

}  // namespace Kestrum2D
