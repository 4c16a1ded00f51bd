// The studio's drawer and dock; the catalogue, the header and the controls do the work.
#include "app/Lumbra.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;

// ------------------------------------------------------------------------------------ catalogue

DrawerQuery Lumbra::Query() const { return studio_.drawer.Query(); }

std::vector<int> Lumbra::Items() const { return studio_.drawer.Items(); }

bool Lumbra::TokenSelected(int token) const { return studio_.drawer.TokenSelected(token); }

void Lumbra::ToggleFavourite(int token) { studio_.drawer.ToggleFavourite(token); }

void Lumbra::OpenPeriodicCollection() { studio_.drawer.OpenPeriodicCollection(); }

bool Lumbra::SinglePlacement() const { return studio_.painter.SinglePlacement(); }

void Lumbra::DrawerScroll(Engine::Vec2 p, float wheel) { studio_.drawer.DrawerScroll(p, wheel); }

void Lumbra::DrawerDrag(Engine::Vec2 p) { studio_.drawer.DrawerDrag(p); }

void Lumbra::DrawerUI() { studio_.dock.DrawerUI(); }

void Lumbra::ChooseTab(int index, bool compact) { studio_.drawer.ChooseTab(index, compact); }

void Lumbra::CategoryStrip() { studio_.drawer.CategoryStrip(); }

void Lumbra::DrawerCategoryPicture(int i, const Rect& r) { studio_.drawer.DrawerCategoryPicture(i, r); }

void Lumbra::ItemRow() { studio_.drawer.ItemRow(); }

void Lumbra::SearchField(const Rect& r, float corner, float placeholderSize) {
  studio_.drawer.SearchField(r, corner, placeholderSize);
}

// ----------------------------------------------------------------------------- buttons and rows

Color Lumbra::DockAccent(std::string_view g) { return StudioDock::DockAccent(g); }

std::string Lumbra::DockKey(const Rect& r, std::string_view glyph, std::string_view title) {
  return StudioDock::DockKey(r, glyph, title);
}

bool Lumbra::DockButton(const Rect& r, std::string_view glyph, std::string_view title, bool active, bool showLabel) {
  return studio_.dock.DockButton(r, glyph, title, active, showLabel);
}

void Lumbra::HeaderButton(int which, const Rect& r, bool showLabel) {
  studio_.dock.HeaderButton(which, r, showLabel);
}

void Lumbra::ToggleDrawerTools() { studio_.dock.ToggleDrawerTools(); }

void Lumbra::CompactHeader() { studio_.dock.CompactHeader(); }

void Lumbra::SlimHeader() { studio_.dock.SlimHeader(); }

void Lumbra::ButtonRow() { studio_.dock.ButtonRow(); }

void Lumbra::StudioControls(float y) { studio_.dock.StudioControls(y); }

void Lumbra::CompactStudioControls() { studio_.dock.CompactStudioControls(); }

void Lumbra::ControlAction(int button) { studio_.dock.ControlAction(button); }

void Lumbra::ClearWorld() { studio_.dock.ClearWorld(); }

std::string Lumbra::SceneSettingTitle(int setting) const { return studio_.dock.SceneSettingTitle(setting); }

std::string Lumbra::SceneSettingValue(int setting) const { return studio_.dock.SceneSettingValue(setting); }

std::string_view Lumbra::SceneSettingGlyph(int setting) { return StudioDock::SceneSettingGlyph(setting); }

bool Lumbra::SceneSettingEnabled(int setting, int d) const {
  return studio_.dock.SceneSettingEnabled(setting, d);
}

void Lumbra::AdjustSceneSetting(int setting, int d) { studio_.dock.AdjustSceneSetting(setting, d); }

void Lumbra::SettingsRow(float y, float x, float width, float rowHeight) {
  studio_.dock.SettingsRow(y, x, width, rowHeight);
}

void Lumbra::SceneSettingControl(const Rect& r, int setting, bool titled) {
  studio_.dock.SceneSettingControl(r, setting, titled);
}

void Lumbra::ViewControlRow(float x, float y, float width, float height) {
  studio_.dock.ViewControlRow(x, y, width, height);
}

void Lumbra::CompactCurrentTool() { studio_.dock.CompactCurrentTool(); }

}  // namespace Kestrum2D
