#pragma once
#include <iterator>

#include "world/Element.h"
#include "world/SandWorld.h"

namespace BenchScenes {

// Every kind of matter in bands over the whole grid: powders, liquids, gases, fire, metals. Most
// chunks stay busy while the air above them sleeps.
inline void PaintMixed(Kestrum2D::SandWorld& w) {
  using Kestrum2D::Element;
  static constexpr Element bands[] = {Element::Sand, Element::Water, Element::Oil,  Element::Lava,
                                      Element::Wood, Element::Fire,  Element::Soil, Element::Acid,
                                      Element::Ice,  Element::Steam, Element::Smoke, Element::Copper};
  const int n = static_cast<int>(std::size(bands));
  w.Rect(0, 0, w.Width(), 4, Element::Stone);
  for (int i = 0; i < n; ++i) {
    const int x0 = i * w.Width() / n, x1 = (i + 1) * w.Width() / n;
    w.Rect(x0, 4, x1 - x0, w.Height() * 2 / 3, bands[i]);
  }
}

}  // namespace BenchScenes
