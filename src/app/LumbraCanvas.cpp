#include <algorithm>

#include "app/CanvasResize.h"
#include "app/Lumbra.h"
#include "app/ScenePresets.h"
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
  if (!preset && screenW == canvasWidth && screenH == canvasHeight && !canvasExpanded && !canvasPlayground) return;
  // Remember the screen first: a world that cannot be refitted is kept as it is and not tried
  // again every frame.
  canvasWidth = screenW;
  canvasHeight = screenH;
  canvasExpanded = false;
  canvasPlayground = false;

  Layout();
  const Vec2 oldCenter = worldView.center;
  const float oldZoom = worldView.zoom;
  const SavedWorld source = Snapshot();
  const int span = CanvasSpan(scene);
  int shift = 0;
  try {
    const float aspect = worldView.field.width / worldView.field.height;
    CanvasResize::Size size = CanvasResize::FitDimensions(source, aspect, span);
    SavedWorld record = CanvasResize::Reframe(source, size.width, size.height, preset);
    shift = CanvasResize::Shift(source.width, size.width);
    // The new grid is filled before it replaces the old one, so a failure keeps the world.
    std::unique_ptr<SandWorld> grid = BuildWorld(record);
    // The bodies move into the same life world; a refusal keeps them and the grid.
    life->Restore(&record.creatures, *grid);
    world = std::move(grid);
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Canvas refit kept the world: ") + e.what());
    return;
  }
  const int w = world->Width(), h = world->Height();
  cursor.x = std::clamp(cursor.x + static_cast<float>(shift), 0.0f, static_cast<float>(w - 1));
  cursor.y = std::clamp(cursor.y, 0.0f, static_cast<float>(h - 1));

  ReplaceCanvas();

  worldView.overview = true;
  viewDragging = rightPanning = false;
  accum = 0;
  worldView.zoom = 1;
  worldView.center = {static_cast<float>(w) / 2, static_cast<float>(h) / 2};
  stroke = previous = false;

  if (bodies) bodies->Render(*world, Bodies(), clock, false);
  view->Draw(*world, true, 0);
  Layout();
  if (viewMode) {
    worldView.overview = false;
    worldView.floorAnchored = false;
    worldView.zoom = oldZoom;
    worldView.center = oldCenter + Vec2{static_cast<float>(shift), 0};
    worldView.ClampView();
    viewDragging = rightPanning = stroke = false;
  }
  // Campaign levels and playgrounds are framed here with the game modes.
}

float Lumbra::SnapshotCanvasAspect(const SavedWorld& saved) const {
  // Records of playgrounds are shown above the playground bar; that height joins here with the
  // game modes.
  (void)saved;
  return worldView.field.height > 0 ? worldView.field.width / worldView.field.height : 1;
}

int Lumbra::CanvasSpan(int scene) {
  // Campaign levels and playgrounds use 1; the animal gallery too, so every shelf is in view.
  return scene == ScenePresets::Gallery ? 1 : CanvasResize::SandboxSpan;
}

SavedWorld Lumbra::FitRecord(const SavedWorld& saved) const {
  if (canvasWidth <= 0) return saved;  // nothing laid out yet: the world keeps its own size
  CanvasResize::Size size = CanvasResize::FitDimensions(saved, SnapshotCanvasAspect(saved), CanvasSpan(saved.scene));
  return CanvasResize::Reframe(saved, size.width, size.height, false);
}

}  // namespace Kestrum2D
