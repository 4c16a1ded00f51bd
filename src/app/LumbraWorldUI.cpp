#include <algorithm>
#include <string>

#include "app/Lumbra.h"
#include "app/scenes/ScenePresets.h"
#include "engine/core/App.h"
#include "engine/gui/Gui.h"

namespace Kestrum2D {

using Engine::Rect;
using Engine::Vec2;

namespace {

constexpr Engine::Color FrameInk{0.01f, 0.03f, 0.09f, 0.18f};

}  // namespace

void Lumbra::WorldUI() {
  Engine::Gui* gui = Engine::Gui::Current();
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
  if (gui != nullptr) InterfaceUI(*gui);
  if (gui != nullptr) GalleryNavigation();
  if (gui != nullptr) SnapChipUI();
  if (gui != nullptr && gui->IsRepaint()) SnapFlashUI();
}

Rect Lumbra::CanvasRect() const {
  const Vec2 a = stage_.worldView.CellToGui({0, static_cast<float>(session_.world ? session_.world->Height() : SandWorld::H)});
  const Vec2 b = stage_.worldView.CellToGui({static_cast<float>(session_.world ? session_.world->Width() : SandWorld::W), 0});
  const Vec2 shake = WorldShake();
  return Rect(a.x + shake.x, a.y + shake.y, b.x - a.x, b.y - a.y);
}

void Lumbra::WorldFrameUI(Engine::Gui& gui) {
  gui.matrix = Engine::Matrix2D::Scale({stage_.worldView.scale, stage_.worldView.scale});
  const Rect& f = stage_.worldView.field;
  Rect c = CanvasRect();
  gui.BeginGroup(f);
  c.x -= f.x;
  c.y -= f.y;
  // Four thin edges along the inside of the grid.
  constexpr float edge = 2;
  for (const Rect& e : {Rect(c.x, c.y, c.width, edge), Rect(c.x, c.yMax() - edge, c.width, edge),
                        Rect(c.x, c.y, edge, c.height), Rect(c.xMax() - edge, c.y, edge, c.height)})
    studio_.ui.Box(e, FrameInk);
  gui.EndGroup();
  // The divider's top in the cooling scene carries the eraser, the tool that opens it.
  if (session_.scene == 1 && session_.world) {
    const float shift = static_cast<float>(std::max(0, (session_.world->Width() - 320) / 2));
    const Vec2 top = stage_.worldView.CellToGui({157 + shift, 151});
    studio_.ui.CollectionPicture(0, Rect(top.x - 15, top.y - 40, 30, 30));
  }
}

void Lumbra::InterfaceUI(Engine::Gui& gui) { StudioUI(gui); }

}  // namespace Kestrum2D
