#pragma once
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiObject.h"

namespace Engine {

struct UiPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Lays its children out in a column or a row. Controlled sizes come from the children's
// preferred sizes; in a row, children with a flexible width share the width left over.
class UiLayoutGroup : public UiComponent {
 public:
  enum class Axis { Vertical, Horizontal };
  explicit UiLayoutGroup(Axis a = Axis::Vertical) : axis(a) {}
  Axis axis;
  UiPadding padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool controlChildWidth = true;
  bool controlChildHeight = true;
  bool expandChildWidth = true;  // a column stretches its children to its inner width
};

// Sizes an object asks of the layout group it sits in; negative means unset.
class UiLayoutElement : public UiComponent {
 public:
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1;
  bool ignoreLayout = false;
};

// Sets the object's own height to its preferred height.
class UiContentSizeFitter : public UiComponent {};

// The layout pass, in canvas units; `scale` (pixels per unit) is what text measures at.
struct UiLayout {
  static float PreferredHeight(const UiObject& o, float width, float scale);
  static float PreferredWidth(const UiObject& o, float scale);
  static float FlexibleWidth(const UiObject& o);
  // Places the object at `r` and its children by its layout group or their anchors.
  static void Place(UiObject& o, const Rect& r, float scale);
};

}  // namespace Engine
