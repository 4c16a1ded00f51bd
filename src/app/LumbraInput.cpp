#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/Gestures.h"
#include "app/Lumbra.h"
#include "app/ScenePresets.h"
#include "engine/core/DateTime.h"
#include "engine/core/App.h"
#include "engine/gui/GuiDriver.h"
#include "engine/input/Input.h"
#include "life/tables/SpeciesTable.h"
#include "render/MaterialCanvas.h"
#include "world/AddedMaterials.h"

namespace Kestrum2D {

using Engine::Input;
using Engine::Key;
using Engine::Vec2;

namespace {
constexpr float ViewKeyZoom = 1.4f;
}

Vec2 Lumbra::Gui(float x, float y) const {
  return worldView.Gui({x, y}, static_cast<float>(GetApp().ScreenHeight()));
}

Vec2 Lumbra::Pointer() const {
  Vec2 s = Gestures::PointerScreen(GetApp().GetInput());
  return Gui(s.x, s.y);
}

bool Lumbra::SearchFocused() const {
  Engine::GuiDriver* driver = Engine::GuiDriver::Main();
  return driver != nullptr && driver->GetGui().GetNameOfFocusedControl() == "search";
}

bool Lumbra::CanvasBlocked() const { return menu || !modal.empty() || periodicOpen || SearchFocused(); }

void Lumbra::InputStep() {
  const Input& input = GetApp().GetInput();
  const Vec2 p = Pointer();
  if (input.TouchCount() > 1) CancelCanvasGesture();
  PinchGesture();
  WheelZoom(p);
  DrawerScroll(p, input.WheelDelta());
  Gestures::Phases phase = Gestures::PointerPhases(input);
  SuspendCanvasInput(CanvasBlocked(), phase.release);
  HomeGesture(p, phase.press, phase.held, phase.release);
  // The rooms page swipe joins here with the interface.
  PeriodicGesture(p, phase.press, phase.held, phase.release);

  if (input.GetMouseButtonDown(1)) BeginRightPan(p);
  if (input.GetMouseButton(1)) ContinueRightPan(p);
  if (input.GetMouseButtonUp(1)) CancelCanvasGesture();
  if (DiagnosticsEnabled() && input.GetKeyDown(Key::F10))
    GetApp().CaptureScreenshot(std::filesystem::path(root) / "Evidence" /
                               ("Mobile-" + Engine::DateTime::Now().Format("HHmmss") + ".png"));

  if (input.GetKeyDown(Key::Escape)) {
    if (!modal.empty()) modal.clear();
    else if (viewMode) SetViewMode(false);
    else if (periodicOpen) periodicOpen = false;
    else if (!menu && keyboard) keyboard = false;
    else if (!menu) GoHome();
    else if (homePage != 0) homePage = homeFocus = 0;
    else if (sessionStarted) menu = false;
    stroke = false;
  }
  if (!menu && modal.empty() && !SearchFocused() && input.GetKeyDown(Key::L) && !input.GetKey(Key::LeftControl)) {
    if (periodicOpen) periodicOpen = false;
    else OpenPeriodicCollection();
  }

  if (menu && modal.empty()) {
    HomeKeys();
    return;
  }
  if (periodicOpen && modal.empty()) {
    PeriodicKeys();
    return;
  }
  if (!modal.empty() || SearchFocused()) return;

  KeyBindings();
  if (phase.press) {
    // A press on the canvas hands painting back to the pointer.
    if (keyboard && CanvasPointerAllowed(p)) keyboard = false;
    lastPointer = p;
    down = p;
    drawerGesture = p.y >= worldView.DrawerTop();
    BeginCanvasPointer(p);
  }
  // The drawer's drag and wheel scrolling join here with the drawer.
  if (phase.held && drawerGesture) {
    DrawerDrag(p);
    lastPointer = p;
  }
  if (keyboard && !periodicOpen && !viewMode && !rightPanning) KeyboardCursor();
  else if (phase.held) ContinueCanvasPointer(p, phase.press);
  if (phase.release) drawerGesture = false;
}

void Lumbra::SuspendCanvasInput(bool blocked, bool released) {
  if (blocked) {
    previous = viewDragging = rightPanning = drawerGesture = stroke = false;
  } else if (released) {
    viewDragging = stroke = previous = false;
  }
}

void Lumbra::CancelCanvasGesture() { viewDragging = rightPanning = stroke = previous = false; }

void Lumbra::PinchGesture() {
  const Input& input = GetApp().GetInput();
  Vec2 a, b;
  if (input.TouchCount() >= 2) {
    a = Gui(input.GetTouch(0).position.x, input.GetTouch(0).position.y);
    b = Gui(input.GetTouch(1).position.x, input.GetTouch(1).position.y);
  }
  bool blocked = menu || !modal.empty() || periodicOpen;
  TwoFingerPinch::Step step = pinch.Update(input.TouchCount(), a, b, blocked, [this](Vec2 m) { return CanvasPointerAllowed(m); });
  if (step.zoom) ZoomViewAt(step.factor, step.anchor);
  if (step.pan) PanView(step.delta);
}

void Lumbra::WheelZoom(Vec2 p) {
  const Input& input = GetApp().GetInput();
  std::optional<float> factor = Gestures::WheelZoomFactor(input.WheelDelta());
  if (!factor || input.TouchCount() > 0 || !CanvasPointerAllowed(p)) return;
  ZoomViewAt(*factor, p);
}

void Lumbra::BeginRightPan(Vec2 p) {
  CancelCanvasGesture();
  if (!CanvasPointerAllowed(p)) return;
  panLast = p;
  rightPanning = true;
}

void Lumbra::ContinueRightPan(Vec2 p) {
  if (!rightPanning) return;
  if (!CanvasPointerAllowed(p)) {
    CancelCanvasGesture();
    return;
  }
  PanView(p - panLast);
  panLast = p;
}

void Lumbra::HomeGesture(Vec2 p, bool press, bool held, bool release) {
  if (!menu || !modal.empty()) {
    homeDragging = false;
    return;
  }
  if (press && p.y > worldView.safeTop + 80 && p.y < worldView.UIH - 66) {
    homeDrag = p;
    homeDragging = true;
  }
  if (held && homeDragging && std::fabs(p.y - homeDrag.y) > 4) {
    roomScroll.y = std::max(0.0f, roomScroll.y - (p.y - homeDrag.y));
    homeDrag = p;
    suppressTapUntil = Now() + Gestures::TapSuppressSeconds;
  }
  if (release) homeDragging = false;
}

void Lumbra::PeriodicGesture(Vec2 p, bool press, bool held, bool release) {
  if (!periodicOpen || menu || !modal.empty()) {
    periodicDragging = false;
    return;
  }
  const Engine::Rect& f = worldView.field;
  bool inside = p.x >= f.x && p.x < f.xMax() && p.y >= f.y && p.y < f.yMax();
  if (press && inside) {
    periodicDragOrigin = p;
    periodicDragging = true;
  }
  if (held && periodicDragging && Vec2::Distance(p, periodicDragOrigin) > Gestures::DrawerDragSlop)
    suppressTapUntil = Now() + Gestures::TapSuppressSeconds;
  if (release && periodicDragging) {
    float dx = p.x - periodicDragOrigin.x;
    if (std::fabs(dx) > 32) periodicPage = std::clamp(periodicPage + (dx < 0 ? 1 : -1), 0, periodicPageCount - 1);
    periodicDragging = false;
  }
  float wheel = GetApp().GetInput().WheelDelta();
  if (inside && std::fabs(wheel) > Gestures::WheelDeadZone)
    periodicPage = std::clamp(periodicPage + (wheel < 0 ? 1 : -1), 0, periodicPageCount - 1);
}

void Lumbra::PeriodicKeys() {
  const Input& input = GetApp().GetInput();
  if (input.GetKeyDown(Key::RightArrow)) periodicPage = std::min(periodicPageCount - 1, periodicPage + 1);
  if (input.GetKeyDown(Key::LeftArrow)) periodicPage = std::max(0, periodicPage - 1);
}

void Lumbra::HomeKeys() {
  // The home pages' keyboard navigation joins here with the interface. Until the home pages
  // exist the menu knows two ways into the world: Return continues (the saved world when there
  // is one, else the blank sandbox) and the scene keys start their scenes.
  const Input& input = GetApp().GetInput();
  if (input.GetKeyDown(Key::Return) || input.GetMouseButtonDown(0)) {
    if (HasResume()) ResumeWorld();
    else StartBlankSandbox();
    return;
  }
  SceneKeys();
}

bool Lumbra::SceneKeys() {
  const Input& input = GetApp().GetInput();
  static constexpr std::pair<Key, int> keys[] = {{Key::F1, 0},  {Key::F2, 1},  {Key::F3, 2}, {Key::F4, 3},
                                                 {Key::F9, 6},  {Key::F11, 7}, {Key::F12, 8}, {Key::F8, 5}};
  for (auto [key, scene] : keys)
    if (input.GetKeyDown(key)) {
      StartScene(scene);
      return true;
    }
  return false;
}

void Lumbra::KeyBindings() {
  const Input& input = GetApp().GetInput();
  auto pressed = [&](Key k) { return input.GetKeyDown(k); };
  const bool shift = input.GetKey(Key::LeftShift);

  if (pressed(Key::F1)) StartScene(0);
  if (pressed(Key::F2)) StartScene(1);
  if (pressed(Key::F3)) StartScene(2);
  if (pressed(Key::F4)) StartScene(3);
  static constexpr Element digits[] = {Element::Sand, Element::Water, Element::Stone, Element::Wood, Element::Fire,
                                       Element::Lava, Element::Oil,   Element::Copper, Element::Empty};
  for (int d = 1; d <= 9; ++d) {
    if (!pressed(static_cast<Key>(static_cast<int>(Key::Alpha0) + d))) continue;
    if (shift && d <= 3) StartExperiment(d - 1);
    else SelectMaterial(Code(digits[d - 1]));
  }
  if (pressed(Key::Space)) TogglePlayback();
  if (pressed(Key::Period)) {
    StepSimulation();
    paused = true;
  }
  if (pressed(Key::K)) {
    keyboard = !keyboard;
    previous = false;
  }
  if (pressed(Key::LeftBracket)) brush = std::max(1, brush - 1);
  if (pressed(Key::RightBracket)) brush = std::min(24, brush + 1);
  static constexpr std::pair<Key, Element> devices[] = {{Key::E, Element::Spark},   {Key::X, Element::Explosive},
                                                        {Key::O, Element::Firework}, {Key::P, Element::Battery},
                                                        {Key::I, Element::Lamp},    {Key::U, Element::Switch}};
  for (auto [key, code] : devices)
    if (pressed(key)) {
      SelectMaterial(Code(code));
      tab = 3;
    }
  if (pressed(Key::N)) {
    SelectMaterial(Gestures::NextMaterial(selected, AddedMaterials::Last));
    tab = 0;
  }
  if (pressed(Key::T)) {
    scroll = 0;
    query.clear();
    tab = (tab + 1) % 4;
  }
  if (pressed(Key::Q)) experimentsOpen = !experimentsOpen;  // no campaign level or playground runs here
  if (pressed(Key::G)) {
    scroll = 0;
    tab = 2;
    category = (category + 1) % static_cast<int>(SpeciesTable::Categories.size());
  }
  if (pressed(Key::V)) {
    tab = 2;
    SelectToken(LifeTokenOffset + (selectedLife + 1) % SpeciesTable::Count);
  }
  if (pressed(Key::J)) {
    SelectMaterial(Gestures::NextElement(selected));
    tab = 1;
  }
  if (pressed(Key::PageDown)) scroll = std::min(scroll + 180, maxScroll);
  if (pressed(Key::PageUp)) scroll = std::max(scroll - 180, 0.0f);
  if (pressed(Key::End)) scroll = maxScroll;
  if (pressed(Key::Home)) scroll = 0;
  if (pressed(Key::Comma)) ChangeSpeed(-1);
  if (pressed(Key::Slash)) ChangeSpeed(1);
  if (pressed(Key::Y)) {
    playback = 1;
    Note(Gestures::SpeedNotice(1));
  }
  if (pressed(Key::F9)) StartScene(6);
  if (pressed(Key::F11)) StartScene(7);
  if (pressed(Key::F12)) StartScene(8);
  if (pressed(Key::F8)) StartScene(5);
  if (pressed(Key::F7) && view) view->Heat = !view->Heat;
  if (viewMode) ViewControlKeys();
  if (pressed(Key::B)) expanded = !expanded;
  if (pressed(Key::F)) FitView();
  if (pressed(Key::M)) {
    SetViewMode(true);
    CloseView();
  }
  if (pressed(Key::H)) {
    GoHome();
    homePage = 2;
  }
  if (pressed(Key::F5)) Save();
  if (pressed(Key::F6) || (pressed(Key::L) && input.GetKey(Key::LeftControl))) Load();
  if (pressed(Key::R)) {
    // Campaign levels and playgrounds restart here with the game modes.
    if (activeExperiment >= 0) StartExperiment(activeExperiment);
    else if (scene == ScenePresets::BlankSandbox) StartBlankSandbox();
    else StartScene(scene);
  }
  if (pressed(Key::Z)) Undo();
  if (pressed(Key::Backspace)) {
    Backup();
    ClearSandbox(*world);
    ClearLife();
    habitatParts = 0;
    pendingFlowerId = 0;
    pollinationBaseline = 0;  // the life world's pollination count once it exists
    circuitTouched = false;
    Note("Cleared \u00b7 Undo restores your world");
  }
  if (pressed(Key::C)) TryToggleCircuitKey();
}

void Lumbra::KeyboardCursor() {
  const Input& input = GetApp().GetInput();
  float step = input.GetKey(Key::LeftShift) ? 12.0f : 4.0f;
  if (input.GetKeyDown(Key::A) || input.GetKeyDown(Key::LeftArrow)) cursor.x -= step;
  if (input.GetKeyDown(Key::D) || input.GetKeyDown(Key::RightArrow)) cursor.x += step;
  if (input.GetKeyDown(Key::W) || input.GetKeyDown(Key::UpArrow)) cursor.y += step;
  if (input.GetKeyDown(Key::S) || input.GetKeyDown(Key::DownArrow)) cursor.y -= step;
  cursor.x = std::clamp(cursor.x, 0.0f, static_cast<float>(SandWorld::W - 1));
  cursor.y = std::clamp(cursor.y, 0.0f, static_cast<float>(SandWorld::H - 1));
  if (input.GetKeyDown(Key::Return)) {
    campaignStrokeCharged = false;
    Backup();
    Place(cursor.x, cursor.y, true);
  }
}

void Lumbra::ViewControlKeys() {
  const Input& input = GetApp().GetInput();
  if (input.GetKeyDown(Key::Minus)) ZoomView(1 / ViewKeyZoom);
  if (input.GetKeyDown(Key::Equals)) ZoomView(ViewKeyZoom);
  Vec2 delta;
  if (input.GetKeyDown(Key::RightArrow)) delta.x = -Gestures::ViewKeyPan;
  else if (input.GetKeyDown(Key::LeftArrow)) delta.x = Gestures::ViewKeyPan;
  if (input.GetKeyDown(Key::DownArrow)) delta.y = -Gestures::ViewKeyPan;
  else if (input.GetKeyDown(Key::UpArrow)) delta.y = Gestures::ViewKeyPan;
  if (delta.x != 0 || delta.y != 0) PanView(delta);
}

void Lumbra::ChangeSpeed(int direction) {
  playback = Gestures::NextSpeed(playback, direction);
  Note(Gestures::SpeedNotice(playback));
}

bool Lumbra::TryToggleCircuitKey() {
  // A campaign level that does not offer the Switch refuses it here with the game modes.
  if (viewMode || rightPanning) return false;
  const auto& devices = world->Circuits.Devices;
  bool any = std::any_of(devices.begin(), devices.end(),
                         [](const CircuitDevice& d) { return d.type == Code(Element::Switch); });
  if (!any) return false;
  undo = Snapshot();
  world->Circuits.ToggleFirst();
  circuitTouched = true;
  return true;
}

}  // namespace Kestrum2D
