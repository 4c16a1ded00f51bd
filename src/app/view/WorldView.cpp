/*
 * Maps between screen pixels, GUI points and grid cells, and keeps the camera within its limits. A
 * layout measures the screen first, then derives the field from the mode and the drawer metrics,
 * and places the center last, because the visible half extents depend on the field and the zoom.
 * Two flags carry the framing from one layout to the next: overview re-frames the whole grid,
 * floorAnchored holds the floor, and with neither set the center is only clamped.
 */
#include "app/view/WorldView.h"

#include <algorithm>
#include <cmath>

#include "world/SandWorld.h"

namespace Kestrum2D {

using Engine::Rect;
using Engine::Vec2;

namespace {

float GridW() { return static_cast<float>(SandWorld::W); }
float GridH() { return static_cast<float>(SandWorld::H); }

// The playground bar is slim on short, wide screens.
float PlaygroundBarBottom(const WorldView& v) {
  float usable = std::max(1.0f, v.UIW - v.safeRight - 10 - (v.safeLeft + 10));
  // A 800 x 400 point screen without insets has 780 usable points, so the bar is slim and its edge
  // lies at 336.
  bool slim = v.UIH < 500 && v.UIW >= 620 && usable >= 584;
  return v.UIH - (slim ? 64.0f : 104.0f);
}

}  // namespace

void WorldView::LayoutSurface(float width, float height, Rect safe, float ratio, bool mobile) {
  // Assigns just the UiScreen base part, so the camera, the mode and the drawer metrics survive a
  // new measurement.
  static_cast<UiScreen&>(*this) = UiScreen::Measure(width, height, safe, ratio, mobile, uiShrink);
  offset = {0, 0};
  playgroundCanvasLayout = mode == Mode::Playground;

  // In the sandbox the field runs on behind the collection strip and the controls; in a campaign
  // it stops at the top of the drawer.
  float bottom;
  if (mode == Mode::Playground) bottom = PlaygroundBarBottom(*this);
  else if (mode == Mode::Campaign) bottom = DrawerTop();
  else bottom = UIH - drawerBaseHeight;
  field = Rect(0, 0, UIW, bottom);

  if (overview) {
    zoom = 1;
    // A lower center moves the picture up, which lifts the floor clear of the strip covering the
    // field.
    center = {GridW() * 0.5f, GridH() * 0.5f - HiddenBelow()};
  } else if (floorAnchored) {
    center.y = HalfY() - HiddenBelow();
  }
  ClampView();
}

Vec2 WorldView::Gui(Vec2 screen, float screenHeight) const {
  return {(screen.x - offset.x) / scale, (screenHeight - screen.y - offset.y) / scale};
}

float WorldView::HalfY() const { return GridH() / 2 / zoom; }

float WorldView::HalfX() const {
  if (field.height <= 0) return GridW() / 2 / zoom;
  // Takes the width from the field's shape, capped at the grid. For a 320 x 300 grid at zoom 1, a
  // 300 x 400 field shows 225 cells across, so the half is 112.5. Where the cap applies, cells are
  // stretched sideways to fill the field.
  return std::min(GridW(), field.width * GridH() / field.height) / 2 / zoom;
}

float WorldView::HiddenBelow() const {
  if (mode != Mode::Sandbox) return 0;
  // Uses the resting top, so opening the controls does not shift the camera's lower limit. A 40
  // point strip over a 400 point field hides 30 of 300 visible rows.
  float covered = std::max(0.0f, field.y + field.height - RestingDrawerTop());
  return 2 * HalfY() * covered / std::max(1.0f, field.height);
}

Vec2 WorldView::Cell(Vec2 p) const {
  float hx = HalfX(), hy = HalfY();
  return {center.x - hx + (p.x - field.x) / field.width * 2 * hx,
          center.y - hy + (1 - (p.y - field.y) / field.height) * 2 * hy};
}

Vec2 WorldView::CellToGui(Vec2 c) const {
  float hx = HalfX(), hy = HalfY();
  return {field.x + field.width * (c.x - center.x + hx) / (2 * hx),
          field.y + field.height * (1 - (c.y - center.y + hy) / (2 * hy))};
}

float WorldView::DrawerTop() const {
  if (mode == Mode::Playground) return PlaygroundBarBottom(*this);
  float strip = mode == Mode::Sandbox ? collectionStripHeight : 0;
  return UIH - (drawerBaseHeight + strip + controlsHeight);
}

float WorldView::RestingDrawerTop() const {
  if (mode == Mode::Playground) return PlaygroundBarBottom(*this);
  float strip = mode == Mode::Sandbox ? collectionStripHeight : 0;
  return UIH - (drawerBaseHeight + strip);
}

Rect WorldView::ViewWorkspace() const {
  float top;
  if (mode == Mode::Campaign && campaignHints) top = campaignHintBottom + 12;
  else if (mode == Mode::Campaign) top = safeTop + (UIH < 500 && UIW >= 620 ? 106.0f : 184.0f);
  else if (mode == Mode::Playground) top = safeTop + 10 + (UIH < 500 ? 78.0f : 119.0f) + 10;
  else top = safeTop + 12;
  float height = std::max(60.0f, std::min(field.height, DrawerTop()) - top - 10);
  return Rect(safeLeft + 10, top, UIW - safeLeft - safeRight - 20, height);
}

void WorldView::ClampView() {
  float hx = HalfX(), hy = HalfY();
  // Where the bounds cross, the lower bound wins.
  center.x = std::max(hx, std::min(center.x, GridW() - hx));
  // The lower limit drops by the hidden rows, so the view may reach below row 0 by as much as the
  // strip covers.
  center.y = std::max(hy - HiddenBelow(), std::min(center.y, GridH() - hy));
}

void WorldView::FitView() {
  overview = true;
  floorAnchored = false;
  zoom = 1;
  center = {GridW() * 0.5f, GridH() * 0.5f};
  ClampView();
}

void WorldView::PhoneSandboxView() {
  if (UIW >= 500) return;
  if (captureReview && !phoneZoomCapture) return;
  overview = false;
  floorAnchored = true;
  zoom = 1;
  // Row 0 is a deliberately low start: while the strip covers less than half the field, ClampView
  // raises it to the lowest allowed center.
  center = {GridW() * 0.5f, 0};
  ClampView();
}

bool WorldView::RestsOnFloor() const { return center.y <= HalfY() - HiddenBelow() + 0.5f; }

void WorldView::ZoomViewAt(float factor, Vec2 anchor) {
  // A factor or anchor that is not a finite number would make every later mapping NaN.
  if (!std::isfinite(factor) || !std::isfinite(anchor.x) || !std::isfinite(anchor.y)) return;
  // Must be read before the zoom changes, because the resting height depends on HalfY, which
  // depends on the zoom.
  bool keepFloor = overview || floorAnchored || RestsOnFloor();
  Vec2 c0 = Cell(anchor);
  overview = false;
  zoom = std::clamp(zoom * factor, MinZoom, MaxZoom);
  Vec2 c1 = Cell(anchor);
  floorAnchored = keepFloor;
  // If the anchor showed column 200 before the zoom and shows 190 after it, the center moves 10 to
  // the right and the anchor shows 200 again.
  center += c0 - c1;
  if (keepFloor) center.y = HalfY() - HiddenBelow();
  ClampView();
}

void WorldView::ZoomView(float factor) { ZoomViewAt(factor, ViewWorkspace().Center()); }

void WorldView::ChangeZoom(int direction) { ZoomView(direction >= 1 ? ZoomStep : 1 / ZoomStep); }

void WorldView::PanView(Vec2 delta) {
  if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
  overview = false;
  floorAnchored = false;
  // The signs differ because GUI y runs down and cell y runs up. With 200 cells across a 400 point
  // field, a drag 40 points right moves the center 20 cells left.
  center.x -= delta.x * 2 * HalfX() / field.width;
  center.y += delta.y * 2 * HalfY() / field.height;
  ClampView();
}

void WorldView::CloseView() { ZoomView(CloseZoom); }

}  // namespace Kestrum2D
