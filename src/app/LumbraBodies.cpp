// The body renderer in the frame: the geometry rebuild of a step, the paced body render and the
// outline pass.
#include <bit>
#include <cstdint>

#include "app/Lumbra.h"
#include "engine/core/App.h"

namespace Kestrum2D {

namespace {

std::int64_t Bits(float v) { return static_cast<std::int64_t>(std::bit_cast<std::int32_t>(v)); }

}  // namespace

BodySet Lumbra::Bodies() const {
  if (!session_.life) return {};
  const LifeWorld& bodiesOf = *session_.life;
  return {&bodiesOf, bodiesOf.Creatures()};
}

std::int64_t Lumbra::BodyInputs() const {
  // 64-bit wrapping arithmetic, done unsigned.
  auto h = static_cast<std::uint64_t>(static_cast<std::int64_t>(session_.world->Tick) * 1000003 + Bits(session_.clock));
  auto mix = [&h](std::int64_t v) { h = h * 31u + static_cast<std::uint64_t>(v); };
  const BodySet set = Bodies();
  mix(session_.paintActions);
  mix(studio_.selectedLife);
  mix(session_.world->Explosions);
  mix(static_cast<std::int64_t>(session_.world->Circuits.Devices.size()));
  mix(static_cast<std::int64_t>(session_.world->Fireworks.Particles.size()));
  mix(static_cast<std::int64_t>(set.bodies.size()));
  for (const CreatureState& c : set.bodies) {
    mix(c.id), mix(c.species), mix(c.action), mix(c.reaction);
    mix(Bits(c.x)), mix(Bits(c.y)), mix(Bits(c.direction)), mix(Bits(c.growth)), mix(Bits(c.health));
  }
  return static_cast<std::int64_t>(h);
}

void Lumbra::RebuildGeometry() {
  if (session_.bodies && session_.world) session_.bodies->UpdateCollisionGeometry(*session_.world, Bodies());
}

void Lumbra::RenderBodies(bool geometry) {
  if (!session_.bodies || !session_.world) return;
  const float now = Now();
  if (now <= session_.bodiesAt) return;
  const std::int64_t inputs = BodyInputs();
  if (!geometry && inputs == session_.bodiesInputs && now < session_.bodiesIdleAt) return;
  session_.bodiesInputs = inputs;
  session_.bodiesAt = now + 1.0f / 30.0f;
  session_.bodiesIdleAt = now + 0.1f;
  session_.bodies->Render(*session_.world, Bodies(), session_.clock, geometry);
}

RgbaF Lumbra::OutlineInk() const {
  // The campaign run, the playground and the profile's outline cosmetic join here.
  return BodyOutlinePass::Ink(false, 0, false, Now());
}

void Lumbra::OutlineBodies() {
  if (!session_.bodies || home_.menu || !session_.world) return;
  session_.outline.Run(session_.bodies->DisplayTexture(), session_.world->Width(), OutlineInk(), static_cast<int>(GetApp().FrameCount()),
              &session_.bodies->DisplayBoxes());
}

std::shared_ptr<Engine::Texture2D> Lumbra::OutlinedBodies(std::vector<PixelPainter::Box>* used) const {
  if (!session_.bodies) return nullptr;
  if (used) *used = session_.bodies->DisplayBoxes();
  return session_.outline.Outlined(session_.bodies->DisplayTexture(), used);
}

}  // namespace Kestrum2D
