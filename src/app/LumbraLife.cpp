/*
 * Places, erases and clears the bodies of the session's life world and keeps moving creatures
 * inside the visible part of it. PlaceBody serves the player's selection and reports with notes,
 * while SpawnBody takes a prepared placement and answers with true or false. Both compare the body
 * count before and after Spawn to learn whether one was added.
 */
#include <algorithm>

#include "app/Lumbra.h"
#include "life/vehicles/DynamicProps.h"

namespace Kestrum2D {

// No campaign run or playground runs in this build, so bodies always take the sandbox scale.
void Lumbra::SyncBodyScale() { LifeWorld::BodyScale = static_cast<float>(SandboxBodyScale); }

void Lumbra::ClearLife() {
  session_.life->Restore(nullptr, *session_.world);
  session_.life->RestoreStats(nullptr);
}

void Lumbra::PlaceBody(float x, float y) {
  const int species = studio_.selectedLife;
  if (!LifeWorld::ValidSpecies(species)) return;
  const std::string name(LifeWorld::SpeciesOf(species).Name);
  // A nearby toy is turned instead of a second one being placed on it, so this must come before
  // Spawn.
  if (session_.life->FlipNearbyToy(species, x, y) != 0) {
    Note(name + " turned around");
    return;
  }
  const int before = session_.life->Count();
  std::string text = session_.life->Spawn(species, x, y, *session_.world);
  const bool added = session_.life->Count() > before;
  if (added && LifeWorld::AimsInward(species)) text += " \u00b7 tap it again to turn it around";
  if (!text.empty()) Note(text);
  // The guided experiments and the campaign hear of an added body here.
}

bool Lumbra::SpawnBody(const BodyPlacement& body) {
  if (!LifeWorld::ValidSpecies(body.species)) return false;
  const int before = session_.life->Count();
  session_.life->Spawn(body.species, body.x, body.y, *session_.world);
  if (session_.life->Count() == before) return false;
  CreatureState& c = session_.life->Creatures().back();
  // The new body is taken to be the last in the list. A direction of 0 or a growth of 0 or less
  // keeps what Spawn chose; a direction of -3 becomes -1.
  if (body.direction != 0) c.direction = body.direction > 0 ? 1.0f : -1.0f;
  if (body.growth > 0) c.growth = body.growth;
  return true;
}

void Lumbra::EraseBodies(float x, float y) { session_.life->Erase(x, y, static_cast<float>(studio_.brush)); }

void Lumbra::KeepCreaturesOnScreen() {
  if (session_.captureReview || stage_.worldView.field.width < 1 || stage_.worldView.field.height < 1) return;
  const Engine::Rect free = stage_.worldView.ViewWorkspace();
  const Engine::Vec2 a = stage_.worldView.Cell({free.x, free.yMax()});
  const Engine::Vec2 b = stage_.worldView.Cell({free.xMax(), free.y});
  const float W = static_cast<float>(session_.world->Width()), H = static_cast<float>(session_.world->Height());
  const float left = std::max(0.0f, std::min(a.x, b.x));
  const float right = std::min(W, std::max(a.x, b.x));
  const float top = std::min(H, std::max(a.y, b.y));
  // From 8 cells up the two side margins cannot overlap: they are either 3 each or at most 30
  // percent of the width each.
  if (right - left < 8) return;
  const float limit = 0.3f * (right - left);
  for (CreatureState& c : session_.life->Creatures()) {
    const Species& sp = LifeWorld::SpeciesOf(c);
    if (c.health <= 0 || c.trapped || sp.Speed() <= 0 || LifeWorld::Is(c.species, SpeciesCategory::Plants)) continue;
    if (c.x < left || c.x > right) continue;
    const float size = std::max(2.0f, sp.Height() * std::max(c.growth, 0.2f));
    float margin = 0.9f * size;
    if (margin < 3) margin = 3;
    else if (margin > limit) margin = limit;
    // With 100 cells in view, a size of 10 gives a margin of 9, so a creature 4 cells from the
    // left edge moves to 9 and faces right.
    if (c.x < left + margin) {
      c.x = left + margin;
      c.direction = 1;
    } else if (c.x > right - margin) {
      c.x = right - margin;
      c.direction = -1;
    }
    // Only creatures near the top edge are lowered; those a full size or more above it are left
    // alone.
    if (c.y > top - 0.6f * size && c.y < top + size) {
      c.y = std::max(0.0f, top - 0.6f * size);
      c.vy = std::min(c.vy, 0.0f);
    }
  }
}

}  // namespace Kestrum2D
