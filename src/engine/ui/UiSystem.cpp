/*
 * Runs the retained UI inside the app's frame: one hook feeds in the pointer at the start, another
 * lays out and draws the canvases at the end. ProcessInput hit-tests against the world rectangles
 * stored by the last Render and carries a press from button down to button up, where it may become
 * a click. Drawing goes back to front and hit-testing front to back over the same canvas order, so
 * the graphic seen on top is tried first.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/gui/GuiCanvas.h"
#include "engine/input/Input.h"

namespace Engine {

namespace {
std::shared_ptr<UiSystem>& Attached() {
  static std::shared_ptr<UiSystem> system;
  return system;
}

UiCanvas* CanvasOf(const UiObject& root) { return root.Destroyed() || !root.active ? nullptr : root.Get<UiCanvas>(); }

// Right and bottom edges are excluded, so a point on the border shared by two adjacent rectangles
// hits only one.
bool ContainsPoint(const Rect& r, Vec2 p) { return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax(); }

// The last drawn raycast target under p inside o (children are drawn after their parent).
UiObject* HitIn(UiObject& o, Vec2 p) {
  if (!o.active || o.Destroyed()) return nullptr;
  // Children are tried before the parent's own rectangle is tested, so a child that sticks out of
  // its parent can still be hit there.
  for (auto it = o.Children().rbegin(); it != o.Children().rend(); ++it)
    if (UiObject* hit = HitIn(**it, p)) return hit;
  if (!ContainsPoint(o.WorldRect(), p)) return nullptr;
  for (auto& c : o.Components())
    if (c->RaycastTarget()) return &o;
  return nullptr;
}

// Control callbacks are the UI's users' code: what they throw is logged, the frame goes on.
template <class F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(what, e);
  } catch (...) {
    Log::Error(std::string(what) + ": unknown exception");
  }
}

void DrawTree(UiObject& o, UiDrawContext& ctx) {
  if (!o.active || o.Destroyed()) return;
  for (auto& c : o.Components()) c->Draw(ctx);
  for (auto& child : o.Children()) DrawTree(*child, ctx);
}
}  // namespace

UiSystem& UiSystem::AttachTo(App& app) {
  auto system = std::make_shared<UiSystem>();
  // The hooks hold weak pointers, so after Detach they do nothing instead of keeping the system
  // alive.
  std::weak_ptr<UiSystem> weak = system;
  app.AddFrameHook(FramePhase::BeginFrame, [weak](App& a) {
    if (auto s = weak.lock()) s->ProcessInput(a.GetInput(), a.ScreenWidth(), a.ScreenHeight());
  });
  app.AddFrameHook(FramePhase::EndOfFrame, [weak](App& a) {
    auto s = weak.lock();
    if (!s) return;
    // The frame is asked for only when a canvas draws into it.
    if (s->AnyCanvasOpen()) s->Render(a.Framebuffer());
    else s->Purge();
  });
  // This is the lasting strong reference; without it the system would die on return and leave the
  // returned reference dangling.
  Attached() = system;
  return *system;
}

UiSystem* UiSystem::Main() { return Attached().get(); }
void UiSystem::Detach() { Attached().reset(); }

UiObject& UiSystem::CreateRoot(std::string name) {
  // Each root is allocated on its own, so references handed out earlier survive when the vector
  // grows.
  roots_.push_back(std::make_unique<UiObject>(std::move(name)));
  roots_.back()->rect.Stretch();
  return *roots_.back();
}

UiObject* UiSystem::FindRoot(const std::string& name) const {
  for (auto& r : roots_)
    if (!r->Destroyed() && r->Name() == name) return r.get();
  return nullptr;
}

bool UiSystem::AnyCanvasOpen() const {
  return std::any_of(roots_.begin(), roots_.end(), [](const auto& r) { return CanvasOf(*r) != nullptr; });
}

UiEventSystem* UiSystem::EventSystem() const {
  for (auto& r : roots_)
    if (!r->Destroyed())
      if (auto* e = r->Get<UiEventSystem>()) return e;
  return nullptr;
}

std::vector<UiObject*> UiSystem::CanvasesBackToFront() const {
  std::vector<UiObject*> out;
  for (auto& r : roots_)
    if (CanvasOf(*r)) out.push_back(r.get());
  // The stable sort keeps creation order among equal sorting orders, so the later root is drawn on
  // top and, in Raycast, hit first.
  std::stable_sort(out.begin(), out.end(),
                   [](UiObject* a, UiObject* b) { return a->Get<UiCanvas>()->sortingOrder < b->Get<UiCanvas>()->sortingOrder; });
  return out;
}

UiObject* UiSystem::Raycast(Vec2 pixel, int screenWidth, int screenHeight) const {
  auto canvases = CanvasesBackToFront();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    UiCanvas* canvas = (*it)->Get<UiCanvas>();
    // A canvas without a raycaster lets the pointer through to the canvases behind it.
    if (!canvas->raycaster) continue;
    const float s = canvas->ScaleFor(screenWidth, screenHeight);
    // World rectangles are in canvas units: at scale 2, pixel 300 is tested as 150.
    if (UiObject* hit = HitIn(**it, pixel / s)) return hit;
  }
  return nullptr;
}

// Climbs from the hit graphic to the nearest control, so a press on a button's label reaches the
// button. A control that is not interactable ends the search with null instead of passing the
// press to an outer control.
UiSelectable* UiSystem::Selectable(UiObject* hit) const {
  for (UiObject* o = hit; o; o = o->Parent())
    if (auto* s = o->Get<UiSelectable>()) return s->interactable ? s : nullptr;
  return nullptr;
}

void UiSystem::ProcessInput(Input& input, int screenWidth, int screenHeight) {
  // Sampled before any callback runs, so a click that closes the last canvas is still withheld
  // from the game this frame.
  const bool open = AnyCanvasOpen();
  const bool listening = EventSystem() != nullptr;
  const Vec2 mouse = input.MousePosition();
  // Flips y from up to down: on a screen 600 high, a mouse y of 580 becomes 20.
  const Vec2 pixel(mouse.x, static_cast<float>(screenHeight) - mouse.y);
  if (pressed_ && (pressed_->Destroyed() || !pressed_->ActiveInTree())) pressed_ = nullptr;

  if (input.GetMouseButtonDown(0)) {
    // Ownership is taken wherever the press lands, and even without an event system.
    if (open) ownsPointer_ = true;
    if (listening && open) {
      // Hits use the layout of the last frame drawn.
      UiObject* hit = Raycast(pixel, screenWidth, screenHeight);
      if (auto* mesh = hit ? hit->Get<UiMesh>() : nullptr; mesh && mesh->onPointerDown) {
        // The scale belongs to the canvas on the root. Raycast starts only from canvas roots, so
        // the root of a hit has one.
        UiObject* root = hit;
        while (root->Parent()) root = root->Parent();
        const float scale = root->Get<UiCanvas>()->ScaleFor(screenWidth, screenHeight);
        // The handler gets canvas units relative to the mesh: pixel (300, 200) at scale 2 is (150,
        // 100), and with the mesh at (100, 80) it receives (50, 20).
        Guarded("UI pointer down", [&] { mesh->onPointerDown(pixel / scale - hit->WorldRect().Position()); });
      }
      if (UiSelectable* s = Selectable(hit)) {
        s->SetPressed(true);
        pressed_ = &s->Owner();
      }
    }
  }
  if (input.GetMouseButtonUp(0)) {
    UiObject* began = pressed_;
    pressed_ = nullptr;
    if (began) {
      UiSelectable* s = began->Get<UiSelectable>();
      if (s) s->SetPressed(false);
      UiObject* hit = listening ? Raycast(pixel, screenWidth, screenHeight) : nullptr;
      // A click needs the release to land on the control the press began on; dragging off cancels
      // it, and so does the control ceasing to be interactable in between.
      if (s && Selectable(hit) == s) Guarded("UI click", [s] { s->Click(); });
    }
  }
  // Computed before ownership is dropped below, so the frame of the release is withheld too, even
  // if the canvas has closed since the press.
  const bool withheld = open || ownsPointer_;
  if (!input.GetMouseButton(0) && !input.GetMouseButtonDown(0) && input.TouchCount() == 0) ownsPointer_ = false;
  Purge();
  input.WithholdPointer(withheld);
}

void UiSystem::Render(Image& frame) {
  GuiCanvas canvas(&frame);
  for (UiObject* root : CanvasesBackToFront()) {
    UiCanvas* c = root->Get<UiCanvas>();
    const float s = c->ScaleFor(frame.width, frame.height);
    canvas.SetTransform(Matrix2D::Scale({s, s}));
    canvas.ClearClip();
    // The root always covers the whole frame in canvas units: 1920 pixels at scale 1.5 are 1280
    // units. Placing comes before drawing because it sets the rectangles.
    UiLayout::Place(*root, Rect(0, 0, static_cast<float>(frame.width) / s, static_cast<float>(frame.height) / s), s);
    UiDrawContext ctx{canvas, s};
    DrawTree(*root, ctx);
  }
  Purge();
}

void UiSystem::Purge() {
  // Erases from the vectors that tree walks iterate over, so it must not be called during one.
  // Pointers to destroyed objects are invalid afterwards.
  roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](const auto& r) { return r->Destroyed(); }), roots_.end());
  for (auto& r : roots_) r->PurgeDestroyed();
}

}  // namespace Engine
