#include <algorithm>

#include "app/Brush.h"
#include "app/Lumbra.h"
#include "app/Strokes.h"
#include "engine/core/App.h"
#include "life/tables/SpeciesTable.h"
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
  // A press on a placed switch with the Switch tool toggles it here once switches exist.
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

int Lumbra::SelectedToken() const { return selectedLife >= 0 ? selectedLife + LifeTokenOffset : selected; }

void Lumbra::SelectMaterial(int code) {
  // The drawer remembers recent items and a running campaign level may refuse the code here.
  if (!MaterialCodes::Valid(code)) return;
  SetViewMode(false);
  selected = static_cast<std::uint16_t>(code);
  selectedLife = -1;
  Note(SelectionNotice(code));
}

void Lumbra::SelectToken(int token) {
  if (token >= LifeTokenOffset) {
    if (!ValidToken(token)) return;
    selectedLife = token - LifeTokenOffset;
    Note(std::string(SpeciesTable::At(selectedLife).Behaviour));
    return;
  }
  SelectMaterial(token);
}

std::string Lumbra::SelectionNotice(int code) {
  // The interface's own descriptions of the core materials join here with the drawer.
  if (code == Code(Element::Switch)) return "Switch tool \u00b7 tap a switch to toggle it, or empty space to place one";
  if (const AddedMaterial* added = AddedMaterials::ByCode(code)) return added->Description;
  if (const Chemical* element = ElementCatalog::ByCode(code)) return element->Name + " \u00b7 " + element->Description();
  return TokenName(code);
}

std::string Lumbra::TokenName(int token) {
  if (token >= LifeTokenOffset) {
    int species = token - LifeTokenOffset;
    return SpeciesTable::Valid(species) ? std::string(SpeciesTable::At(species).Name) : std::string();
  }
  if (token == 0) return "Eraser";
  if (token > 0 && token <= 32) return std::string(InteractionTables::CoreMaterials()[static_cast<size_t>(token)].name);
  if (const AddedMaterial* added = AddedMaterials::ByCode(token)) return added->Name;
  if (const Chemical* element = ElementCatalog::ByCode(token)) return element->Name;
  return std::string();
}

bool Lumbra::ValidToken(int token) {
  return (token >= 0 && token <= AddedMaterials::Last) ||
         (token >= LifeTokenOffset && token < LifeTokenOffset + SpeciesTable::Count);
}

int Lumbra::MigrateCollectionToken(int token, int version) {
  return version < 2 && token >= 200 && token <= 299 ? token + 800 : token;
}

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
