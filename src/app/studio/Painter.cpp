#include "app/studio/Painter.h"

#include <algorithm>

#include "app/AppClock.h"
#include "app/overlays/Overlays.h"
#include "app/session/WorldSession.h"
#include "app/sound/SoundAndFeel.h"
#include "app/studio/Brush.h"
#include "app/studio/Strokes.h"
#include "app/studio/StudioHost.h"
#include "app/studio/StudioState.h"
#include "app/view/StageView.h"
#include "ui/ItemTokens.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {

using Engine::Vec2;

void Painter::BeginCanvasPointer(Vec2 p) {
  if (stage_.rightPanning) return;
  stage_.viewDragging = stage_.rightPanning = studio_.stroke = studio_.previous = false;
  if (!host_.CanvasPointerAllowed(p)) return;
  if (stage_.viewMode) {
    stage_.viewDragLast = p;
    stage_.viewDragging = true;
    return;
  }
  // A press on a placed switch with the Switch tool is the switch's tap (CircuitUI), not a stroke.
  if (studio_.switches.OverSwitch(p)) return;
  studio_.campaignStrokeCharged = false;
  studio_.stroke = true;
  host_.Backup();  // campaign runs keep no undo copy; they join here with the game modes
}

void Painter::ContinueCanvasPointer(Vec2 p, bool initial) {
  if (!host_.CanvasPointerAllowed(p)) {
    stage_.viewDragging = stage_.rightPanning = studio_.stroke = studio_.previous = false;
    return;
  }
  if (stage_.rightPanning) return;
  if (stage_.viewMode) {
    if (stage_.viewDragging) {
      host_.PanView(p - stage_.viewDragLast);
      stage_.viewDragLast = p;
    }
    return;
  }
  if (!studio_.stroke) return;
  if (studio_.switches.OverSwitch(p)) {
    stage_.viewDragging = stage_.rightPanning = studio_.stroke = studio_.previous = false;
    return;
  }
  const float now = clock_.Now();
  if (!initial && now <= studio_.paintAt) return;
  Vec2 c = stage_.worldView.Cell(p);
  studio_.cursor = c;
  if (studio_.previous && studio_.selectedLife < 0) {
    Strokes::Fill(studio_.last, c, [this](float x, float y) { Place(x, y, false); });
  } else {
    Place(c.x, c.y, initial);
  }
  studio_.previous = true;
  studio_.last = studio_.cursor;
  studio_.paintAt = now + Strokes::SampleSeconds;
}

void Painter::EndCanvasPointer() { stage_.viewDragging = studio_.stroke = studio_.previous = false; }

void Painter::Place(float x, float y, bool initial) {
  if (stage_.viewMode || stage_.rightPanning) return;
  const int token = SelectedToken();
  if (!ItemTokens::Valid(token)) return;
  // Campaign runs and finished playgrounds refuse placements here with the game modes.
  if (initial) {
    ++session_.paintActions;
    if (studio_.selectedLife >= 0) {
      session_.PlaceBody(studio_.selectedLife, x, y);
      return;
    }
    if (studio_.selected == Code(Element::Battery) || studio_.selected == Code(Element::Lamp) || studio_.selected == Code(Element::Switch)) {
      if (!session_.PlaceDevice(studio_.selected, static_cast<int>(x), static_cast<int>(y))) {
        overlays_.Note("Needs an empty 13 \u00d7 13 space");
        return;
      }
      overlays_.Note(ItemTokens::Name(studio_.selected) + " placed \u00b7 connect both copper terminals");
      // The guided experiments and the campaign hear of the placement here.
      return;
    }
    if (studio_.selected == Code(Element::Firework)) {
      int cx = static_cast<int>(x), cy = static_cast<int>(y);
      if (session_.world->Inside(cx, cy) && session_.world->cells[session_.world->Id(cx, cy)] == 0) session_.world->Set(cx, cy, Element::Firework, 0);
      return;
    }
  } else if (studio_.selectedLife >= 0 || studio_.selected == Code(Element::Battery) || studio_.selected == Code(Element::Lamp) ||
             studio_.selected == Code(Element::Switch) || studio_.selected == Code(Element::Firework)) {
    return;
  }
  if (studio_.selected == 0) {
    session_.EraseBodies(x, y, studio_.brush);
    session_.world->Circuits.Erase(*session_.world, x, y, static_cast<float>(studio_.brush));
  }
  if (!Brush::PaintCampaignStamp(*session_.world, nullptr, studio_.selected, x, y, studio_.brush)) {
    overlays_.Note("Not enough " + ItemTokens::Name(studio_.selected) + " \u00b7 use Size \u2212 for a smaller brush");
    return;
  }
  ++session_.paintActions;
  // The garden guide and the guided experiments hear of a fresh stroke here.
}

// Tools that place one thing at the pointer instead of painting a disc.
bool Painter::SinglePlacement() const {
  return studio_.selectedLife >= 0 || studio_.selected == Code(Element::Battery) || studio_.selected == Code(Element::Lamp) ||
         studio_.selected == Code(Element::Switch) || studio_.selected == Code(Element::Firework);
}

int Painter::SelectedToken() const { return ItemTokens::CurrentTool(studio_.selected, studio_.selectedLife); }

void Painter::SelectMaterial(int code) {
  if (!MaterialCodes::Valid(code)) return;
  // A running campaign level refuses codes it does not offer, and sets the brush of its
  // stock-limited tools, here with the game modes.
  host_.SetViewMode(false);
  studio_.selected = static_cast<std::uint16_t>(code);
  studio_.selectedLife = -1;
  Remember(code);
  overlays_.Note(ItemTokens::MaterialNotice(code));
}

void Painter::SelectToken(int token) {
  if (token >= ItemTokens::LifeOffset) {
    if (!ItemTokens::Valid(token)) return;
    host_.SetViewMode(false);
    studio_.selectedLife = token - ItemTokens::LifeOffset;
    Remember(token);
    overlays_.Note(ItemTokens::SpeciesNotice(studio_.selectedLife));
    return;
  }
  SelectMaterial(token);
}

void Painter::Remember(int token) {
  studio_.collections.reducedMotion = feel_.reducedMotion;
  studio_.collections.Remember(token);
}

void Painter::TogglePlayback() {
  // A finished campaign run or playground keeps its world still here.
  session_.paused = !session_.paused;
}

void Painter::Undo() {
  if (!session_.undo) {
    overlays_.Note("Nothing to undo yet");
    return;
  }
  SavedWorld current = host_.Snapshot();
  try {
    host_.Restore(*session_.undo);
  } catch (const std::exception& e) {
    overlays_.Note(std::string("Undo failed: ") + e.what());
    return;
  }
  session_.undo = std::move(current);
  overlays_.Note("Previous world restored");
}

void Painter::ClearSandbox(SandWorld& grid) {
  grid.Clear();
  // The life world removes every body and resets its counters here.
}

}  // namespace Kestrum2D
