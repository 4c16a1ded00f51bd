/*
 * Measures a UI tree from the leaves up, then assigns world rectangles from the root down. Place
 * stores an object's rectangle, measures the children its layout group arranges and recurses into
 * them; the remaining live children are resolved from their anchors. Widths are settled before
 * heights, because the height of a text is asked for at a given width. The measuring functions
 * only read the tree and cache nothing, so each nested level measures its subtree again.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

// Keeps child order, which the callers rely on when they match widths and rectangles to children
// by index. A child left out here takes up no gap either.
std::vector<UiObject*> LaidOut(const UiObject& o) {
  std::vector<UiObject*> out;
  for (auto& c : o.Children()) {
    if (!c->active || c->Destroyed()) continue;
    if (auto* e = c->Get<UiLayoutElement>(); e && e->ignoreLayout) continue;
    out.push_back(c.get());
  }
  return out;
}

// The test on n also stops the unsigned n - 1 from wrapping for an empty group. Three children at
// spacing 4 give 8.
float Gaps(const UiLayoutGroup& g, size_t n) { return n > 1 ? g.spacing * static_cast<float>(n - 1) : 0; }

// Widths of a row's children inside `inner`: preferred widths, then the free width shared by
// the flexible ones.
std::vector<float> RowWidths(const UiLayoutGroup& g, const std::vector<UiObject*>& kids, float inner, float scale) {
  std::vector<float> widths;
  float used = Gaps(g, kids.size()), flex = 0;
  for (UiObject* k : kids) {
    widths.push_back(g.controlChildWidth ? UiLayout::PreferredWidth(*k, scale) : k->rect.sizeDelta.x);
    used += widths.back();
    // An unset flexible width is -1; clamped to 0, it cannot reduce the sum that the shares are
    // divided by.
    flex += std::max(0.0f, UiLayout::FlexibleWidth(*k));
  }
  const float free = inner - used;
  // With inner 300, spacing 10, preferred widths 50 and 100 and flexible widths 1 and 3, used is
  // 160 and free is 140, so the children grow by 35 and 105 to 85 and 205. When the children
  // already overflow, free is negative and they keep their widths instead of shrinking.
  if (g.controlChildWidth && free > 0 && flex > 0)
    for (size_t i = 0; i < kids.size(); ++i) widths[i] += free * std::max(0.0f, UiLayout::FlexibleWidth(*kids[i])) / flex;
  return widths;
}

// Folds a missing element and a negative (unset) minimum into 0, so the result can go straight
// into a max.
float ElementMinHeight(const UiObject& o) {
  auto* e = o.Get<UiLayoutElement>();
  return e && e->minHeight >= 0 ? e->minHeight : 0;
}

}  // namespace

float UiLayout::FlexibleWidth(const UiObject& o) {
  auto* e = o.Get<UiLayoutElement>();
  return e ? e->flexibleWidth : -1;
}

// An explicit preferred height wins and skips measuring the content; next comes a layout group,
// and text counts only on an object without a group. The minimum height applies in each case.
float UiLayout::PreferredHeight(const UiObject& o, float width, float scale) {
  if (auto* e = o.Get<UiLayoutElement>(); e && e->preferredHeight >= 0) return std::max(e->preferredHeight, ElementMinHeight(o));
  float h = 0;
  if (auto* g = o.Get<UiLayoutGroup>()) {
    const auto kids = LaidOut(o);
    const float inner = width - g->padding.left - g->padding.right;
    if (g->axis == UiLayoutGroup::Axis::Vertical) {
      h = Gaps(*g, kids.size());
      for (UiObject* k : kids) {
        float w = g->controlChildWidth && g->expandChildWidth ? inner : PreferredWidth(*k, scale);
        h += g->controlChildHeight ? PreferredHeight(*k, w, scale) : k->rect.sizeDelta.y;
      }
    } else {
      // The free width is shared out before any height is measured, since a child that grew may
      // need less height. The row is as tall as its tallest child.
      const auto widths = RowWidths(*g, kids, inner, scale);
      for (size_t i = 0; i < kids.size(); ++i)
        h = std::max(h, g->controlChildHeight ? PreferredHeight(*kids[i], widths[i], scale) : kids[i]->rect.sizeDelta.y);
    }
    h += g->padding.top + g->padding.bottom;
  } else if (auto* t = o.Get<UiText>()) {
    h = t->PreferredHeight(width, scale);
  }
  return std::max(h, ElementMinHeight(o));
}

float UiLayout::PreferredWidth(const UiObject& o, float scale) {
  auto* e = o.Get<UiLayoutElement>();
  // No check for an unset minWidth is needed: its -1 loses to a preferredWidth that is at least 0.
  if (e && e->preferredWidth >= 0) return std::max(e->preferredWidth, e->minWidth);
  float w = 0;
  if (auto* g = o.Get<UiLayoutGroup>()) {
    const auto kids = LaidOut(o);
    if (g->axis == UiLayoutGroup::Axis::Horizontal) {
      w = Gaps(*g, kids.size());
      for (UiObject* k : kids) w += PreferredWidth(*k, scale);
    } else {
      for (UiObject* k : kids) w = std::max(w, PreferredWidth(*k, scale));
    }
    w += g->padding.left + g->padding.right;
  } else if (auto* t = o.Get<UiText>()) {
    w = t->PreferredWidth(scale);
  }
  return std::max(w, e && e->minWidth >= 0 ? e->minWidth : 0.0f);
}

void UiLayout::Place(UiObject& o, const Rect& r, float scale) {
  o.SetWorldRect(r);
  auto* g = o.Get<UiLayoutGroup>();
  // The alignment value is split into a column and a row of a 3 by 3 grid; half of each index is
  // the share of the slack put before the children. Value 5 gives column 2 and row 1: flush right,
  // vertically centred.
  const int column = g ? static_cast<int>(g->childAlignment) % 3 : 0;
  const int row = g ? static_cast<int>(g->childAlignment) / 3 : 0;
  // Stays empty without a group, so the last loop then places every live child by its anchors.
  std::vector<UiObject*> kids = g ? LaidOut(o) : std::vector<UiObject*>{};
  if (g) {
    const Rect inner(r.x + g->padding.left, r.y + g->padding.top, r.width - g->padding.left - g->padding.right,
                     r.height - g->padding.top - g->padding.bottom);
    std::vector<Rect> placed;
    if (g->axis == UiLayoutGroup::Axis::Vertical) {
      float total = Gaps(*g, kids.size());
      for (UiObject* k : kids) {
        float w = g->controlChildWidth && g->expandChildWidth ? inner.width
                  : g->controlChildWidth                      ? std::min(inner.width, PreferredWidth(*k, scale))
                                                              : k->rect.sizeDelta.x;
        float h = g->controlChildHeight ? PreferredHeight(*k, w, scale) : k->rect.sizeDelta.y;
        // The y of 0 is a placeholder: the starting point depends on the total height, known only
        // after all the children are measured.
        placed.emplace_back(inner.x + (inner.width - w) * 0.5f * static_cast<float>(column), 0, w, h);
        total += h;
      }
      // If the children are taller than the inner box the slack is negative, so a centred column
      // sticks out equally above and below.
      float y = inner.y + (inner.height - total) * 0.5f * static_cast<float>(row);
      for (Rect& p : placed) {
        p.y = y;
        y += p.height + g->spacing;
      }
    } else {
      const auto widths = RowWidths(*g, kids, inner.width, scale);
      float total = Gaps(*g, kids.size());
      for (float w : widths) total += w;
      float x = inner.x + (inner.width - total) * 0.5f * static_cast<float>(column);
      for (size_t i = 0; i < kids.size(); ++i) {
        float h = g->controlChildHeight ? PreferredHeight(*kids[i], widths[i], scale) : kids[i]->rect.sizeDelta.y;
        placed.emplace_back(x, inner.y + (inner.height - h) * 0.5f * static_cast<float>(row), widths[i], h);
        x += widths[i] + g->spacing;
      }
    }
    for (size_t i = 0; i < kids.size(); ++i) Place(*kids[i], placed[i], scale);
  }
  // Takes the live children the group did not place. They resolve against the full rectangle r,
  // not the padded inner one.
  for (auto& c : o.Children()) {
    if (!c->active || c->Destroyed() || std::find(kids.begin(), kids.end(), c.get()) != kids.end()) continue;
    // The width comes from the anchors first, then the height is measured at that width. The
    // fitter is consulted only here, so it has no effect on a child placed by a group.
    Rect cr = c->Get<UiContentSizeFitter>()
                  ? c->rect.Resolve(r, PreferredHeight(*c, c->rect.Resolve(r).width, scale))
                  : c->rect.Resolve(r);
    Place(*c, cr, scale);
  }
}

}  // namespace Engine
