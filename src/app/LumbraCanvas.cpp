// The grid refitted to the screen: the world session rebuilds the world, the view and the
// studio follow it here.
#include <algorithm>

#include "app/Lumbra.h"
#include "engine/core/App.h"

namespace Kestrum2D {

using Engine::Vec2;

void Lumbra::AdaptCanvas(bool preset) {
  Engine::App& app = GetApp();
  if (!session_.TakeScreen(app.ScreenWidth(), app.ScreenHeight(), preset)) return;

  Layout();
  WorldView& wv = stage_.worldView;
  const Vec2 oldCenter = wv.center;
  const float oldZoom = wv.zoom;
  const std::optional<int> moved =
      session_.Refit(wv.field.width / wv.field.height, CanvasSpan(session_.scene), preset, RecordExtras());
  if (!moved) return;
  const int shift = *moved;
  const int w = session_.world->Width(), h = session_.world->Height();
  studio_.cursor.x = std::clamp(studio_.cursor.x + static_cast<float>(shift), 0.0f, static_cast<float>(w - 1));
  studio_.cursor.y = std::clamp(studio_.cursor.y, 0.0f, static_cast<float>(h - 1));

  wv.overview = true;
  stage_.viewDragging = stage_.rightPanning = false;
  wv.zoom = 1;
  wv.center = {static_cast<float>(w) / 2, static_cast<float>(h) / 2};
  studio_.stroke = studio_.previous = false;

  session_.DrawNow();
  Layout();
  if (stage_.viewMode) {
    wv.overview = false;
    wv.floorAnchored = false;
    wv.zoom = oldZoom;
    wv.center = oldCenter + Vec2{static_cast<float>(shift), 0};
    wv.ClampView();
    stage_.viewDragging = stage_.rightPanning = studio_.stroke = false;
  }
  // Campaign levels and playgrounds are framed here with the game modes.
}

float Lumbra::SnapshotCanvasAspect(const SavedWorld& saved) const {
  // Records of playgrounds are shown above the playground bar; that height joins here with the
  // game modes.
  (void)saved;
  const WorldView& wv = stage_.worldView;
  return wv.field.height > 0 ? wv.field.width / wv.field.height : 1;
}

int Lumbra::CanvasSpan(int scene) { return WorldSession::CanvasSpan(scene); }

SavedWorld Lumbra::FitRecord(const SavedWorld& saved) const {
  return session_.FitRecord(saved, SnapshotCanvasAspect(saved));
}

}  // namespace Kestrum2D
