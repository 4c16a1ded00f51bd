#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/graphics/Color.h"
#include "engine/gui/GuiStyle.h"  // TextAnchor
#include "engine/ui/UiObject.h"

namespace Engine {

class Font;

// A solid rectangle over the object's rect.
class UiImage : public UiComponent {
 public:
  explicit UiImage(Color c = {1, 1, 1, 1}) : color(c) {}
  Color color;
  Color tint{1, 1, 1, 1};  // set by a control that uses the image as its target graphic
  bool raycastTarget = true;

  void Draw(UiDrawContext& ctx) override;
  bool RaycastTarget() const override { return raycastTarget; }
};

// A label in the built-in font. Wraps at the rect's width and overflows it vertically; its
// preferred height is measured from the same line layout it is drawn with.
class UiText : public UiComponent {
 public:
  std::string text;
  float fontSize = 32;  // canvas units
  Color color{0, 0, 0, 1};
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool raycastTarget = false;
  // An outline effect: the text drawn in this colour shifted by the distance (canvas units) in
  // the four diagonal directions, under the text itself. Off while the colour is transparent.
  Color outlineColor{0, 0, 0, 0};
  float outlineDistance = 1;

  // The built-in font (Inter), loaded once.
  static Font* BuiltinFont(bool bold);

  float PreferredHeight(float width, float scale) const;
  float PreferredWidth(float scale) const;
  void Draw(UiDrawContext& ctx) override;
  bool RaycastTarget() const override { return raycastTarget; }

 private:
  int PixelSize(float scale) const;
};

// A custom graphic: triangles of vertices with 8-bit colours, positions in canvas units from
// the object's top left. `populate` rebuilds it when marked dirty; presses on the object's rect
// reach `onPointerDown` with the point in the same units.
class UiMesh : public UiComponent {
 public:
  struct Vertex {
    Vec2 position;
    Rgba8 color;
  };
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  std::function<void(UiMesh&)> populate;
  std::function<void(Vec2 local)> onPointerDown;
  bool raycastTarget = true;

  void SetDirty() { dirty_ = true; }
  bool Dirty() const { return dirty_; }
  void Clear();
  // Two triangles; corners clockwise from the top left.
  void AddQuad(Vec2 topLeft, Vec2 topRight, Vec2 bottomRight, Vec2 bottomLeft, Rgba8 color);
  void AddQuad(const Rect& r, Rgba8 color);
  // Runs populate when dirty.
  void Rebuild();

  void Draw(UiDrawContext& ctx) override;
  bool RaycastTarget() const override { return raycastTarget; }

 private:
  bool dirty_ = true;
};

}  // namespace Engine
