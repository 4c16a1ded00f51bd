#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "world/SandWorld.h"

namespace Kestrum2D::HeatScenes {

// Every counter, mark and layer a heat rule may leave behind, beside the cells and the chunk
// arrays: the name of the first that differs between a and b, empty when they agree.
inline std::string LayersDiffer(const SandWorld& a, const SandWorld& b) {
  if (a.Cooled != b.Cooled || a.Burned != b.Burned || a.Explosions != b.Explosions || a.Grown != b.Grown ||
      a.Corroded != b.Corroded)
    return "counters";
  if (a.ReactionTick != b.ReactionTick || a.ReactionType != b.ReactionType || a.ReactionX != b.ReactionX ||
      a.ReactionY != b.ReactionY)
    return "reaction mark";
  if (a.Discovered != b.Discovered) return "discoveries";
  const auto sameBlasts = [](const std::vector<Blast>& p, const std::vector<Blast>& q) {
    return p.size() == q.size() && (p.empty() || std::memcmp(p.data(), q.data(), p.size() * sizeof(Blast)) == 0);
  };
  if (!sameBlasts(a.Blasts, b.Blasts) || !sameBlasts(a.VisualBlasts, b.VisualBlasts)) return "blasts";
  if (a.PendingBlasts.size() != b.PendingBlasts.size()) return "pending blasts";
  for (std::size_t k = 0; k < a.PendingBlasts.size(); ++k) {
    const PendingBlast& p = a.PendingBlasts[k];
    const PendingBlast& q = b.PendingBlasts[k];
    if (p.x != q.x || p.y != q.y || p.radius != q.radius || p.powerful != q.powerful) return "pending blasts";
  }
  if (a.Fireworks.Particles != b.Fireworks.Particles || a.Fireworks.Launched != b.Fireworks.Launched ||
      a.Fireworks.Burst != b.Fireworks.Burst)
    return "fireworks";
  if (a.CellSeedBase() != b.CellSeedBase()) return "cell seed";
  return {};
}

struct Box {
  int x, y, w, h;
  Element kind;
  int celsius = 0;  // 0: the kind's own temperature
};

struct Scene {
  const char* name;
  int width;
  std::vector<Box> boxes;  // over a stone floor two cells high
  int ticks = 48;
};

// Burning, melting and blasting, 120 cells high. 170 wide: the last chunk column is narrow.
inline const std::vector<Scene>& Scenes() {
  using E = Element;
  static const std::vector<Scene> scenes = {
      {"wood, oil, coal and plants burning", 170,
       {{4, 2, 40, 40, E::Wood}, {44, 2, 30, 30, E::Oil}, {80, 2, 30, 20, E::Coal}, {115, 2, 40, 3, E::Soil},
        {115, 5, 40, 20, E::Plant}, {4, 42, 150, 3, E::Fire}, {60, 32, 40, 4, E::Lava}}},
      {"ice, lava into water, steam", 170,
       {{0, 2, 80, 30, E::Water}, {20, 60, 40, 20, E::Lava}, {90, 2, 40, 30, E::Ice}, {130, 2, 40, 20, E::Snow},
        {90, 40, 70, 20, E::Steam}, {100, 32, 30, 6, E::Stone, 900}, {0, 90, 160, 10, E::Steam}}},
      {"gunpowder, fireworks and explosives lit", 176,
       {{10, 2, 30, 6, E::Gunpowder}, {60, 2, 8, 8, E::Explosive}, {100, 2, 6, 6, E::Firework}, {10, 8, 120, 2, E::Fire},
        {140, 2, 30, 10, E::Water}, {20, 40, 100, 20, E::Sand}, {70, 2, 20, 10, E::Wood}}},
  };
  return scenes;
}

inline constexpr int Height = 120;

// Paints the scene into w (configured scene.width x Height).
inline void Build(SandWorld& w, const Scene& scene) {
  w.Rect(0, 0, w.Width(), 2, Element::Stone);
  for (const Box& b : scene.boxes) {
    w.Rect(b.x, b.y, b.w, b.h, b.kind);
    if (b.celsius != 0)
      for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) w.temperature[w.Id(x, y)] = static_cast<std::int16_t>(b.celsius);
  }
}

}  // namespace Kestrum2D::HeatScenes
