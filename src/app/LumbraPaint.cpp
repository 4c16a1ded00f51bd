#include <algorithm>

#include "app/Brush.h"
#include "app/Lumbra.h"
#include "app/Strokes.h"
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
  if (rightPanning) return;
  viewDragging = rightPanning = stroke = previous = false;
  if (!CanvasPointerAllowed(p)) return;
  if (viewMode) {
    viewDragLast = p;
    viewDragging = true;
    return;
  }
  // A press on a placed switch with the Switch tool is the switch's tap (CircuitUI), not a stroke.
  if (OverSwitch(p)) return;
  campaignStrokeCharged = false;
  stroke = true;
  Backup();  // campaign runs keep no undo copy; they join here with the game modes
}

void Lumbra::ContinueCanvasPointer(Vec2 p, bool initial) {
  if (!CanvasPointerAllowed(p)) {
    viewDragging = rightPanning = stroke = previous = false;
    return;
  }
  if (rightPanning) return;
  if (viewMode) {
    if (viewDragging) {
      PanView(p - viewDragLast);
      viewDragLast = p;
    }
    return;
  }
  if (!stroke) return;
  if (OverSwitch(p)) {
    viewDragging = rightPanning = stroke = previous = false;
    return;
  }
  const float now = Now();
  if (!initial && now <= paintAt) return;
  Vec2 c = worldView.Cell(p);
  cursor = c;
  if (previous && selectedLife < 0) {
    Strokes::Fill(last, c, [this](float x, float y) { Place(x, y, false); });
  } else {
    Place(c.x, c.y, initial);
  }
  previous = true;
  last = cursor;
  paintAt = now + Strokes::SampleSeconds;
}

void Lumbra::EndCanvasPointer() { viewDragging = stroke = previous = false; }

// ---------------------------------------------------------------------------------- placement

void Lumbra::Place(float x, float y, bool initial) {
  if (viewMode || rightPanning) return;
  const int token = SelectedToken();
  if (!ValidToken(token)) return;
  // Campaign runs and finished playgrounds refuse placements here with the game modes.
  if (initial) {
    ++paintActions;
    if (selectedLife >= 0) {
      PlaceBody(x, y);
      return;
    }
    if (selected == Code(Element::Battery) || selected == Code(Element::Lamp) || selected == Code(Element::Switch)) {
      if (!PlaceDevice(selected, static_cast<int>(x), static_cast<int>(y))) {
        Note("Needs an empty 13 \u00d7 13 space");
        return;
      }
      Note(TokenName(selected) + " placed \u00b7 connect both copper terminals");
      // The guided experiments and the campaign hear of the placement here.
      return;
    }
    if (selected == Code(Element::Firework)) {
      int cx = static_cast<int>(x), cy = static_cast<int>(y);
      if (world->Inside(cx, cy) && world->cells[world->Id(cx, cy)] == 0) world->Set(cx, cy, Element::Firework, 0);
      return;
    }
  } else if (selectedLife >= 0 || selected == Code(Element::Battery) || selected == Code(Element::Lamp) ||
             selected == Code(Element::Switch) || selected == Code(Element::Firework)) {
    return;
  }
  if (selected == 0) {
    EraseBodies(x, y);
    world->Circuits.Erase(*world, x, y, static_cast<float>(brush));
  }
  if (!Brush::PaintCampaignStamp(*world, nullptr, selected, x, y, brush)) {
    Note("Not enough " + TokenName(selected) + " \u00b7 use Size \u2212 for a smaller brush");
    return;
  }
  ++paintActions;
  // The garden guide and the guided experiments hear of a fresh stroke here.
}


bool Lumbra::PlaceDevice(int type, int x, int y) { return world->Circuits.Place(*world, type, x, y); }

// ----------------------------------------------------------------------------------- selection

int Lumbra::SelectedToken() const { return ItemTokens::CurrentTool(selected, selectedLife); }

void Lumbra::SelectMaterial(int code) {
  if (!MaterialCodes::Valid(code)) return;
  // A running campaign level refuses codes it does not offer, and sets the brush of its
  // stock-limited tools, here with the game modes.
  SetViewMode(false);
  selected = static_cast<std::uint16_t>(code);
  selectedLife = -1;
  Remember(code);
  Note(ItemTokens::MaterialNotice(code));
}

void Lumbra::SelectToken(int token) {
  if (token >= LifeTokenOffset) {
    if (!ValidToken(token)) return;
    SetViewMode(false);
    selectedLife = token - LifeTokenOffset;
    Remember(token);
    Note(ItemTokens::SpeciesNotice(selectedLife));
    return;
  }
  SelectMaterial(token);
}

void Lumbra::Remember(int token) {
  collections.reducedMotion = reducedMotion;
  collections.Remember(token);
}

std::string Lumbra::SelectionNotice(int code) { return ItemTokens::MaterialNotice(code); }

std::string Lumbra::TokenName(int token) { return ItemTokens::Name(token); }

bool Lumbra::ValidToken(int token) { return ItemTokens::Valid(token); }

int Lumbra::MigrateCollectionToken(int token, int version) { return ItemTokens::Migrate(token, version); }

// -------------------------------------------------------------------------- play, undo, clear

void Lumbra::TogglePlayback() {
  // A finished campaign run or playground keeps its world still here.
  paused = !paused;
}

void Lumbra::Undo() {
  if (!undo) {
    Note("Nothing to undo yet");
    return;
  }
  SavedWorld current = Snapshot();
  try {
    Restore(*undo);
  } catch (const std::exception& e) {
    Note(std::string("Undo failed: ") + e.what());
    return;
  }
  undo = std::move(current);
  Note("Previous world restored");
}

void Lumbra::ClearSandbox(SandWorld& grid) {
  grid.Clear();
  // The life world removes every body and resets its counters here.
}

}  // namespace Kestrum2D
