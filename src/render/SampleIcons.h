#pragma once
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "engine/graphics/Texture2D.h"
#include "render/PixelPainter.h"
#include "world/RgbaF.h"

namespace Kestrum2D {

struct Chemical;

// A 96 x 72 pixel-art picture of every material the player can pick, painted once from built-in
// polygons, ovals and lines. Painter units: x to the right, y up from the bottom row.
class SampleIcons {
 public:
  static constexpr int Width = 96;
  static constexpr int Height = 72;

  // Paints every icon: codes 0..32 and the added materials into Materials, the elements into
  // Chemicals (atomic number - 1).
  SampleIcons();

  // Indexed by material code; 33..150 stay empty.
  std::vector<std::shared_ptr<Engine::Texture2D>> Materials;
  std::vector<std::shared_ptr<Engine::Texture2D>> Chemicals;

  // The icon of a material code: elements from Chemicals, the rest from Materials; null outside.
  const Engine::Texture2D* Icon(int code) const;

  // Paints one icon on a fresh painter: the element's design when one is given, else the
  // design of code `type` (a code 33..150 without an element gives an empty icon).
  std::shared_ptr<Engine::Texture2D> Draw(int type, const Chemical* element);

  // The painter of the icon being drawn.
  std::unique_ptr<PixelPainter> p;

 private:
  using Vec2 = Engine::Vec2;

  // Added materials above 174 into p.
  void Extended(int type);
  void Core(int type);
  void ElementDesign(const Chemical& element);
  void Signature(int number);

  // Pen: pairs of coordinates, an odd last value is ignored; edge shading on.
  void Poly(RgbaF color, std::span<const float> xy);
  void Poly(RgbaF color, std::initializer_list<float> xy) { Poly(color, std::span<const float>(xy.begin(), xy.size())); }
  void Line(RgbaF color, float width, float x, float y, float xx, float yy);
  void Oval(RgbaF color, float x, float y, float rx, float ry);
  void Dot(RgbaF color, float x, float y, float r) { Oval(color, x, y, r, r); }
  // A line from (x, y) at angle a (radians) of the given length.
  void Ray(RgbaF color, float width, float x, float y, float a, float length);

  // Shared designs.
  void Cloud(RgbaF c);
  void Pool(RgbaF c);
  void Rock(RgbaF c);
  void SmallHeap(RgbaF c);
  // Grains i = 0..count-1 over a mound, coloured by grain(i).
  void LargeHeap(int count, float rx, float ry, RgbaF mound, RgbaF (*grain)(int));
  // The silhouette under a heap's grains: the area below y = top - slope |x - 48|.
  void Mound(RgbaF c, float top, float slope);
  // Heap of `count` dots under the line y = top - slope |x - 48|.
  void Heap(int count, float top, float slope, RgbaF a, RgbaF b, float rx, float ry);
  void Crystal(RgbaF d, RgbaF c, RgbaF l);
  void Drop(RgbaF c, float x, float y, float s);
  // A round flask, a bottle and a jerrycan holding a liquid; a gas cylinder.
  void Flask(RgbaF liquid);
  void Bottle(RgbaF liquid, RgbaF label);
  void Jerrycan(RgbaF c, RgbaF accent);
  void Cylinder(RgbaF c, RgbaF band);
  // A squat jar of gel or goo with a lid.
  void Jar(RgbaF c, RgbaF lid);
  // A bowl of glowing liquid metal or glass; a frosty vacuum flask with cold vapour.
  void Crucible(RgbaF glow);
  void ColdFlask(RgbaF liquid);
  // A brick-like block, three sticks, a crate, a coil of cord, a little flame.
  void Block(RgbaF d, RgbaF c, RgbaF l);
  void Sticks(RgbaF c, RgbaF band);
  void Flame(float x, float y, float s);
  void Bubbles(RgbaF c, int count);
  void Rays(int count, float x, float y, float inner, float outer, std::span<const RgbaF> colors, float width);
  void Lumps(RgbaF d, RgbaF c, RgbaF l);
  void Sheet(RgbaF c, RgbaF l);
  void Puddle(RgbaF d, RgbaF c, RgbaF l);
};

}  // namespace Kestrum2D
