// Painting and placing; the painter does the work.
#include "app/Lumbra.h"
#include "ui/ItemTokens.h"

namespace Kestrum2D {

using Engine::Vec2;

void Lumbra::BeginCanvasPointer(Vec2 p) { studio_.painter.BeginCanvasPointer(p); }

// initial carries the frame's press flag from InputStep, which has already called
// BeginCanvasPointer for that press.
void Lumbra::ContinueCanvasPointer(Vec2 p, bool initial) {
  studio_.painter.ContinueCanvasPointer(p, initial);
}

void Lumbra::EndCanvasPointer() { studio_.painter.EndCanvasPointer(); }

// Takes world cells, not interface points. KeyboardCursor makes its own Backup before calling
// this.
void Lumbra::Place(float x, float y, bool initial) { studio_.painter.Place(x, y, initial); }

// Devices go through the session, not the painter.
bool Lumbra::PlaceDevice(int type, int x, int y) { return session_.PlaceDevice(type, x, y); }

int Lumbra::SelectedToken() const { return studio_.painter.SelectedToken(); }

void Lumbra::SelectMaterial(int code) { studio_.painter.SelectMaterial(code); }

void Lumbra::SelectToken(int token) { studio_.painter.SelectToken(token); }

void Lumbra::Remember(int token) { studio_.painter.Remember(token); }

std::string Lumbra::TokenName(int token) { return ItemTokens::Name(token); }

bool Lumbra::ValidToken(int token) { return ItemTokens::Valid(token); }

int Lumbra::MigrateCollectionToken(int token, int version) { return ItemTokens::Migrate(token, version); }

void Lumbra::TogglePlayback() { studio_.painter.TogglePlayback(); }

void Lumbra::Undo() { studio_.painter.Undo(); }

// Receives only the grid, so bodies need a separate ClearLife, as the Backspace key in WorldKeys
// does after its Backup.
void Lumbra::ClearSandbox(SandWorld& grid) { Painter::ClearSandbox(grid); }

}  // namespace Kestrum2D
