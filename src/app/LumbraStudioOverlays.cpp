#include "app/Lumbra.h"
#include "app/scenes/ScenePresets.h"
#include "engine/gui/Gui.h"

namespace Kestrum2D {

using Engine::Rect;
using Engine::TextAnchor;

// The interface of one GUI event: the world screen's drawer, gallery arrows, snap and replay chips
// and notice, then the periodic card and toasts, or the home stand-in; then the modal sheet over
// everything.
void Lumbra::StudioUI(Engine::Gui& gui) {
  const bool modalOpen = !overlays_.modal.empty();
  const bool was = gui.enabled;
  if (home_.menu && home_.homePage == 7) {
    CreationsHomeUI(gui);
  } else if (home_.menu) {
    HomeStandIn(gui);
    MyWorldsButtonUI();
  } else {
    // The periodic card and the modal sheet block and cover the whole world interface.
    gui.enabled = was && !modalOpen && !studio_.periodicOpen;
    DrawerUI();
    GalleryNavigation();
    SnapChipUI();
    ReplayChipUI();
    overlays_.NoticeUI();
    gui.enabled = was && !modalOpen;
    PeriodicTableUI();
    gui.enabled = was;
    if (!studio_.periodicOpen) DiscoveryToastUI();
    WorldFadeUI();
  }
  gui.enabled = was;
  if (modalOpen) {
    studio_.ui.uiOverlayLayer = true;
    Modal();
    studio_.ui.uiOverlayLayer = false;
  }
}

void Lumbra::HomeStandIn(Engine::Gui& gui) {
  // The home pages take this place; until then one line says how to get into the world.
  const UiLayout& l = studio_.ui.layout;
  std::string line = "Click or press Return to play \u00b7 F1 " + std::string(ScenePresets::Caption(0)) + " \u00b7 F2 " +
                     std::string(ScenePresets::Caption(1)) + " \u00b7 F3 " + std::string(ScenePresets::Caption(2)) +
                     " \u00b7 W My worlds";
  Rect r(l.safeLeft, l.safeTop + 8, l.UIW - l.safeLeft - l.safeRight, 28);
  Engine::GuiStyle style = studio_.ui.StudioText(16, {1, 1, 1, 1}, false, TextAnchor::MiddleCenter);
  Engine::Vec2 size = gui.CalcSize(style, line);
  studio_.ui.RoundFill(Rect(r.Center().x - size.x / 2 - 12, r.y, size.x + 24, r.height), 10, {0, 0, 0, 0.45f});
  gui.Label(r, line, style);
}

// The modal card, the periodic table, the toasts and the fade: the overlays draw them.

void Lumbra::Modal() { overlays_.Modal(); }

void Lumbra::PeriodicTableUI() { overlays_.PeriodicTableUI(); }

void Lumbra::DiscoveryToastUI() { overlays_.DiscoveryToastUI(); }

void Lumbra::WorldFadeUI() { overlays_.WorldFadeUI(); }

}  // namespace Kestrum2D
