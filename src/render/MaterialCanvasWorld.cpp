// The canvas's side of the grid: what a sync reads of a SandWorld.
#include "engine/core/App.h"
#include "render/MaterialCanvas.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

MaterialCanvas::MaterialCanvas() : MaterialCanvas(SandWorld::W, SandWorld::H) {}

MaterialCanvas::Source MaterialCanvas::SourceOf(SandWorld& world) {
  Source s;
  s.world = &world;
  // The process-wide size: a world built under another size is packed whole every time.
  s.width = SandWorld::W;
  s.height = SandWorld::H;
  s.cells = &world.cells;
  s.life = &world.life;
  s.temperature = &world.temperature;
  s.stamps = &world.ChangeStamps();
  s.chunkColumns = world.ChunkColumns();
  s.chunkRows = world.ChunkRows();
  s.allChangedEpoch = world.AllChangedEpoch();
  return s;
}

bool MaterialCanvas::Sync(SandWorld& world) {
  // Consuming first makes the chunk arrays match the grid; read them afterwards.
  const int32_t epoch = world.ConsumeChanges();
  Source s = SourceOf(world);
  s.consumeChanges = [epoch] { return epoch; };
  return Sync(s);
}

void MaterialCanvas::Draw(SandWorld& world, bool paused, float frameTime) {
  const int32_t epoch = world.ConsumeChanges();
  Source s = SourceOf(world);
  s.consumeChanges = [epoch] { return epoch; };
  Draw(s, paused, frameTime);
}

void MaterialCanvas::Draw(SandWorld& world, bool paused) {
  const Engine::App* app = Engine::App::Current();
  Draw(world, paused, app ? static_cast<float>(app->DeltaTime()) : 0.0f);
}

}  // namespace Kestrum2D
