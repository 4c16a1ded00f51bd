#include <algorithm>
#include <cmath>

#include "app/session/FramePacing.h"
#include "app/Lumbra.h"
#include "engine/core/App.h"
#include "engine/gui/Gui.h"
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
  stage_.worldView.captureReview = session_.captureReview;
  auto surface = [&] {
    stage_.worldView.LayoutSurface(static_cast<float>(app.ScreenWidth()), static_cast<float>(app.ScreenHeight()),
                            app.SafeArea(), BrowserPersistence::DisplayRatio(), app.IsPhone());
  };
  surface();
  UiFrameState();
  // The world surface ends where the drawer the kit lays out begins.
  const UiLayout& l = studio_.ui.layout;
  const float strip = l.HasCollectionStrip() ? l.CollectionStripHeight() : 0.0f;
  const float controls = l.expanded ? l.ControlsHeight() : 0.0f;
  if (stage_.worldView.drawerBaseHeight != l.DrawerBaseHeight() || stage_.worldView.collectionStripHeight != strip ||
      stage_.worldView.controlsHeight != controls) {
    stage_.worldView.drawerBaseHeight = l.DrawerBaseHeight();
    stage_.worldView.collectionStripHeight = strip;
    stage_.worldView.controlsHeight = controls;
    surface();
    UiFrameState();
  }
}

bool Lumbra::CanvasPointerAllowed(Vec2 p) const {
  PointerGate::Screen s;
  s.menu = home_.menu;
  s.modalOpen = !overlays_.modal.empty();
  s.searchFocused = SearchFocused();
  s.periodicOpen = studio_.periodicOpen;
  s.tutorialRunning = guides_.tutorialStep >= 0;
  s.scene = session_.scene;
  s.field = stage_.worldView.field;
  s.drawerTop = stage_.worldView.DrawerTop();
  // The snap chip belongs to the experiments strip's hit area.
  return studio_.gate.Allows(p, s, studio_.ui.layout) && !OverSnapChip(p);
}

void Lumbra::ZoomViewAt(float factor, Vec2 anchor) {
  stage_.worldView.ZoomViewAt(factor, anchor);
  CancelCanvasGesture();
}

void Lumbra::ZoomView(float factor) { ZoomViewAt(factor, stage_.worldView.ViewWorkspace().Center()); }

void Lumbra::PanView(Vec2 delta) { stage_.worldView.PanView(delta); }

void Lumbra::FitView() {
  CancelCanvasGesture();
  // Campaign levels and playgrounds frame their own bounds here with the game modes.
  stage_.worldView.FitView();
}

void Lumbra::CloseView() {
  CancelCanvasGesture();
  ZoomView(WorldView::CloseZoom);
}

void Lumbra::SetViewMode(bool on) {
  stage_.viewMode = on;
  studio_.drawerGesture = studio_.stroke = stage_.viewDragging = stage_.rightPanning = studio_.previous = false;
  if (Engine::GuiDriver* driver = Engine::GuiDriver::Main()) driver->GetGui().ClearKeyboardFocus();
}

namespace {

// Where the world view lands in the frame: the frame rectangle and the cells that fill it.
struct ViewPlace {
  int x = 0, y = 0, w = 0, h = 0;
  float cellX0 = 0, cellY0 = 0, cellX1 = 0, cellY1 = 0;
};

ViewPlace PlaceView(const WorldView& v, Vec2 shake, int frameHeight) {
  const float s = v.scale;
  const Rect& f = v.field;
  const Vec2 o = v.offset + shake * s;
  const int x0 = static_cast<int>(std::floor((f.x * s) + o.x));
  const int x1 = static_cast<int>(std::ceil((f.xMax() * s) + o.x));
  const int top = static_cast<int>(std::floor(f.y * s + o.y));
  const int bottom = static_cast<int>(std::ceil(f.yMax() * s + o.y));
  const float hx = v.HalfX(), hy = v.HalfY();
  return {x0, frameHeight - bottom, x1 - x0, bottom - top, v.center.x - hx, v.center.y - hy, v.center.x + hx,
          v.center.y + hy};
}

}  // namespace

Engine::PixelRect Lumbra::WorldPixels(const Engine::Image& frame) const {
  if (home_.menu || !session_.view || !session_.world) return {};
  const ViewPlace p = PlaceView(stage_.worldView, WorldShake(), frame.height);
  return session_.view->ViewPixels(frame, p.x, p.y, p.w, p.h, p.cellX0, p.cellY0, p.cellX1, p.cellY1);
}

// Before the first thing is drawn into the framebuffer: clear what last frame's world view kept,
// except what this frame's view is about to write.
void Lumbra::SettleFrameClear() {
  Engine::Gui* gui = Engine::Gui::Current();
  if (gui != nullptr && !gui->IsRepaint()) return;
  Engine::App& app = GetApp();
  const bool toFrame = gui == nullptr || gui->Target() == nullptr || gui->Target() == &app.Framebuffer();
  const bool drawn = toFrame && !KitOverlayOpen() && !SplashRunning();
  stage_.promisedWorld = drawn ? WorldPixels(app.Framebuffer()) : Engine::PixelRect{};
  app.SettleClear(stage_.promisedWorld);
}

void Lumbra::DrawWorld(Engine::Image& frame) {
  if (!session_.view || !session_.world) return;
  const ViewPlace p = PlaceView(stage_.worldView, WorldShake(), frame.height);
  Engine::App& app = GetApp();
  const bool intoFrame = &frame == &app.Framebuffer();
  Engine::PixelRect written;
  if (intoFrame) {
    // The view and the bodies write within the view's place.
    app.Overwrite({p.x, p.y, p.x + p.w, p.y + p.h});
    written = session_.view->ViewPixels(frame, p.x, p.y, p.w, p.h, p.cellX0, p.cellY0, p.cellX1, p.cellY1);
    // The view moved since the clear was settled: clear what it no longer covers.
    if (written != stage_.promisedWorld) app.ClearPixels(stage_.promisedWorld, written);
    stage_.promisedWorld = {};
  }
  session_.view->RenderView(frame, p.x, p.y, p.w, p.h, p.cellX0, p.cellY0, p.cellX1, p.cellY1);
  if (intoFrame) app.KeepPixels(written);
  if (auto shown = OutlinedBodies(&stage_.shownBodyBoxes))
    DrawBodyTexture(frame, *shown, p.x, p.y, p.w, p.h, p.cellX0, p.cellY0, p.cellX1, p.cellY1, session_.world->Width(),
                    session_.world->Height(), &stage_.shownBodyBoxes);
}

}  // namespace Kestrum2D
