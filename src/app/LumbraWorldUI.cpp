#include <string>

#include "app/Lumbra.h"
#include "app/ScenePresets.h"
#include "engine/core/App.h"
#include "engine/gui/Gui.h"

namespace Kestrum2D {

using Engine::Rect;

void Lumbra::WorldUI() {
  Engine::Gui* gui = Engine::Gui::Current();
  // The switches' touch areas take their taps on every event.
  if (gui != nullptr && !menu) CircuitUI(*gui);
  if (gui != nullptr && gui->IsRepaint()) {
    Engine::Image& frame = gui->Target() != nullptr ? *gui->Target() : GetApp().Framebuffer();
    if (!menu) DrawWorld(frame);
    if (!menu) KeyboardCursorUI(*gui);
    JuiceOverlayUI(*gui);
  } else if (gui == nullptr && !menu) {
    DrawWorld(GetApp().Framebuffer());
  }
  // The interface takes its taps on every event and draws in the repaint.
  if (gui != nullptr) InterfaceUI(*gui);
  if (gui != nullptr) GalleryNavigation();
  if (gui != nullptr) SnapChipUI();
  if (gui != nullptr && gui->IsRepaint()) SnapFlashUI();
}

void Lumbra::InterfaceUI(Engine::Gui& gui) { StudioUI(gui); }

}  // namespace Kestrum2D
