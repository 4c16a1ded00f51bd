#include "app/view/StageView.h"

#include <algorithm>
#include <cmath>

#include "app/guides/Guides.h"
#include "app/home/HomeMenu.h"
#include "app/overlays/Overlays.h"
#include "app/session/FramePacing.h"
#include "app/session/WorldSession.h"
#include "app/studio/StudioState.h"
#include "engine/core/App.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiDriver.h"
#include "render/BodyOutlineShader.h"
#include "render/MaterialCanvas.h"

namespace Kestrum2D {

using Engine::Rect;
using Engine::Vec2;

namespace {

constexpr Engine::Color FrameInk{0.01f, 0.03f, 0.09f, 0.18f};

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

// ------------------------------------------------------------------------------- layout and camera

void StageView::Layout() {
  Engine::App& app = clock_.App();
  // Campaign levels and playgrounds set the view's mode here with the game modes; the drawer's
  // metrics join here with the interface.
  worldView.captureReview = parts_.session.captureReview;
  auto surface = [&] {
    worldView.LayoutSurface(static_cast<float>(app.ScreenWidth()), static_cast<float>(app.ScreenHeight()),
                            app.SafeArea(), BrowserPersistence::DisplayRatio(), app.IsPhone());
  };
  surface();
  host_.UiFrameState();
  // The world surface ends where the drawer the kit lays out begins.
  const UiLayout& l = parts_.studio.ui.layout;
  const float strip = l.HasCollectionStrip() ? l.CollectionStripHeight() : 0.0f;
  const float controls = l.expanded ? l.ControlsHeight() : 0.0f;
  if (worldView.drawerBaseHeight != l.DrawerBaseHeight() || worldView.collectionStripHeight != strip ||
      worldView.controlsHeight != controls) {
    worldView.drawerBaseHeight = l.DrawerBaseHeight();
    worldView.collectionStripHeight = strip;
    worldView.controlsHeight = controls;
    surface();
    host_.UiFrameState();
  }
}

bool StageView::CanvasPointerAllowed(Vec2 p) const {
  const StudioState& studio = parts_.studio;
  PointerGate::Screen s;
  s.menu = parts_.home.menu;
  s.modalOpen = !parts_.overlays.modal.empty();
  s.searchFocused = host_.SearchFocused();
  s.periodicOpen = studio.periodicOpen;
  s.tutorialRunning = parts_.guides.tutorialStep >= 0;
  s.scene = parts_.session.scene;
  s.field = worldView.field;
  s.drawerTop = worldView.DrawerTop();
  // The snap chip belongs to the experiments strip's hit area.
  return studio.gate.Allows(p, s, studio.ui.layout) && !host_.OverSnapChip(p) && !host_.OverReplayChip(p);
}

void StageView::ZoomViewAt(float factor, Vec2 anchor) {
  worldView.ZoomViewAt(factor, anchor);
  host_.CancelCanvasGesture();
}

void StageView::ZoomView(float factor) { ZoomViewAt(factor, worldView.ViewWorkspace().Center()); }

void StageView::PanView(Vec2 delta) { worldView.PanView(delta); }

void StageView::FitView() {
  host_.CancelCanvasGesture();
  // Campaign levels and playgrounds frame their own bounds here with the game modes.
  worldView.FitView();
}

void StageView::CloseView() {
  host_.CancelCanvasGesture();
  ZoomView(WorldView::CloseZoom);
}

void StageView::SetViewMode(bool on) {
  StudioState& studio = parts_.studio;
  viewMode = on;
  studio.drawerGesture = studio.stroke = viewDragging = rightPanning = studio.previous = false;
  if (Engine::GuiDriver* driver = Engine::GuiDriver::Main()) driver->GetGui().ClearKeyboardFocus();
}

// ---------------------------------------------------------------------------------- the world's pixels

Engine::PixelRect StageView::WorldPixels(const Engine::Image& frame) const {
  const WorldSession& session = parts_.session;
  if (parts_.home.menu || !session.view || !session.world) return {};
  const ViewPlace p = PlaceView(worldView, host_.WorldShake(), frame.height);
  return session.view->ViewPixels(frame, p.x, p.y, p.w, p.h, p.cellX0, p.cellY0, p.cellX1, p.cellY1);
}

// Before the first thing is drawn into the framebuffer: clear what last frame's world view kept,
// except what this frame's view is about to write.
void StageView::SettleFrameClear() {
  Engine::Gui* gui = Engine::Gui::Current();
  if (gui != nullptr && !gui->IsRepaint()) return;
  Engine::App& app = clock_.App();
  const bool toFrame = gui == nullptr || gui->Target() == nullptr || gui->Target() == &app.Framebuffer();
  const bool drawn = toFrame && !host_.KitOverlayOpen() && !parts_.home.SplashRunning();
  promisedWorld = drawn ? WorldPixels(app.Framebuffer()) : Engine::PixelRect{};
  app.SettleClear(promisedWorld);
}

void StageView::DrawWorld(Engine::Image& frame) {
  const WorldSession& session = parts_.session;
  if (!session.view || !session.world) return;
  const ViewPlace p = PlaceView(worldView, host_.WorldShake(), frame.height);
  Engine::App& app = clock_.App();
  const bool intoFrame = &frame == &app.Framebuffer();
  Engine::PixelRect written;
  if (intoFrame) {
    // The view and the bodies write within the view's place.
    app.Overwrite({p.x, p.y, p.x + p.w, p.y + p.h});
    written = session.view->ViewPixels(frame, p.x, p.y, p.w, p.h, p.cellX0, p.cellY0, p.cellX1, p.cellY1);
    // The view moved since the clear was settled: clear what it no longer covers.
    if (written != promisedWorld) app.ClearPixels(promisedWorld, written);
    promisedWorld = {};
  }
  session.view->RenderView(frame, p.x, p.y, p.w, p.h, p.cellX0, p.cellY0, p.cellX1, p.cellY1);
  if (intoFrame) app.KeepPixels(written);
  if (auto shown = session.OutlinedBodies(&shownBodyBoxes))
    DrawBodyTexture(frame, *shown, p.x, p.y, p.w, p.h, p.cellX0, p.cellY0, p.cellX1, p.cellY1, session.world->Width(),
                    session.world->Height(), &shownBodyBoxes);
}

// ---------------------------------------------------------------------------------- the canvas frame

Rect StageView::CanvasRect() const {
  const SandWorld* world = parts_.session.world.get();
  const Vec2 a = worldView.CellToGui({0, static_cast<float>(world ? world->Height() : SandWorld::H)});
  const Vec2 b = worldView.CellToGui({static_cast<float>(world ? world->Width() : SandWorld::W), 0});
  const Vec2 shake = host_.WorldShake();
  return Rect(a.x + shake.x, a.y + shake.y, b.x - a.x, b.y - a.y);
}

void StageView::WorldFrameUI(Engine::Gui& gui) {
  UiKit& ui = parts_.studio.ui;
  gui.matrix = Engine::Matrix2D::Scale({worldView.scale, worldView.scale});
  const Rect& f = worldView.field;
  Rect c = CanvasRect();
  gui.BeginGroup(f);
  c.x -= f.x;
  c.y -= f.y;
  // Four thin edges along the inside of the grid.
  constexpr float edge = 2;
  for (const Rect& e : {Rect(c.x, c.y, c.width, edge), Rect(c.x, c.yMax() - edge, c.width, edge),
                        Rect(c.x, c.y, edge, c.height), Rect(c.xMax() - edge, c.y, edge, c.height)})
    ui.Box(e, FrameInk);
  gui.EndGroup();
  // The divider's top in the cooling scene carries the eraser, the tool that opens it.
  const WorldSession& session = parts_.session;
  if (session.scene == 1 && session.world) {
    const float shift = static_cast<float>(std::max(0, (session.world->Width() - 320) / 2));
    const Vec2 top = worldView.CellToGui({157 + shift, 151});
    ui.CollectionPicture(0, Rect(top.x - 15, top.y - 40, 30, 30));
  }
}

}  // namespace Kestrum2D
