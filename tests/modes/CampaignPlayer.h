#pragma once
// Plays a campaign level the way the app does: strokes and placements charged to the run, the
// grid and life stepped every 0.025 s, the bodies' collision geometry drawn after each step, and
// the run stepped with the room's observation.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "life/LifeWorld.h"
#include "models/kit/BodyModels.h"
#include "render/NativeBodies.h"
#include "modes/campaign/CampaignCatalog.h"
#include "modes/campaign/CampaignRun.h"
#include "modes/campaign/CampaignWorld.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

class CampaignPlayer {
 public:
  static constexpr float StepSeconds = 0.025f;

  explicit CampaignPlayer(int levelId, bool hard = false)
      : room(CampaignCatalog::Get(levelId)), run(room.Start(world, life, hard)) {
    BodyModels::Install();
    Geometry();
  }
  CampaignPlayer(const CampaignPlayer&) = delete;
  CampaignPlayer& operator=(const CampaignPlayer&) = delete;

  // A brush dab of a material (0 erases) as a disc at room point (x, y); true when charged.
  bool Paint(int token, int x, int y, int radius) { return Line(token, x, y, x, y, radius); }

  // A dragged stroke from (x0, y0) to (x1, y1): one action, charged only when it changed the
  // world, and refused when the material's allowance cannot cover it.
  bool Line(int token, int x0, int y0, int x1, int y1, int radius) {
    if (!run.CanUse(token)) return false;
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    std::vector<std::uint16_t> old = world.cells;
    const int before = Cells(token);
    SandWorld trial = world;
    auto stroke = [&](SandWorld& w) {
      for (int i = 0; i <= steps; ++i) {
        const int x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps;
        const int y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
        const CampaignWorld::Cell at = room.At(x, y);
        w.Paint(at.x, at.y, radius, token);
      }
    };
    stroke(trial);
    const int added = token == 0 ? 0 : Count(trial, token) - before;
    if (!run.CanSpendStock(token, added)) return false;
    stroke(world);
    run.SpendStock(token, added);
    bool relevant = false;
    for (int i = 0; i <= steps; ++i) {
      const int x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps;
      const int y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
      const CampaignWorld::Cell at = room.At(x, y);
      relevant = room.Witness(token, at.x, at.y, &world, &life) || relevant;
    }
    return run.RecordAction(token, old != world.cells, relevant);
  }

  // A body token (1000 + species) placed at room point (x, y).
  bool Place(int token, int x, int y) {
    if (!run.CanUse(token)) return false;
    const CampaignWorld::Cell at = room.At(x, y);
    const int before = life.Count();
    life.Spawn(token - 1000, static_cast<float>(at.x), static_cast<float>(at.y), world);
    return run.RecordAction(token, life.Count() > before, room.Witness(token, at.x, at.y, &world, &life));
  }

  // A tap with the Switch tool on the switch at room point (x, y).
  bool Toggle(int x, int y) {
    if (!run.CanUse(29)) return false;
    const CampaignWorld::Cell at = room.At(x, y);
    const bool flipped = world.Circuits.Toggle(static_cast<float>(at.x), static_cast<float>(at.y));
    return run.RecordAction(29, flipped, room.Witness(29, at.x, at.y, &world, &life));
  }

  void Geometry() { bodies.UpdateCollisionGeometry(world, {&life, life.Creatures()}); }
  void Step() {
    world.Step();
    life.Step(world, StepSeconds);
    Geometry();
    last = room.Observe(world, life);
    run.Step(last, StepSeconds);
  }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / StepSeconds)); i < n && !run.Finished(); ++i) Step();
  }
  void RunToEnd() {
    while (!run.Finished()) Step();
  }

  int Cells(int code) const { return Count(world, code); }
  static int Count(const SandWorld& w, int code) { return w.Count(code); }

  // Campaign rooms place bodies at scale 1; the scale is put back afterwards.
  struct BodyScaleOne {
    float saved = LifeWorld::BodyScale;
    BodyScaleOne() { LifeWorld::BodyScale = 1; }
    ~BodyScaleOne() { LifeWorld::BodyScale = saved; }
  } scaleOne;
  SandWorld world;
  LifeWorld life;
  CampaignWorld room;
  CampaignRun run;
  NativeBodies bodies{world.Width(), world.Height()};
  CampaignObservation last;

};

}  // namespace Kestrum2D
