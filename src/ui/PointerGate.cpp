/*
 * Decides whether a press reaches the world by turning it down at the first obstacle: open menus
 * or panels first, then the field's bounds, then whatever card or HUD lies under the point.
 */
#include "ui/PointerGate.h"

namespace Kestrum2D {

using Engine::Rect;
using Engine::Vec2;

namespace {

constexpr int GalleryScene = 6;

// The far edges are outside, so rectangles that touch don't both claim a point.
bool Inside(Vec2 p, const Rect& r) { return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax(); }

bool Hit(const PointerGate::Over& test, Vec2 p) { return test && test(p); }

}  // namespace

bool PointerGate::OverTutorial(Vec2 p, const Screen& s, const UiLayout& l) {
  return s.tutorialRunning && !s.menu && Inside(p, l.TutorialBanner());
}

bool PointerGate::OverGalleryBox(Vec2 p, const UiScreen& l) {
  const float left = l.UIW - l.safeRight - 132;
  // The width takes in the right safe margin, so the box runs on to UIW.
  return Inside(p, Rect(left, l.safeTop + 7, l.UIW - left, 48));
}

bool PointerGate::Allows(Vec2 p, const Screen& s, const UiLayout& l) const {
  if (s.menu || s.modalOpen || s.searchFocused || s.periodicOpen) return false;
  if (!Inside(p, s.field) || p.y >= s.drawerTop) return false;
  if (OverTutorial(p, s, l) || Hit(overQuickStart, p) || Hit(overNudge, p) || Hit(overReplayChip, p)) return false;
  if (Hit(overCampaignHud, p) || Hit(overPlaygroundHud, p) || Hit(overPlaygroundCatalogClose, p)) return false;
  if (s.scene == GalleryScene && OverGalleryBox(p, l)) return false;
  if (!l.campaignRun && !l.playground && Hit(overExperiment, p)) return false;
  return true;
}

}  // namespace Kestrum2D
