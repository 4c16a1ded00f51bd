/*
 * Converts a pixel screen into UI points and derives the drawer, header and HUD rectangles from
 * it. Measure makes the UiScreen, LayOut copies it in and sets `field`, and the getters compute
 * from those values and the mode flags. Set the flags before calling LayOut: the getters follow a
 * changed flag at once, but `field` keeps its old value until the next call. The drawer is
 * anchored at UIH and measured upwards, so a taller header, strip or control area moves its top
 * and not its bottom.
 */
#include "ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace Kestrum2D {

using Engine::Rect;

UiScreen UiScreen::Measure(float width, float height, Rect safe, float ratio, bool phone, float uiShrink) {
  UiScreen s;
  s.displayRatio = ratio;
  // A 1170 x 2532 phone has base 3; with a shrink of 0.88 the scale is 2.64 and UIW about 443.
  float base = phone ? std::min(width, height) / 390.0f : std::max(std::min(width / 390.0f, height / 700.0f), ratio);
  // Only a screen wider than it is high escapes the shrink; a square one is shrunk.
  s.uiShrinkApplied = height < width ? 1.0f : uiShrink;
  s.scale = base * s.uiShrinkApplied;
  s.UIW = width / s.scale;
  // With y up, safe.y is the bottom inset. It is cut off here, so UIH ends above it, whereas the
  // top inset stays inside UIH and is passed on as safeTop.
  s.UIH = (height - safe.y) / s.scale;
  s.safeLeft = safe.x / s.scale;
  s.safeRight = (width - (safe.x + safe.width)) / s.scale;
  s.safeTop = (height - (safe.y + safe.height)) / s.scale;
  return s;
}

void UiLayout::LayOut(const UiScreen& s) {
  static_cast<UiScreen&>(*this) = s;
  float h;
  // The order matters, as a playground keeps its tool height even with the catalogue open. The
  // sandbox case leaves out the strip and the opened controls, which therefore cover the world
  // instead of resizing it.
  if (playground) h = UIH - PlaygroundToolHeight();
  else if (campaignRun) h = DrawerTop();
  else h = UIH - DrawerBaseHeight();
  field = Rect(0, 0, UIW, h);
}

bool UiLayout::CompactSandboxDrawer() const { return !campaignRun && Short() && DrawerWidth() >= 480; }

bool UiLayout::SlimDrawer() const {
  // The tests before the width keep the drawer shapes exclusive, so the getters can check compact
  // and slim in either order.
  float w = DrawerWidth();
  return !campaignRun && !PlaygroundQuickTools() && !CompactSandboxDrawer() && w >= 368 && w < 850;
}

// The floor of 1 keeps widths positive when the insets use up a very narrow screen.
float UiLayout::DrawerWidth() const { return std::max(1.0f, DrawerRight() - DrawerLeft()); }

float UiLayout::TouchSize() const {
  // Dividing by the shrink undoes it for touch targets: at 0.88 the least size is 45.5 points. The
  // shrink must stay above about 0.571, or the lower bound would pass 70 and break the
  // precondition of std::clamp.
  return std::clamp(Ratio(38), std::max(40.0f, 40.0f / uiShrinkApplied), 70.0f);
}

float UiLayout::ItemWidth() const {
  return CompactSandboxDrawer() || SlimDrawer() ? 48.0f : std::max(60.0f, Ratio(50));
}

float UiLayout::ItemHeight() const {
  return CompactSandboxDrawer() || SlimDrawer() ? 44.0f : std::max(60.0f, Ratio(48));
}

float UiLayout::DrawerHeaderHeight() const {
  if (campaignRun) return 0;
  if (CompactSandboxDrawer() || SlimDrawer()) return 44;
  return TouchSize() + 4;
}

float UiLayout::CollectionStripHeight() const {
  if (CompactSandboxDrawer() || WideDrawer()) return 0;
  if (campaignRun) return std::max(28.0f, Ratio(27));
  if (SlimDrawer()) return 32;
  return std::max(36.0f, Ratio(36));
}

float UiLayout::NavigationWidth() const {
  float w = DrawerWidth();
  // Wide drawers give navigation 40 percent up to 480: 1000 gives 400, and from 1200 on it stays
  // at 480.
  return w >= 850 ? std::min(0.4f * w, 480.0f) : w;
}

float UiLayout::ControlsHeight() const {
  float w = DrawerWidth(), touch = TouchSize();
  // The compact heights must match the rows of the rectangles below: three rows of 48, two gaps of
  // 6 and 8 spare make 164; two rows and one gap make 110.
  if (CompactSandboxDrawer()) return viewMode ? 0.0f : (w < 584 ? 164.0f : 110.0f);
  if (w >= 850) return touch + 12;
  // Below 424, the NarrowSceneSettings limit, 54 more points are added.
  return std::max(156.0f, 3 * touch + 20) + (w < 424 ? 54.0f : 0.0f);
}

float UiLayout::PlaygroundToolHeight() const {
  return Short() && UIW >= 620 && DrawerWidth() >= 584 ? 64.0f : 104.0f;
}

float UiLayout::DrawerBaseHeight() const {
  return PlaygroundQuickTools() ? PlaygroundToolHeight() : NormalDrawerBaseHeight();
}

float UiLayout::NormalDrawerBaseHeight() const {
  float touch = TouchSize(), header = DrawerHeaderHeight();
  if (campaignRun) return CompactCampaign() ? ItemHeight() + 10 : ItemHeight() + touch + 14;
  if (CompactSandboxDrawer()) return header + ItemHeight() + 4;
  if (SlimDrawer()) return header + ItemHeight() + 6;
  return header + ItemHeight() + (touch + 4) + 10;
}

float UiLayout::DrawerTop() const {
  if (PlaygroundQuickTools()) return UIH - PlaygroundToolHeight();
  // Opening the controls raises the top edge, and with it the header and items, while the controls
  // fill the space below the items. Quick tools ignore `expanded`.
  return RestingDrawerTop() - (expanded ? ControlsHeight() : 0.0f);
}

float UiLayout::RestingDrawerTop() const {
  if (PlaygroundQuickTools()) return UIH - PlaygroundToolHeight();
  return UIH - (DrawerBaseHeight() + ShownStripHeight());
}

float UiLayout::ItemTop() const { return DrawerTop() + DrawerHeaderHeight() + ShownStripHeight(); }

Rect UiLayout::CategoryViewport() const {
  if (CompactSandboxDrawer()) return CompactHeaderRects()[6];
  float w = DrawerWidth(), l = DrawerLeft();
  if (w >= 850) {
    float nav = NavigationWidth();
    return Rect(l + nav, DrawerTop() + 5, w - nav, DrawerHeaderHeight() - 8);
  }
  // Uses the full strip height even when no strip is shown. ItemTop then counts no strip, so this
  // rectangle overlaps the items unless HasCollectionStrip is true.
  return Rect(l, DrawerTop() + DrawerHeaderHeight(), w, CollectionStripHeight());
}

Rect UiLayout::CatalogViewport() const {
  // The 96 points are the 92 of CompactCurrentToolRect plus a gap of 4.
  float p = campaignRun ? 0.0f : PinnedToolWidth();
  return Rect(DrawerLeft() + p, ItemTop(), DrawerWidth() - p, ItemHeight());
}

Rect UiLayout::CompactCurrentToolRect() const { return Rect(DrawerLeft(), ItemTop(), 92, ItemHeight() - 4); }

Rect UiLayout::CompactViewRect() const {
  return Rect(DrawerLeft(), ItemTop() + 2, DrawerWidth(), std::max(40.0f, ItemHeight() - 4));
}

Rect UiLayout::CompactSettingsRect() const {
  float w = DrawerWidth();
  // From 584 on, settings and search share a row: a width of 700 gives 465 to settings, a gap of 8
  // and 227 to search. Narrower drawers stack them.
  float width = w < 584 ? w : std::max(424.0f, 0.67f * w - 4);
  return Rect(DrawerLeft(), ItemTop() + ItemHeight() + 4, width, 48);
}

Rect UiLayout::CompactSearchRect() const {
  Rect s = CompactSettingsRect();
  if (DrawerWidth() < 584) return Rect(DrawerLeft(), s.yMax() + 6, DrawerWidth(), 48);
  return Rect(s.xMax() + 8, s.y, DrawerRight() - s.xMax() - 8, 48);
}

std::array<Rect, 7> UiLayout::CompactActionRects() const {
  float w = DrawerWidth();
  float top = (w < 584 ? CompactSearchRect().yMax() : CompactSettingsRect().yMax()) + 6;
  float pitch = w / 7;
  std::array<Rect, 7> rects;
  for (int i = 0; i < 7; ++i) rects[i] = Rect(DrawerLeft() + pitch * i, top, pitch - 4, 48);
  return rects;
}

std::array<Rect, 9> UiLayout::CompactHeaderRects() const {
  float w = DrawerWidth(), l = DrawerLeft(), r = DrawerRight(), top = DrawerTop() + 2;
  // 184 is the two button pairs at the ends and 110 the space aimed for in the category strip; the
  // four tabs share the rest. A width of 534 gives tabs a pitch of 60 and the strip 106. At 480
  // the pitch is held at 52 and the strip drops to 84.
  float u = std::clamp((w - 184 - 110) / 4, 52.0f, 70.0f);
  float x6 = l + 92 + 4 * u;
  std::array<Rect, 9> rects;
  rects[0] = Rect(l, top, 40, 40);
  rects[1] = Rect(l + 46, top, 40, 40);
  for (int slot = 2; slot <= 5; ++slot) rects[slot] = Rect(l + 92 + u * (slot - 2), top, u - 4, 40);
  rects[6] = Rect(x6, top, std::max(40.0f, r - 92 - x6 - 4), 40);
  rects[7] = Rect(r - 92 + 4, top, 40, 40);
  rects[8] = Rect(r - 46 + 4, top, 40, 40);
  return rects;
}

std::array<Rect, 8> UiLayout::SlimHeaderRects() const {
  float s = DrawerWidth() / 8;
  std::array<Rect, 8> rects;
  for (int i = 0; i < 8; ++i) rects[i] = Rect(DrawerLeft() + s * i + 1, DrawerTop() + 2, s - 2, 40);
  return rects;
}

Rect UiLayout::PlaygroundHud() const {
  return Rect(DrawerLeft(), safeTop + 10, UIW - safeLeft - safeRight - 20, Short() ? 78.0f : 119.0f);
}

float UiLayout::CampaignHudBottom() const { return safeTop + (CompactCampaign() ? 106.0f : 184.0f); }

Rect UiLayout::TutorialBanner() const {
  float b = std::min(UIW - 24, 360.0f);
  return Rect((UIW - b) / 2, safeTop + 18, b, 104);
}

Rect UiLayout::ToastRect(bool tutorialRunning) const {
  const float b = std::min(UIW - safeLeft - safeRight - 24, 330.0f);
  float d = 62;
  // Repeats the heights from CampaignHudBottom and PlaygroundHud, so a change there has to be made
  // here as well.
  if (campaignRun) d = 6 + (CompactCampaign() ? 106.0f : 184.0f);
  else if (playground) d = 10 + (Short() ? 78.0f : 119.0f) + 6;
  float top = safeTop + d;
  // The tutorial banner ends at safeTop + 122, which leaves at least 18 points above the toast.
  if (tutorialRunning) top = std::max(top, safeTop + 140);
  return Rect((UIW - b) / 2, top, b, 78);
}

}  // namespace Kestrum2D
