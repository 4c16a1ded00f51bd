#include <algorithm>
#include <cmath>

#include "app/FramePacing.h"
#include "app/Lumbra.h"
#include "engine/core/App.h"
#include "engine/gui/GuiDriver.h"
#include "render/BodyOutlineShader.h"
#include "render/MaterialCanvas.h"

namespace Kestrum2D {

using Engine::Rect;
using Engine::Vec2;

void Lumbra::Layout() {
  Engine::App& app = GetApp();
  // Campaign levels and playgrounds set the view's mode here with the game modes; the drawer's
  // metrics join here with the interface.
  worldView.captureReview = captureReview;
  auto surface = [&] {
    worldView.LayoutSurface(static_cast<float>(app.ScreenWidth()), static_cast<float>(app.ScreenHeight()),
                            app.SafeArea(), BrowserPersistence::DisplayRatio(), app.IsPhone());
  };
  surface();
  UiFrameState();
  // The world surface ends where the drawer the kit lays out begins.
  const UiLayout& l = ui.layout;
  const float strip = l.HasCollectionStrip() ? l.CollectionStripHeight() : 0.0f;
  const float controls = l.expanded ? l.ControlsHeight() : 0.0f;
  if (worldView.drawerBaseHeight != l.DrawerBaseHeight() || worldView.collectionStripHeight != strip ||
      worldView.controlsHeight != controls) {
    worldView.drawerBaseHeight = l.DrawerBaseHeight();
    worldView.collectionStripHeight = strip;
    worldView.controlsHeight = controls;
    surface();
    UiFrameState();
  }
}

bool Lumbra::CanvasPointerAllowed(Vec2 p) const {
  PointerGate::Screen s;
  s.menu = menu;
  s.modalOpen = !modal.empty();
  s.searchFocused = SearchFocused();
  s.periodicOpen = periodicOpen;
  s.tutorialRunning = tutorialStep >= 0;
  s.scene = scene;
  s.field = worldView.field;
  s.drawerTop = worldView.DrawerTop();
  // The snap chip belongs to the experiments strip's hit area.
  return gate.Allows(p, s, ui.layout) && !OverSnapChip(p);
}

void Lumbra::ZoomViewAt(float factor, Vec2 anchor) {
  worldView.ZoomViewAt(factor, anchor);
  CancelCanvasGesture();
}

void Lumbra::ZoomView(float factor) { ZoomViewAt(factor, worldView.ViewWorkspace().Center()); }

void Lumbra::PanView(Vec2 delta) { worldView.PanView(delta); }

void Lumbra::FitView() {
  CancelCanvasGesture();
  // Campaign levels and playgrounds frame their own bounds here with the game modes.
  worldView.FitView();
}

void Lumbra::CloseView() {
  CancelCanvasGesture();
  ZoomView(WorldView::CloseZoom);
}

void Lumbra::SetViewMode(bool on) {
  viewMode = on;
  drawerGesture = stroke = viewDragging = rightPanning = previous = false;
  if (Engine::GuiDriver* driver = Engine::GuiDriver::Main()) driver->GetGui().ClearKeyboardFocus();
}

void Lumbra::DrawWorld(Engine::Image& frame) {
  if (!view || !world) return;
  const float s = worldView.scale;
  const Rect& f = worldView.field;
  const Vec2 o = worldView.offset + WorldShake() * s;
  int x0 = static_cast<int>(std::floor((f.x * s) + o.x));
  int x1 = static_cast<int>(std::ceil((f.xMax() * s) + o.x));
  int top = static_cast<int>(std::floor(f.y * s + o.y));
  int bottom = static_cast<int>(std::ceil(f.yMax() * s + o.y));
  int h = frame.height;
  float hx = worldView.HalfX(), hy = worldView.HalfY();
  view->RenderView(frame, x0, h - bottom, x1 - x0, bottom - top, worldView.center.x - hx, worldView.center.y - hy,
                     worldView.center.x + hx, worldView.center.y + hy);
  std::vector<PixelPainter::Box> used;
  if (auto shown = OutlinedBodies(&used))
    DrawBodyTexture(frame, *shown, x0, h - bottom, x1 - x0, bottom - top, worldView.center.x - hx, worldView.center.y - hy,
                    worldView.center.x + hx, worldView.center.y + hy, world->Width(), world->Height(), &used);
}

}  // namespace Kestrum2D
