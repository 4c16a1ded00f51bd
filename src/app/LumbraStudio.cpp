// The studio's drawer and dock; the catalogue, the header and the controls do the work.
#include "app/Lumbra.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;

// ------------------------------------------------------------------------------------ catalogue

std::vector<int> Lumbra::Items() const { return studio_.drawer.Items(); }

// The token isn't checked here; the drawer gets whatever the caller passes.
void Lumbra::ToggleFavourite(int token) { studio_.drawer.ToggleFavourite(token); }

void Lumbra::OpenPeriodicCollection() { studio_.drawer.OpenPeriodicCollection(); }

// The point and the wheel amount are passed on unscaled, so the caller and the drawer must agree
// on their units.
void Lumbra::DrawerScroll(Engine::Vec2 p, float wheel) { studio_.drawer.DrawerScroll(p, wheel); }

void Lumbra::DrawerDrag(Engine::Vec2 p) { studio_.drawer.DrawerDrag(p); }

// This goes to the dock, while the other drawer calls go to studio_.drawer.
void Lumbra::DrawerUI() { studio_.dock.DrawerUI(); }

void Lumbra::SearchField(const Rect& r, float corner, float placeholderSize) {
  studio_.drawer.SearchField(r, corner, placeholderSize);
}

// ----------------------------------------------------------------------------- buttons and rows

std::string Lumbra::DockKey(const Rect& r, std::string_view glyph, std::string_view title) {
  // A static call: the key is made without the dock object, so it can't depend on that object's
  // state.
  return StudioDock::DockKey(r, glyph, title);
}

bool Lumbra::DockButton(const Rect& r, std::string_view glyph, std::string_view title, bool active, bool showLabel) {
  return studio_.dock.DockButton(r, glyph, title, active, showLabel);
}

void Lumbra::HeaderButton(int which, const Rect& r, bool showLabel) {
  studio_.dock.HeaderButton(which, r, showLabel);
}

std::string Lumbra::SceneSettingValue(int setting) const { return studio_.dock.SceneSettingValue(setting); }

bool Lumbra::SceneSettingEnabled(int setting, int d) const {
  return studio_.dock.SceneSettingEnabled(setting, d);
}

// Here y comes before x, the reverse of ViewControlRow; all are floats, so a swapped pair would
// still compile.
void Lumbra::SettingsRow(float y, float x, float width, float rowHeight) {
  studio_.dock.SettingsRow(y, x, width, rowHeight);
}

void Lumbra::SceneSettingControl(const Rect& r, int setting, bool titled) {
  studio_.dock.SceneSettingControl(r, setting, titled);
}

// The order is x, then y, unlike SettingsRow.
void Lumbra::ViewControlRow(float x, float y, float width, float height) {
  studio_.dock.ViewControlRow(x, y, width, height);
}

}  // namespace Kestrum2D
