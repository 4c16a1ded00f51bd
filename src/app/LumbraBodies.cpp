// The body renderer in the frame; the world session does the work.
#include "app/Lumbra.h"
#include "engine/core/App.h"

namespace Kestrum2D {

BodySet Lumbra::Bodies() const { return session_.Bodies(); }

std::int64_t Lumbra::BodyInputs() const { return session_.BodyInputs(studio_.selectedLife); }

void Lumbra::RebuildGeometry() { session_.RebuildGeometry(); }

void Lumbra::RenderBodies(bool geometry) { session_.RenderBodies(geometry, studio_.selectedLife); }

void Lumbra::OutlineBodies() {
  if (!home_.menu) session_.OutlineBodies(static_cast<int>(GetApp().FrameCount()));
}

std::shared_ptr<Engine::Texture2D> Lumbra::OutlinedBodies(std::vector<PixelPainter::Box>* used) const {
  return session_.OutlinedBodies(used);
}

// No campaign run or playground runs in this build, so bodies always take the sandbox scale.
void Lumbra::SyncBodyScale() { LifeWorld::BodyScale = static_cast<float>(SandboxBodyScale); }

void Lumbra::ClearLife() { session_.ClearLife(); }

void Lumbra::PlaceBody(float x, float y) { session_.PlaceBody(studio_.selectedLife, x, y); }

bool Lumbra::SpawnBody(const BodyPlacement& body) { return session_.SpawnBody(body); }

void Lumbra::KeepCreaturesOnScreen() { session_.KeepCreaturesOnScreen(stage_.worldView); }

}  // namespace Kestrum2D
