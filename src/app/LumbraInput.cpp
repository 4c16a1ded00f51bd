/*
 * Turns each frame's pointer, touch, wheel and key state into changes of the view, the studio, the
 * menu and the world. InputStep is the hub, and UpdateFrame calls it before the simulation steps.
 * Gestures go first, then Escape and the collection key, then at most one set of keys: the home
 * menu's, the open collection's or the world's. Pointer positions pass through Gui, so hit tests
 * share the interface's coordinates. Flags such as stroke, viewDragging and rightPanning carry a
 * drag from frame to frame, and they are cleared before a new press is handled.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/view/Gestures.h"
#include "app/Lumbra.h"
#include "app/scenes/ScenePresets.h"
#include "app/studio/Brush.h"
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
  return stage_.worldView.Gui({x, y}, static_cast<float>(GetApp().ScreenHeight()));
}

Vec2 Lumbra::Pointer() const {
  Vec2 s = Gestures::PointerScreen(GetApp().GetInput());
  return Gui(s.x, s.y);
}

// Without a driver no control can hold the focus, so the answer is false and the keys still reach
// the world.
bool Lumbra::SearchFocused() const {
  Engine::GuiDriver* driver = Engine::GuiDriver::Main();
  return driver != nullptr && driver->GetGui().GetNameOfFocusedControl() == "search";
}

// These are the same states in which InputStep returns before the world keys, so canvas gestures
// and key bindings are held back together.
bool Lumbra::CanvasBlocked() const { return home_.menu || !overlays_.modal.empty() || studio_.periodicOpen || SearchFocused(); }

void Lumbra::InputStep() {
  const Input& input = GetApp().GetInput();
  const Vec2 p = Pointer();
  // A second finger makes this a pinch, so a stroke or pan begun with the first one ends before
  // the view moves.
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
    GetApp().CaptureScreenshot(std::filesystem::path(session_.root) / "Evidence" /
                               ("Mobile-" + Engine::DateTime::Now().Format("HHmmss") + ".png"));

  // The chain closes one layer per press, the topmost first. With a message open in view mode, the
  // first Escape clears the message and the second leaves view mode. On the first home page it
  // returns to the world only if a session has started.
  if (input.GetKeyDown(Key::Escape)) {
    if (!overlays_.modal.empty()) overlays_.modal.clear();
    else if (stage_.viewMode) SetViewMode(false);
    else if (studio_.periodicOpen) studio_.periodicOpen = false;
    else if (!home_.menu && studio_.keyboard) studio_.keyboard = false;
    else if (!home_.menu) GoHome();
    else if (home_.homePage != 0) home_.homePage = home_.homeFocus = 0;
    else if (session_.sessionStarted) home_.menu = false;
    studio_.stroke = false;
  }
  // Left Control is excluded because WorldKeys loads the saved world on Control+L. The search
  // field is excluded so that typing an l does not open the collection.
  if (!home_.menu && overlays_.modal.empty() && !SearchFocused() && input.GetKeyDown(Key::L) && !input.GetKey(Key::LeftControl)) {
    if (studio_.periodicOpen) studio_.periodicOpen = false;
    else OpenPeriodicCollection();
  }

  // Tested after Escape has acted, so a press that opened or closed the menu already decides which
  // keys count in this frame.
  if (home_.menu && overlays_.modal.empty()) {
    HomeKeys();
    return;
  }
  if (studio_.periodicOpen && overlays_.modal.empty()) {
    PeriodicKeys();
    return;
  }
  if (!overlays_.modal.empty() || SearchFocused()) return;

  KeyBindings();
  if (phase.press) {
    // A press on the canvas hands painting back to the pointer.
    if (studio_.keyboard && CanvasPointerAllowed(p)) studio_.keyboard = false;
    stage_.lastPointer = p;
    stage_.down = p;
    // Decided once, at the press: a drag that starts on the drawer stays a drawer drag even when
    // the pointer later leaves it.
    studio_.drawerGesture = p.y >= stage_.worldView.DrawerTop();
    BeginCanvasPointer(p);
  }
  // The drawer's drag and wheel scrolling join here with the drawer.
  if (phase.held && studio_.drawerGesture) {
    // lastPointer is moved on after the call, so DrawerDrag runs while it still holds the earlier
    // point.
    DrawerDrag(p);
    stage_.lastPointer = p;
  }
  // The keyboard cursor and the pointer never both act in one frame. View mode and a right-button
  // pan take the cursor's turn away, which also leaves the arrow keys to ViewControlKeys in view
  // mode.
  if (studio_.keyboard && !studio_.periodicOpen && !stage_.viewMode && !stage_.rightPanning) KeyboardCursor();
  else if (phase.held) ContinueCanvasPointer(p, phase.press);
  // Cleared last so that the drag above still sees the flag in this frame. The early returns skip
  // this line, but their states block the canvas, so SuspendCanvasInput clears the flag in the
  // next frame.
  if (phase.release) studio_.drawerGesture = false;
}

// A blocked canvas drops all five flags. A plain release drops three: rightPanning belongs to the
// other button and ends on its own release, and drawerGesture is still needed until the end of
// InputStep.
void Lumbra::SuspendCanvasInput(bool blocked, bool released) {
  if (blocked) {
    studio_.previous = stage_.viewDragging = stage_.rightPanning = studio_.drawerGesture = studio_.stroke = false;
  } else if (released) {
    stage_.viewDragging = studio_.stroke = studio_.previous = false;
  }
}

void Lumbra::CancelCanvasGesture() { stage_.viewDragging = stage_.rightPanning = studio_.stroke = studio_.previous = false; }

void Lumbra::PinchGesture() {
  const Input& input = GetApp().GetInput();
  Vec2 a, b;
  if (input.TouchCount() >= 2) {
    a = Gui(input.GetTouch(0).position.x, input.GetTouch(0).position.y);
    b = Gui(input.GetTouch(1).position.x, input.GetTouch(1).position.y);
  }
  // Unlike CanvasBlocked, this leaves out the search focus, so a pinch still works while the
  // search field is focused.
  bool blocked = home_.menu || !overlays_.modal.empty() || studio_.periodicOpen;
  // Called on frames with fewer than two touches as well, so the pinch is told when a finger
  // lifts.
  TwoFingerPinch::Step step = stage_.pinch.Update(input.TouchCount(), a, b, blocked, [this](Vec2 m) { return CanvasPointerAllowed(m); });
  if (step.zoom) ZoomViewAt(step.factor, step.anchor);
  if (step.pan) PanView(step.delta);
}

void Lumbra::WheelZoom(Vec2 p) {
  const Input& input = GetApp().GetInput();
  std::optional<float> factor = Gestures::WheelZoomFactor(input.WheelDelta());
  // The wheel is ignored while a finger is down, which leaves the zoom to the pinch.
  if (!factor || input.TouchCount() > 0 || !CanvasPointerAllowed(p)) return;
  ZoomViewAt(*factor, p);
}

void Lumbra::BeginRightPan(Vec2 p) {
  // Comes before the position test, so pressing the right button ends a running stroke even where
  // no pan may begin.
  CancelCanvasGesture();
  if (!CanvasPointerAllowed(p)) return;
  stage_.panLast = p;
  stage_.rightPanning = true;
}

void Lumbra::ContinueRightPan(Vec2 p) {
  if (!stage_.rightPanning) return;
  // Leaving the allowed area ends the pan for good; coming back needs a new press.
  if (!CanvasPointerAllowed(p)) {
    CancelCanvasGesture();
    return;
  }
  // Pans by the movement since the last frame, so panLast must follow each time or the same
  // distance would be added again.
  PanView(p - stage_.panLast);
  stage_.panLast = p;
}

void Lumbra::HomeGesture(Vec2 p, bool press, bool held, bool release) {
  if (!home_.menu || !overlays_.modal.empty()) {
    home_.homeDragging = false;
    return;
  }
  if (press && p.y > stage_.worldView.safeTop + 80 && p.y < stage_.worldView.UIH - 66) {
    home_.homeDrag = p;
    home_.homeDragging = true;
  }
  // Small moves add up until they pass 4, then the whole distance scrolls and the anchor moves to
  // the pointer. Dragging from y 300 to y 290 adds 10 to the scroll. The scroll stops at 0 here,
  // but no lower end of the list is applied.
  if (held && home_.homeDragging && std::fabs(p.y - home_.homeDrag.y) > 4) {
    home_.roomScroll.y = std::max(0.0f, home_.roomScroll.y - (p.y - home_.homeDrag.y));
    home_.homeDrag = p;
    home_.suppressTapUntil = Now() + Gestures::TapSuppressSeconds;
  }
  if (release) home_.homeDragging = false;
}

void Lumbra::PeriodicGesture(Vec2 p, bool press, bool held, bool release) {
  if (!studio_.periodicOpen || home_.menu || !overlays_.modal.empty()) {
    studio_.periodicDragging = false;
    return;
  }
  const Engine::Rect& f = stage_.worldView.field;
  bool inside = p.x >= f.x && p.x < f.xMax() && p.y >= f.y && p.y < f.yMax();
  if (press && inside) {
    studio_.periodicDragOrigin = p;
    studio_.periodicDragging = true;
  }
  if (held && studio_.periodicDragging && Vec2::Distance(p, studio_.periodicDragOrigin) > Gestures::DrawerDragSlop)
    home_.suppressTapUntil = Now() + Gestures::TapSuppressSeconds;
  // The origin stays at the press point, so the full swipe is measured at the release, wherever
  // that happens. A dx of -40 on page 2 of 5 gives page 3, while a dx of exactly 32 or less turns
  // nothing.
  if (release && studio_.periodicDragging) {
    float dx = p.x - studio_.periodicDragOrigin.x;
    if (std::fabs(dx) > 32) studio_.periodicPage = std::clamp(studio_.periodicPage + (dx < 0 ? 1 : -1), 0, studio_.periodicPageCount - 1);
    studio_.periodicDragging = false;
  }
  float wheel = GetApp().GetInput().WheelDelta();
  // Turns at most one page per frame however far the wheel moved, backwards for a positive value.
  if (inside && std::fabs(wheel) > Gestures::WheelDeadZone)
    studio_.periodicPage = std::clamp(studio_.periodicPage + (wheel < 0 ? 1 : -1), 0, studio_.periodicPageCount - 1);
}

void Lumbra::PeriodicKeys() {
  const Input& input = GetApp().GetInput();
  if (input.GetKeyDown(Key::RightArrow)) studio_.periodicPage = std::min(studio_.periodicPageCount - 1, studio_.periodicPage + 1);
  if (input.GetKeyDown(Key::LeftArrow)) studio_.periodicPage = std::max(0, studio_.periodicPage - 1);
}

void Lumbra::HomeKeys() {
  // The home pages' keyboard navigation joins here with the interface. Until the home pages
  // exist the menu knows two ways into the world: Return continues (the saved world when there
  // is one, else the blank sandbox) and the scene keys start their scenes.
  const Input& input = GetApp().GetInput();
  if (home_.homePage == 7) {
    CreationsKeys();
    return;
  }
  if (input.GetKeyDown(Key::W)) {
    OpenCreations();
    return;
  }
  const Vec2 p = Pointer();
  const Engine::Rect worlds = MyWorldsButton();
  // This click must stop here, or the test below would take it as a click to enter the world.
  if (input.GetMouseButtonDown(0) && p.x >= worlds.x && p.x < worlds.xMax() && p.y >= worlds.y && p.y < worlds.yMax())
    return;  // the button opens My worlds
  if (input.GetKeyDown(Key::Return) || input.GetMouseButtonDown(0)) {
    if (HasResume()) ResumeWorld();
    else StartBlankSandbox();
    return;
  }
  SceneKeys();
}

// The first pressed key in table order wins, so two keys in one frame start a single scene.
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

  if (pressed(Key::F1)) StartScene(0);
  if (pressed(Key::F2)) StartScene(1);
  if (pressed(Key::F3)) StartScene(2);
  if (pressed(Key::F4)) StartScene(3);
  ToolKeys();
  SpeedAndScrollKeys();
  WorldKeys();
}

// Tests each key on its own, so several can act in one frame. Material keys also switch the tab,
// so the drawer follows the selection.
void Lumbra::ToolKeys() {
  const Input& input = GetApp().GetInput();
  auto pressed = [&](Key k) { return input.GetKeyDown(k); };
  const bool shift = input.GetKey(Key::LeftShift);
  static constexpr Element digits[] = {Element::Sand, Element::Water, Element::Stone, Element::Wood, Element::Fire,
                                       Element::Lava, Element::Oil,   Element::Copper, Element::Empty};
  for (int d = 1; d <= 9; ++d) {
    // Relies on the digit keys having consecutive codes after Alpha0. Shift+2 starts experiment 1,
    // while Shift+4 still selects Wood, because the experiments take only the first three digits.
    if (!pressed(static_cast<Key>(static_cast<int>(Key::Alpha0) + d))) continue;
    if (shift && d <= 3) StartExperiment(d - 1);
    else SelectMaterial(Code(digits[d - 1]));
  }
  if (pressed(Key::Space)) TogglePlayback();
  // Advances by exactly one step and leaves the world paused, so repeated presses walk through it
  // step by step.
  if (pressed(Key::Period)) {
    StepSimulation();
    session_.paused = true;
  }
  if (pressed(Key::K)) {
    studio_.keyboard = !studio_.keyboard;
    studio_.previous = false;
  }
  if (pressed(Key::LeftBracket)) studio_.brush = std::max(Brush::MinRadius, studio_.brush - 1);
  if (pressed(Key::RightBracket)) studio_.brush = std::min(Brush::MaxRadius, studio_.brush + 1);
  static constexpr std::pair<Key, Element> devices[] = {{Key::E, Element::Spark},   {Key::X, Element::Explosive},
                                                        {Key::O, Element::Firework}, {Key::P, Element::Battery},
                                                        {Key::I, Element::Lamp},    {Key::U, Element::Switch}};
  for (auto [key, code] : devices)
    if (pressed(key)) {
      SelectMaterial(Code(code));
      studio_.tab = 3;
    }
  if (pressed(Key::N)) {
    SelectMaterial(Gestures::NextMaterial(studio_.selected, AddedMaterials::Last));
    studio_.tab = 0;
  }
  if (pressed(Key::T)) {
    studio_.scroll = 0;
    studio_.query.clear();
    // Wraps from tab 3 to tab 0; the scroll and the search text are reset first because they
    // belonged to the tab being left.
    studio_.tab = (studio_.tab + 1) % 4;
  }
  if (pressed(Key::Q)) studio_.experimentsOpen = !studio_.experimentsOpen;  // no campaign level or playground runs here
  if (pressed(Key::G)) {
    studio_.scroll = 0;
    studio_.tab = 2;
    studio_.category = (studio_.category + 1) % static_cast<int>(SpeciesTable::Categories.size());
  }
  if (pressed(Key::V)) {
    studio_.tab = 2;
    // Species share one token range with other items, so the index is shifted by LifeTokenOffset.
    // The remainder is taken before the shift, which makes the last species lead back to the
    // first.
    SelectToken(LifeTokenOffset + (studio_.selectedLife + 1) % SpeciesTable::Count);
  }
  if (pressed(Key::J)) {
    SelectMaterial(Gestures::NextElement(studio_.selected));
    studio_.tab = 1;
  }
}

void Lumbra::SpeedAndScrollKeys() {
  const Input& input = GetApp().GetInput();
  auto pressed = [&](Key k) { return input.GetKeyDown(k); };
  if (pressed(Key::PageDown)) studio_.scroll = std::min(studio_.scroll + 180, studio_.maxScroll);
  if (pressed(Key::PageUp)) studio_.scroll = std::max(studio_.scroll - 180, 0.0f);
  if (pressed(Key::End)) studio_.scroll = studio_.maxScroll;
  if (pressed(Key::Home)) studio_.scroll = 0;
  if (pressed(Key::Comma)) ChangeSpeed(-1);
  if (pressed(Key::Slash)) ChangeSpeed(1);
  if (pressed(Key::Y)) {
    session_.playback = 1;
    Note(Gestures::SpeedNotice(1));
  }
}

void Lumbra::WorldKeys() {
  const Input& input = GetApp().GetInput();
  auto pressed = [&](Key k) { return input.GetKeyDown(k); };
  if (pressed(Key::F9)) StartScene(6);
  GalleryKeys();
  if (pressed(Key::F11)) StartScene(7);
  if (pressed(Key::F12)) StartScene(8);
  if (pressed(Key::F8)) StartScene(5);
  if (pressed(Key::F7) && session_.view) session_.view->Heat = !session_.view->Heat;
  if (stage_.viewMode) ViewControlKeys();
  if (pressed(Key::B)) studio_.expanded = !studio_.expanded;
  if (pressed(Key::F)) FitView();
  if (pressed(Key::M)) {
    SetViewMode(true);
    CloseView();
  }
  // The page is set after GoHome, so page 2 stands whatever GoHome chose.
  if (pressed(Key::H)) {
    GoHome();
    home_.homePage = 2;
  }
  if (pressed(Key::F5)) Save();
  if (pressed(Key::F6) || (pressed(Key::L) && input.GetKey(Key::LeftControl))) Load();
  // A running experiment comes before the scene beneath it. CommitRestore sets activeExperiment to
  // -1, so after loading a world this key restarts the scene instead.
  if (pressed(Key::R)) {
    // Campaign levels and playgrounds restart here with the game modes.
    if (guides_.activeExperiment >= 0) StartExperiment(guides_.activeExperiment);
    else if (session_.scene == ScenePresets::BlankSandbox) StartBlankSandbox();
    else StartScene(session_.scene);
  }
  if (pressed(Key::Z)) Undo();
  if (pressed(Key::Backspace)) {
    // Must come before the clearing, since Undo can only bring back what was recorded. The guide
    // fields are reset too, so they do not refer to things that are gone.
    Backup();
    ClearSandbox(*session_.world);
    ClearLife();
    guides_.habitatParts = 0;
    guides_.pendingFlowerId = 0;
    guides_.pollinationBaseline = 0;  // the life world's pollination count once it exists
    guides_.circuitTouched = false;
    Note("Cleared \u00b7 Undo restores your world");
  }
  if (pressed(Key::C)) TryToggleCircuitKey();
}

// Moves once per key press, not while a key is held: 4 cells, or 12 with left Shift. Here y grows
// upwards, the reverse of interface positions.
void Lumbra::KeyboardCursor() {
  const Input& input = GetApp().GetInput();
  float step = input.GetKey(Key::LeftShift) ? 12.0f : 4.0f;
  if (input.GetKeyDown(Key::A) || input.GetKeyDown(Key::LeftArrow)) studio_.cursor.x -= step;
  if (input.GetKeyDown(Key::D) || input.GetKeyDown(Key::RightArrow)) studio_.cursor.x += step;
  if (input.GetKeyDown(Key::W) || input.GetKeyDown(Key::UpArrow)) studio_.cursor.y += step;
  if (input.GetKeyDown(Key::S) || input.GetKeyDown(Key::DownArrow)) studio_.cursor.y -= step;
  studio_.cursor.x = std::clamp(studio_.cursor.x, 0.0f, static_cast<float>(SandWorld::W - 1));
  studio_.cursor.y = std::clamp(studio_.cursor.y, 0.0f, static_cast<float>(SandWorld::H - 1));
  if (input.GetKeyDown(Key::Return)) {
    studio_.campaignStrokeCharged = false;
    // Each placement gets its own backup first, so one Undo takes back one press of Return.
    Backup();
    Place(studio_.cursor.x, studio_.cursor.y, true);
  }
}

// The two zoom keys are exact inverses, so one press of each multiplies to 1.
void Lumbra::ViewControlKeys() {
  const Input& input = GetApp().GetInput();
  if (input.GetKeyDown(Key::Minus)) ZoomView(1 / ViewKeyZoom);
  if (input.GetKeyDown(Key::Equals)) ZoomView(ViewKeyZoom);
  Vec2 delta;
  // The signs match those of a right-button drag: the right arrow pans like a drag to the left,
  // the down arrow like a drag upwards.
  if (input.GetKeyDown(Key::RightArrow)) delta.x = -Gestures::ViewKeyPan;
  else if (input.GetKeyDown(Key::LeftArrow)) delta.x = Gestures::ViewKeyPan;
  if (input.GetKeyDown(Key::DownArrow)) delta.y = -Gestures::ViewKeyPan;
  else if (input.GetKeyDown(Key::UpArrow)) delta.y = Gestures::ViewKeyPan;
  if (delta.x != 0 || delta.y != 0) PanView(delta);
}

void Lumbra::ChangeSpeed(int direction) {
  session_.playback = Gestures::NextSpeed(session_.playback, direction);
  Note(Gestures::SpeedNotice(session_.playback));
}

bool Lumbra::TryToggleCircuitKey() {
  // A campaign level that does not offer the Switch refuses it here with the game modes.
  if (stage_.viewMode || stage_.rightPanning) return false;
  const auto& devices = session_.world->Circuits.Devices;
  bool any = std::any_of(devices.begin(), devices.end(),
                         [](const CircuitDevice& d) { return d.type == Code(Element::Switch); });
  // Leaving before the snapshot keeps the earlier undo step when there is no switch to toggle.
  if (!any) return false;
  session_.undo = Snapshot();
  session_.world->Circuits.ToggleFirst();
  guides_.circuitTouched = true;
  return true;
}

}  // namespace Kestrum2D
