#include <algorithm>

#include "app/studio/Brush.h"
#include "app/Lumbra.h"
#include "app/studio/Strokes.h"
#include "engine/core/App.h"
#include "life/tables/SpeciesTable.h"
#include "ui/ItemTokens.h"
#include "world/AddedMaterials.h"
#include "world/ElementCatalog.h"
#include "world/InteractionTables.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {

using Engine::Vec2;

// ------------------------------------------------------------------------------------ strokes

void Lumbra::BeginCanvasPointer(Vec2 p) {
  if (stage_.rightPanning) return;
  stage_.viewDragging = stage_.rightPanning = studio_.stroke = studio_.previous = false;
  if (!CanvasPointerAllowed(p)) return;
  if (stage_.viewMode) {
    stage_.viewDragLast = p;
    stage_.viewDragging = true;
    return;
  }
  // A press on a placed switch with the Switch tool is the switch's tap (CircuitUI), not a stroke.
  if (OverSwitch(p)) return;
  studio_.campaignStrokeCharged = false;
  studio_.stroke = true;
  Backup();  // campaign runs keep no undo copy; they join here with the game modes
}

void Lumbra::ContinueCanvasPointer(Vec2 p, bool initial) {
  if (!CanvasPointerAllowed(p)) {
    stage_.viewDragging = stage_.rightPanning = studio_.stroke = studio_.previous = false;
    return;
  }
  if (stage_.rightPanning) return;
  if (stage_.viewMode) {
    if (stage_.viewDragging) {
      PanView(p - stage_.viewDragLast);
      stage_.viewDragLast = p;
    }
    return;
  }
  if (!studio_.stroke) return;
  if (OverSwitch(p)) {
    stage_.viewDragging = stage_.rightPanning = studio_.stroke = studio_.previous = false;
    return;
  }
  const float now = Now();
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

void Lumbra::EndCanvasPointer() { stage_.viewDragging = studio_.stroke = studio_.previous = false; }

// ---------------------------------------------------------------------------------- placement

void Lumbra::Place(float x, float y, bool initial) {
  if (stage_.viewMode || stage_.rightPanning) return;
  const int token = SelectedToken();
  if (!ValidToken(token)) return;
  // Campaign runs and finished playgrounds refuse placements here with the game modes.
  if (initial) {
    ++session_.paintActions;
    if (studio_.selectedLife >= 0) {
      PlaceBody(x, y);
      return;
    }
    if (studio_.selected == Code(Element::Battery) || studio_.selected == Code(Element::Lamp) || studio_.selected == Code(Element::Switch)) {
      if (!PlaceDevice(studio_.selected, static_cast<int>(x), static_cast<int>(y))) {
        Note("Needs an empty 13 \u00d7 13 space");
        return;
      }
      Note(TokenName(studio_.selected) + " placed \u00b7 connect both copper terminals");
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
    EraseBodies(x, y);
    session_.world->Circuits.Erase(*session_.world, x, y, static_cast<float>(studio_.brush));
  }
  if (!Brush::PaintCampaignStamp(*session_.world, nullptr, studio_.selected, x, y, studio_.brush)) {
    Note("Not enough " + TokenName(studio_.selected) + " \u00b7 use Size \u2212 for a smaller brush");
    return;
  }
  ++session_.paintActions;
  // The garden guide and the guided experiments hear of a fresh stroke here.
}


bool Lumbra::PlaceDevice(int type, int x, int y) { return session_.world->Circuits.Place(*session_.world, type, x, y); }

// ----------------------------------------------------------------------------------- selection

int Lumbra::SelectedToken() const { return ItemTokens::CurrentTool(studio_.selected, studio_.selectedLife); }

void Lumbra::SelectMaterial(int code) {
  if (!MaterialCodes::Valid(code)) return;
  // A running campaign level refuses codes it does not offer, and sets the brush of its
  // stock-limited tools, here with the game modes.
  SetViewMode(false);
  studio_.selected = static_cast<std::uint16_t>(code);
  studio_.selectedLife = -1;
  Remember(code);
  Note(ItemTokens::MaterialNotice(code));
}

void Lumbra::SelectToken(int token) {
  if (token >= LifeTokenOffset) {
    if (!ValidToken(token)) return;
    SetViewMode(false);
    studio_.selectedLife = token - LifeTokenOffset;
    Remember(token);
    Note(ItemTokens::SpeciesNotice(studio_.selectedLife));
    return;
  }
  SelectMaterial(token);
}

void Lumbra::Remember(int token) {
  studio_.collections.reducedMotion = feel_.reducedMotion;
  studio_.collections.Remember(token);
}

std::string Lumbra::SelectionNotice(int code) { return ItemTokens::MaterialNotice(code); }

std::string Lumbra::TokenName(int token) { return ItemTokens::Name(token); }

bool Lumbra::ValidToken(int token) { return ItemTokens::Valid(token); }

int Lumbra::MigrateCollectionToken(int token, int version) { return ItemTokens::Migrate(token, version); }

// -------------------------------------------------------------------------- play, undo, clear

void Lumbra::TogglePlayback() {
  // A finished campaign run or playground keeps its world still here.
  session_.paused = !session_.paused;
}

void Lumbra::Undo() {
  if (!session_.undo) {
    Note("Nothing to undo yet");
    return;
  }
  SavedWorld current = Snapshot();
  try {
    Restore(*session_.undo);
  } catch (const std::exception& e) {
    Note(std::string("Undo failed: ") + e.what());
    return;
  }
  session_.undo = std::move(current);
  Note("Previous world restored");
}

void Lumbra::ClearSandbox(SandWorld& grid) {
  grid.Clear();
  // The life world removes every body and resets its counters here.
}

}  // namespace Kestrum2D
