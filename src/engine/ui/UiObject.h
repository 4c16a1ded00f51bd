#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace Engine {

class UiObject;
class GuiCanvas;

// Where an element sits in its parent, in canvas units with y down (anchor 0,0 is the parent's
// top left). The pivot, moved by anchoredPosition from its place in the anchor box, is the
// point that stays put as the size changes.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};  // the size beyond the anchor box

  // Anchors at the parent's corners, no offsets: the element fills its parent.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
  }
  Rect Resolve(const Rect& parent) const;
  // The same with the height replaced (a fitted height).
  Rect Resolve(const Rect& parent, float height) const;
};

struct UiDrawContext {
  GuiCanvas& canvas;
  float scale;  // pixels per canvas unit
};

// Behaviour attached to a UI object: a graphic, a layout rule, a control.
class UiComponent {
 public:
  virtual ~UiComponent() = default;
  UiObject& Owner() const { return *owner_; }
  virtual void Draw(UiDrawContext&) {}
  // Whether a press inside the object's rect lands on it (and stops there).
  virtual bool RaycastTarget() const { return false; }

 private:
  friend class UiObject;
  UiObject* owner_ = nullptr;
};

// A node of the retained screen-space UI: a name, a rect transform, components and children.
// Destroy() takes it out at once (not drawn, not hit) and frees it at the next purge.
class UiObject {
 public:
  explicit UiObject(std::string name) : name_(std::move(name)) {}
  ~UiObject();
  UiObject(const UiObject&) = delete;
  UiObject& operator=(const UiObject&) = delete;

  const std::string& Name() const { return name_; }
  UiObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<UiObject>>& Children() const { return children_; }
  UiObject& AddChild(std::string name);
  // First live descendant with this name, depth first.
  UiObject* Find(const std::string& name);

  RectTransform rect;
  bool active = true;

  template <class T, class... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<UiComponent, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    component->owner_ = this;
    components_.push_back(std::move(component));
    return ref;
  }
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<UiComponent>>& Components() const { return components_; }

  // Destroys this object and its children; the listeners run once.
  void Destroy();
  bool Destroyed() const { return destroyed_; }
  // Active, not destroyed, and so are its parents.
  bool ActiveInTree() const;
  void OnDestroyed(std::function<void()> listener) { destroyListeners_.push_back(std::move(listener)); }
  // Frees destroyed children, recursively.
  void PurgeDestroyed();

  // Where layout placed it last, in canvas units.
  const Rect& WorldRect() const { return world_; }
  void SetWorldRect(const Rect& r) { world_ = r; }

 private:
  std::string name_;
  UiObject* parent_ = nullptr;
  std::vector<std::unique_ptr<UiObject>> children_;
  std::vector<std::unique_ptr<UiComponent>> components_;
  std::vector<std::function<void()>> destroyListeners_;
  bool destroyed_ = false;
  Rect world_;
};

}  // namespace Engine
