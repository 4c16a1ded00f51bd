#include "app/Lumbra.h"
#include "engine/core/App.h"
#include "engine/gui/Gui.h"

namespace Kestrum2D {

// The world and the layers over it, in the order they draw: the switches' touch areas, the
// world with its cursor and frame, the juice, the snap's flash, the interface (with the gallery's
// and the snap's controls and the replay chip). The replay recorder starts with the first view of
// the world.
void Lumbra::WorldUI() {
  Engine::Gui* gui = Engine::Gui::Current();
  if (!home_.menu) StartClipRecorder();
  // The switches' touch areas take their taps on every event.
  if (gui != nullptr && !home_.menu) CircuitUI(*gui);
  if (gui != nullptr && gui->IsRepaint()) {
    Engine::Image& frame = gui->Target() != nullptr ? *gui->Target() : GetApp().Framebuffer();
    if (!home_.menu) {
      DrawWorld(frame);
      BrushCursorUI(*gui);
      WorldFrameUI(*gui);
    }
    JuiceOverlayUI(*gui);
  } else if (gui == nullptr && !home_.menu) {
    DrawWorld(GetApp().Framebuffer());
  }
  // The interface takes its taps on every event and draws in the repaint.
  if (gui != nullptr && gui->IsRepaint()) SnapFlashUI();
  if (gui != nullptr) InterfaceUI(*gui);
}

void Lumbra::InterfaceUI(Engine::Gui& gui) { StudioUI(gui); }

}  // namespace Kestrum2D
