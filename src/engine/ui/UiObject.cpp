/*
 * Keeps the UI tree: resolves anchors into rectangles, links and finds children, and removes
 * objects in two steps. Destroy marks a whole subtree and runs its listeners but frees nothing;
 * PurgeDestroyed later releases what was marked.
 */
#include "engine/ui/UiObject.h"

#include <algorithm>

namespace Engine {

Rect RectTransform::Resolve(const Rect& parent) const {
  return Resolve(parent, (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y);
}

Rect RectTransform::Resolve(const Rect& parent, float height) const {
  const float x0 = parent.x + anchorMin.x * parent.width, x1 = parent.x + anchorMax.x * parent.width;
  const float y0 = parent.y + anchorMin.y * parent.height, y1 = parent.y + anchorMax.y * parent.height;
  const float width = (x1 - x0) + sizeDelta.x;
  // With a parent 400 wide at x 0, anchors and pivot at 0.5, width 100 and an offset of 10, the
  // pivot lands at 210 and the left edge at 160.
  const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
  const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
  return {px - pivot.x * width, py - pivot.y * height, width, height};
}

UiObject::~UiObject() {
  // Freed without Destroy() (its UI system went away): the listeners still hear of it.
  if (!destroyed_) Destroy();
}

UiObject& UiObject::AddChild(std::string name) {
  auto child = std::make_unique<UiObject>(std::move(name));
  child->parent_ = this;
  UiObject& ref = *child;
  children_.push_back(std::move(child));
  return ref;
}

UiObject* UiObject::Find(const std::string& name) {
  for (auto& c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == name) return c.get();
    if (UiObject* inner = c->Find(name)) return inner;
  }
  return nullptr;
}

void UiObject::Destroy() {
  if (destroyed_) return;
  // Set before the listeners run, so one that calls Destroy again returns at once.
  destroyed_ = true;
  for (auto& c : children_) c->Destroy();
  // Moved out first, so a listener that registers another cannot disturb the loop.
  auto listeners = std::move(destroyListeners_);
  destroyListeners_.clear();
  for (auto& l : listeners)
    if (l) l();
}

bool UiObject::ActiveInTree() const {
  for (const UiObject* o = this; o; o = o->parent_)
    if (!o->active || o->destroyed_) return false;
  return true;
}

void UiObject::PurgeDestroyed() {
  children_.erase(std::remove_if(children_.begin(), children_.end(), [](const auto& c) { return c->destroyed_; }),
                  children_.end());
  for (auto& c : children_) c->PurgeDestroyed();
}

}  // namespace Engine
