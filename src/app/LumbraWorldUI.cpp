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
  if (gui != nullptr && !gui->IsRepaint()) return;
  Engine::Image& frame = gui != nullptr && gui->Target() != nullptr ? *gui->Target() : GetApp().Framebuffer();
  if (!menu) DrawWorld(frame);
  if (gui == nullptr) return;
  if (!menu) KeyboardCursorUI(*gui);
  JuiceOverlayUI(*gui);
  InterfaceUI(*gui);
}

void Lumbra::InterfaceUI(Engine::Gui& gui) {
  // The interface draws the home pages, the drawer, the header and the notice line here. Until
  // it exists this stand-in shows the notice and, on the home menu, how to get into the world.
  gui.matrix = Engine::Matrix2D::Scale({worldView.scale, worldView.scale});
  Engine::GuiStyle style = gui.skin.label;
  style.fontSize = 16;
  style.alignment = Engine::TextAnchor::MiddleCenter;
  style.normal.textColor = {1, 1, 1, 1};
  std::string line;
  if (menu) line = "Press Return to play \u00b7 F1 " + std::string(ScenePresets::Caption(0)) + " \u00b7 F2 " +
                   std::string(ScenePresets::Caption(1)) + " \u00b7 F3 " + std::string(ScenePresets::Caption(2));
  else if (Now() < noticeUntil) line = notice;
  if (line.empty()) return;
  Rect r(worldView.safeLeft, worldView.safeTop + 8, worldView.UIW - worldView.safeLeft - worldView.safeRight, 28);
  gui.color = {0, 0, 0, 0.45f};
  Engine::Vec2 size = gui.CalcSize(style, line);
  gui.DrawTexture(Rect(r.Center().x - size.x / 2 - 12, r.y, size.x + 24, r.height), Engine::Gui::WhiteTexture(),
                  Engine::ScaleMode::StretchToFill, true, 0, {1, 1, 1, 1}, {}, Engine::CornerRadii::All(10));
  gui.color = {1, 1, 1, 1};
  gui.Label(r, line, style);
}

}  // namespace Kestrum2D
