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
  if (!life) return {};
  const LifeWorld& bodiesOf = *life;
  return {&bodiesOf, bodiesOf.Creatures()};
}

std::int64_t Lumbra::BodyInputs() const {
  // 64-bit wrapping arithmetic, done unsigned.
  auto h = static_cast<std::uint64_t>(static_cast<std::int64_t>(world->Tick) * 1000003 + Bits(clock));
  auto mix = [&h](std::int64_t v) { h = h * 31u + static_cast<std::uint64_t>(v); };
  const BodySet set = Bodies();
  mix(paintActions);
  mix(selectedLife);
  mix(world->Explosions);
  mix(static_cast<std::int64_t>(world->Circuits.Devices.size()));
  mix(static_cast<std::int64_t>(world->Fireworks.Particles.size()));
  mix(static_cast<std::int64_t>(set.bodies.size()));
  for (const CreatureState& c : set.bodies) {
    mix(c.id), mix(c.species), mix(c.action), mix(c.reaction);
    mix(Bits(c.x)), mix(Bits(c.y)), mix(Bits(c.direction)), mix(Bits(c.growth)), mix(Bits(c.health));
  }
  return static_cast<std::int64_t>(h);
}

void Lumbra::RebuildGeometry() {
  if (bodies && world) bodies->UpdateCollisionGeometry(*world, Bodies());
}

void Lumbra::RenderBodies(bool geometry) {
  if (!bodies || !world) return;
  const float now = Now();
  if (now <= bodiesAt) return;
  const std::int64_t inputs = BodyInputs();
  if (!geometry && inputs == bodiesInputs && now < bodiesIdleAt) return;
  bodiesInputs = inputs;
  bodiesAt = now + 1.0f / 30.0f;
  bodiesIdleAt = now + 0.1f;
  bodies->Render(*world, Bodies(), clock, geometry);
}

RgbaF Lumbra::OutlineInk() const {
  // The campaign run, the playground and the profile's outline cosmetic join here.
  return BodyOutlinePass::Ink(false, 0, false, Now());
}

void Lumbra::OutlineBodies() {
  if (!bodies || menu || !world) return;
  outline.Run(bodies->DisplayTexture(), world->Width(), OutlineInk(), static_cast<int>(GetApp().FrameCount()),
              &bodies->DisplayBoxes());
}

std::shared_ptr<Engine::Texture2D> Lumbra::OutlinedBodies(std::vector<PixelPainter::Box>* used) const {
  if (!bodies) return nullptr;
  if (used) *used = bodies->DisplayBoxes();
  return outline.Outlined(bodies->DisplayTexture(), used);
}

}  // namespace Kestrum2D
