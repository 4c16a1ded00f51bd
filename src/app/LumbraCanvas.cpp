#include <algorithm>

#include "app/session/CanvasResize.h"
#include "app/Lumbra.h"
#include "app/scenes/ScenePresets.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "render/MaterialCanvas.h"

namespace Kestrum2D {

using Engine::Vec2;

std::unique_ptr<SandWorld> Lumbra::BuildWorld(const SavedWorld& record) {
  const int oldW = SandWorld::W, oldH = SandWorld::H;
  try {
    SandWorld::Configure(record.width, record.height);
    auto grid = std::make_unique<SandWorld>();
    grid->Restore(record);
    return grid;
  } catch (...) {
    SandWorld::Configure(oldW, oldH);
    throw;
  }
}

void Lumbra::AdaptCanvas(bool preset) {
  Engine::App& app = GetApp();
  const int screenW = app.ScreenWidth(), screenH = app.ScreenHeight();
  // Campaign levels (expanded or not) and playgrounds join the change test here.
  if (!preset && screenW == session_.canvasWidth && screenH == session_.canvasHeight && !session_.canvasExpanded && !session_.canvasPlayground) return;
  // Remember the screen first: a world that cannot be refitted is kept as it is and not tried
  // again every frame.
  session_.canvasWidth = screenW;
  session_.canvasHeight = screenH;
  session_.canvasExpanded = false;
  session_.canvasPlayground = false;

  Layout();
  const Vec2 oldCenter = stage_.worldView.center;
  const float oldZoom = stage_.worldView.zoom;
  const SavedWorld source = Snapshot();
  const int span = CanvasSpan(session_.scene);
  int shift = 0;
  try {
    const float aspect = stage_.worldView.field.width / stage_.worldView.field.height;
    CanvasResize::Size size = CanvasResize::FitDimensions(source, aspect, span);
    SavedWorld record = CanvasResize::Reframe(source, size.width, size.height, preset);
    shift = CanvasResize::Shift(source.width, size.width);
    // The new grid is filled before it replaces the old one, so a failure keeps the world.
    std::unique_ptr<SandWorld> grid = BuildWorld(record);
    // The bodies move into the same life world; a refusal keeps them and the grid.
    session_.life->Restore(&record.creatures, *grid);
    session_.world = std::move(grid);
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Canvas refit kept the world: ") + e.what());
    return;
  }
  const int w = session_.world->Width(), h = session_.world->Height();
  studio_.cursor.x = std::clamp(studio_.cursor.x + static_cast<float>(shift), 0.0f, static_cast<float>(w - 1));
  studio_.cursor.y = std::clamp(studio_.cursor.y, 0.0f, static_cast<float>(h - 1));

  ReplaceCanvas();

  stage_.worldView.overview = true;
  stage_.viewDragging = stage_.rightPanning = false;
  session_.accum = 0;
  stage_.worldView.zoom = 1;
  stage_.worldView.center = {static_cast<float>(w) / 2, static_cast<float>(h) / 2};
  studio_.stroke = studio_.previous = false;

  if (session_.bodies) session_.bodies->Render(*session_.world, Bodies(), session_.clock, false);
  session_.view->Draw(*session_.world, true, 0);
  Layout();
  if (stage_.viewMode) {
    stage_.worldView.overview = false;
    stage_.worldView.floorAnchored = false;
    stage_.worldView.zoom = oldZoom;
    stage_.worldView.center = oldCenter + Vec2{static_cast<float>(shift), 0};
    stage_.worldView.ClampView();
    stage_.viewDragging = stage_.rightPanning = studio_.stroke = false;
  }
  // Campaign levels and playgrounds are framed here with the game modes.
}

float Lumbra::SnapshotCanvasAspect(const SavedWorld& saved) const {
  // Records of playgrounds are shown above the playground bar; that height joins here with the
  // game modes.
  (void)saved;
  return stage_.worldView.field.height > 0 ? stage_.worldView.field.width / stage_.worldView.field.height : 1;
}

int Lumbra::CanvasSpan(int scene) {
  // Campaign levels and playgrounds use 1; the animal gallery too, so every shelf is in view.
  return scene == ScenePresets::Gallery ? 1 : CanvasResize::SandboxSpan;
}

SavedWorld Lumbra::FitRecord(const SavedWorld& saved) const {
  if (session_.canvasWidth <= 0) return saved;  // nothing laid out yet: the world keeps its own size
  CanvasResize::Size size = CanvasResize::FitDimensions(saved, SnapshotCanvasAspect(saved), CanvasSpan(saved.scene));
  return CanvasResize::Reframe(saved, size.width, size.height, false);
}

}  // namespace Kestrum2D
