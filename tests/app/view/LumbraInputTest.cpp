/*
 * Drives the running app through scripted input and checks what the user would get: cells, tools,
 * notices, view and pages. A test books events on the backend for coming frame numbers, runs that
 * many frames, then reads the state through lumbra. Events booked without a frame run between them
 * land in the same frame, so offsets from Next() set the order. The canvas tests begin in the
 * sandbox with the menu closed, while those on AppTest set the window size and call Start
 * themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/AppFixture.h"
#include "app/scenes/ScenePresets.h"
#include "engine/gui/GuiDriver.h"
#include "engine/input/Key.h"
#include "world/AddedMaterials.h"

namespace Kestrum2D {
namespace {

using Engine::Key;
using Engine::Vec2;

class CanvasInputTest : public SandboxInputTest {
 protected:
  // Counts the sand in the whole world. Several tests paint without picking a tool first and get
  // sand, so a count of 0 also proves that a gesture painted nothing.
  int Sand() const { return lumbra->Session().world->Count(Element::Sand); }
};

TEST_F(CanvasInputTest, TheWorldTakesTheWindowsShape) {
  // The field above the drawer is wider than 16:9: the widest grid.
  EXPECT_EQ(lumbra->Session().world->Width(), 2048);
  EXPECT_EQ(lumbra->Session().world->Height(), 297);
  // The grid size is also held statically on SandWorld, and it must agree with the size of the
  // world in use.
  EXPECT_EQ(SandWorld::W, 2048);
  EXPECT_FALSE(lumbra->Home().menu);
  EXPECT_EQ(lumbra->Overlay().notice, "Choose an item below, then draw anywhere");
}

TEST_F(CanvasInputTest, AFastDragPlacesOncePerCellAndAStillPointerNothing) {
  Vec2 a{300, 400}, b{900, 400};
  int f = Next();
  backend->PressMouse(f, 0, a);
  // The three frames run next cover f to f + 2, so the press is checked on its own before this
  // jump arrives in the fourth.
  backend->MovePointer(f + 3, b);  // 600 px in one sample
  Frames(3);
  EXPECT_EQ(lumbra->Session().paintActions, 2);  // the press paints once and counts twice
  ASSERT_TRUE(lumbra->Studio().stroke);
  Vec2 ca = CellAt(a), cb = CellAt(b);
  Frames(1);
  // The stroke is cut into steps of at most one cell, rounded up: a distance of 600.2 cells would
  // take 601 steps. Longer steps would leave gaps in the line.
  int cells = static_cast<int>(std::ceil(Vec2::Distance(ca, cb)));
  EXPECT_GT(cells, 200);
  EXPECT_EQ(lumbra->Session().paintActions, 2 + cells);
  // Every cell along the path holds sand: no gaps on a fast drag.
  for (int x = static_cast<int>(ca.x) + 1; x < static_cast<int>(cb.x); ++x)
    EXPECT_EQ(lumbra->Session().world->CellAt(x, static_cast<int>(ca.y)), Code(Element::Sand)) << x;

  const int sand = Sand(), actions = lumbra->Session().paintActions;
  Frames(30);  // held still
  EXPECT_EQ(lumbra->Session().paintActions, actions);
  EXPECT_EQ(Sand(), sand);

  backend->ReleaseMouse(Next(), 0, b);
  Frames(2);
  EXPECT_FALSE(lumbra->Studio().stroke);
  // The press kept the world before the stroke: undo brings it back and a second undo returns.
  lumbra->Undo();
  // Zero shows that the copy was taken before the press painted its first cell. Undo swaps the two
  // worlds rather than dropping one, which is why the second call can bring the stroke back.
  EXPECT_EQ(Sand(), 0);
  lumbra->Undo();
  EXPECT_EQ(Sand(), sand);
}

TEST_F(CanvasInputTest, DigitKeysPickMaterialsAndBracketsSizeTheBrush) {
  // The taps sit two frames apart so that each result can be read before the next key arrives: the
  // frames run are f, then f + 1 and f + 2, then f + 3 and f + 4.
  int f = Next();
  backend->TapKey(f, Key::Alpha2);
  backend->TapKey(f + 2, Key::RightBracket);
  backend->TapKey(f + 4, Key::Alpha9);
  Frames(1);
  EXPECT_EQ(lumbra->Studio().selected, Code(Element::Water));
  EXPECT_EQ(lumbra->Overlay().notice, "Flows, cools lava, extinguishes and boils");
  Frames(2);
  EXPECT_EQ(lumbra->Studio().brush, 2);
  Frames(2);
  // 0 is the code an empty cell holds, so this digit picks the eraser.
  EXPECT_EQ(lumbra->Studio().selected, 0);
  // Starts one below the limit: the first tap reaches 40 and the second must leave it there.
  lumbra->Studio().brush = 39;
  backend->TapKey(Next(), Key::RightBracket);
  Frames(1);
  EXPECT_EQ(lumbra->Studio().brush, 40);
  backend->TapKey(Next(), Key::RightBracket);
  Frames(1);
  EXPECT_EQ(lumbra->Studio().brush, 40) << "the settings' largest brush";
}

TEST_F(CanvasInputTest, DeviceKeysAndSelectionNotices) {
  backend->TapKey(Next(), Key::U);
  Frames(1);
  EXPECT_EQ(lumbra->Studio().selected, Code(Element::Switch));
  EXPECT_EQ(lumbra->Studio().tab, 3);
  EXPECT_EQ(lumbra->Overlay().notice, "Switch tool \u00b7 tap a switch to toggle it, or empty space to place one");
  lumbra->SelectMaterial(Code(Element::Mud));
  EXPECT_EQ(lumbra->Overlay().notice, AddedMaterials::ByCode(Code(Element::Mud))->Description);
  // A battery goes down on a press only, once, and the notice says how to wire it.
  backend->TapKey(Next(), Key::P);
  Frames(1);
  // The press is held and dragged over 60 pixels for several frames. A tool that painted along the
  // stroke would leave a row of batteries, so a single device proves that the drag adds none.
  int f = Next();
  backend->PressMouse(f, 0, {640, 300});
  backend->MovePointer(f + 3, {700, 300});
  backend->ReleaseMouse(f + 6, 0, {700, 300});
  Frames(8);
  EXPECT_EQ(lumbra->Session().world->Circuits.Devices.size(), 1u);
  EXPECT_EQ(lumbra->Overlay().notice, "Battery placed \u00b7 connect both copper terminals");
}

TEST_F(CanvasInputTest, WheelZoomKeepsTheColumnUnderThePointer) {
  Vec2 p{400, 300};
  float column = CellAt(p).x;
  backend->MovePointer(Next(), p);
  // Next() has not moved on since the pointer was booked, so both events fall in one frame and the
  // zoom already uses the new pointer position.
  backend->Wheel(Next(), 1);
  Frames(1);
  EXPECT_FLOAT_EQ(lumbra->Stage().worldView.zoom, 1.12f);
  EXPECT_NEAR(CellAt(p).x, column, 0.02);
  // Resting on the floor: the bottom row stays at the bottom of the field.
  EXPECT_NEAR(lumbra->Stage().worldView.Cell({0, lumbra->Stage().worldView.field.height}).y, 0, 1e-3);
  // Below the smallest wheel delta that counts, so the zoom must stay exactly as it was.
  backend->Wheel(Next(), 0.005f);
  Frames(1);
  EXPECT_FLOAT_EQ(lumbra->Stage().worldView.zoom, 1.12f);
}

TEST_F(CanvasInputTest, PinchZoomsAboutTheFingers) {
  // Zoomed in and moved away from the floor first. A view resting on the floor keeps its bottom
  // row in place, which would pull the cell between the fingers away from them.
  lumbra->Stage().worldView.ZoomViewAt(2, {600, 200});
  lumbra->Stage().worldView.PanView({0, 100});
  int f = Next();
  backend->TouchDown(f, 1, {500, 360});
  backend->TouchDown(f, 2, {700, 360});
  // The fingers go from 200 to 300 pixels apart in one frame, a factor of 300 / 200 = 1.5, while
  // their middle stays at x = 600. The cell there must therefore stay put too.
  backend->TouchMove(f + 1, 1, {450, 360});
  backend->TouchMove(f + 1, 2, {750, 360});
  Frames(1);
  // Read after the fingers are down but before they spread, as the baseline for the pinch.
  Vec2 mid = CellAt({600, 360});
  float zoom = lumbra->Stage().worldView.zoom;
  EXPECT_FALSE(lumbra->Studio().stroke);  // two fingers never paint
  Frames(1);
  EXPECT_NEAR(lumbra->Stage().worldView.zoom, zoom * 1.5f, 1e-3);
  EXPECT_NEAR(CellAt({600, 360}).x, mid.x, 0.02);
  EXPECT_NEAR(CellAt({600, 360}).y, mid.y, 0.02);
  EXPECT_EQ(Sand(), 0);
}

TEST_F(CanvasInputTest, RightButtonPans) {
  // Zooming in gives the view room to move sideways.
  lumbra->Stage().worldView.ZoomViewAt(3, {600, 200});
  Vec2 before = lumbra->Stage().worldView.center;
  int f = Next();
  backend->PressMouse(f, 1, {600, 300});
  backend->MovePointer(f + 1, {500, 300});
  backend->ReleaseMouse(f + 2, 1, {500, 300});
  Frames(3);
  EXPECT_GT(lumbra->Stage().worldView.center.x, before.x);  // dragging left shows the cells to the right
  EXPECT_FALSE(lumbra->Stage().rightPanning);
  EXPECT_EQ(Sand(), 0);
}

TEST_F(CanvasInputTest, FunctionKeysStartScenes) {
  backend->TapKey(Next(), Key::F2);
  Frames(1);
  EXPECT_EQ(lumbra->Session().scene, 1);
  EXPECT_TRUE(lumbra->Session().paused);
  EXPECT_EQ(lumbra->Studio().selected, 0);
  EXPECT_EQ(lumbra->Overlay().notice, "Erase the middle divider, then press Play");
  // Presets are laid out on a grid 320 wide and then centred. In 2048 columns the shift is (2048 -
  // 320) / 2 = 864, so the divider's column 157 is found at 1021.
  const int shift = (lumbra->Session().world->Width() - 320) / 2;
  EXPECT_EQ(lumbra->Session().world->CellAt(157 + shift, 143), Code(Element::Stone));
  // Rows count upwards, so row 143 is the divider's top and the cell above it is empty.
  EXPECT_EQ(lumbra->Session().world->CellAt(157 + shift, 144), 0);
  // Starting a scene replaces the world, so the previous one has to be kept for undo.
  ASSERT_TRUE(lumbra->Session().undo.has_value());

  backend->TapKey(Next(), Key::Space);
  Frames(1);
  EXPECT_FALSE(lumbra->Session().paused);
  Frames(30);
  EXPECT_GT(lumbra->Session().world->Tick, 0);
}

TEST_F(CanvasInputTest, CircuitWorkshopLightsItsLampWhenTheSwitchCloses) {
  backend->TapKey(Next(), Key::F3);
  Frames(1);
  ASSERT_EQ(lumbra->Session().world->Circuits.Devices.size(), 3u);
  // The refit has to move the device records along with the cells, here from 45 to 45 + 864 = 909.
  // Otherwise the circuit would no longer match the copper drawn for it.
  EXPECT_EQ(lumbra->Session().world->Circuits.Devices[0].x, 45 + (2048 - 320) / 2);  // moved with the refit
  EXPECT_EQ(lumbra->Studio().selected, Code(Element::Copper));
  EXPECT_EQ(lumbra->Studio().brush, 3);
  backend->TapKey(Next(), Key::Space);
  Frames(20);
  EXPECT_EQ(lumbra->Session().world->Circuits.PoweredLamps, 0);  // the switch starts open
  backend->TapKey(Next(), Key::C);
  Frames(20);
  EXPECT_TRUE(lumbra->Guide().circuitTouched);
  EXPECT_EQ(lumbra->Session().world->Circuits.PoweredLamps, 1);
  // With no switch in the world the key keeps no undo copy.
  lumbra->Session().world->Circuits.Clear();
  // Emptied by hand, because earlier steps may have left a copy. One found afterwards could only
  // come from the call below.
  lumbra->Session().undo.reset();
  EXPECT_FALSE(lumbra->TryToggleCircuitKey());
  EXPECT_FALSE(lumbra->Session().undo.has_value());
}

TEST_F(CanvasInputTest, TappingASwitchWithTheSwitchToolTogglesIt) {
  Engine::GuiDriver driver(*app);
  backend->TapKey(Next(), Key::F3);
  // One frame after the scene key, because the scene selects copper itself and would override a
  // tool picked before it.
  backend->TapKey(Next() + 1, Key::U);
  Frames(3);
  ASSERT_EQ(lumbra->Studio().selected, Code(Element::Switch));
  const CircuitDevice& sw = lumbra->Session().world->Circuits.Devices[1];
  ASSERT_EQ(sw.type, Code(Element::Switch));
  ASSERT_FALSE(sw.closed);
  // Baseline for proving that a tap on a switch is taken as a toggle and does not also begin a
  // stroke.
  const int actions = lumbra->Session().paintActions;
  // Starting the scene left a copy here, so it is dropped to make the later check speak for the
  // toggle alone.
  lumbra->Session().undo.reset();
  // On the switch's block, and just beside it inside its touch area.
  const Vec2 onBlock = ScreenOf({static_cast<float>(sw.x), sw.y + 7.0f});
  EXPECT_TRUE(lumbra->OverSwitch(lumbra->Gui(onBlock.x, onBlock.y)));
  Tap(onBlock);
  EXPECT_TRUE(lumbra->Session().world->Circuits.Devices[1].closed);
  EXPECT_EQ(lumbra->Overlay().notice, "Switch closed");
  EXPECT_TRUE(lumbra->Guide().circuitTouched);
  EXPECT_TRUE(lumbra->Session().undo.has_value());
  EXPECT_FALSE(lumbra->Session().undo->devices->at(1).closed) << "the undo copy is the world before the flip";
  // The second tap is off the block by 7.5 columns, yet it still flips the switch back, from
  // closed to open.
  Tap(ScreenOf({sw.x + 7.5f, sw.y + 7.0f}));
  EXPECT_FALSE(lumbra->Session().world->Circuits.Devices[1].closed);
  EXPECT_EQ(lumbra->Overlay().notice, "Switch open");
  EXPECT_EQ(lumbra->Session().world->Circuits.Devices.size(), 3u) << "no switch placed";
  EXPECT_EQ(lumbra->Session().paintActions, actions) << "no stroke";

  // Away from the switches the tool places one; with another tool the switch is painted over.
  Tap(ScreenOf({sw.x + 60.0f, sw.y + 20.0f}));
  EXPECT_EQ(lumbra->Session().world->Circuits.Devices.size(), 4u);
  backend->TapKey(Next(), Key::Alpha1);
  Frames(1);
  // The answer depends on the selected tool as well as on the place: this very point gave true
  // while the switch tool was selected.
  EXPECT_FALSE(lumbra->OverSwitch(lumbra->Gui(onBlock.x, onBlock.y)));
  Tap(onBlock);
  EXPECT_FALSE(lumbra->Session().world->Circuits.Devices[1].closed);
  EXPECT_GT(lumbra->Session().paintActions, actions);
}

TEST_F(CanvasInputTest, ASwitchPlacedByATapStartsOpen) {
  Engine::GuiDriver driver(*app);
  backend->TapKey(Next(), Key::F3);
  backend->TapKey(Next() + 1, Key::U);
  Frames(3);
  // Refers to the list inside the current world, so it holds only as long as taps edit that world
  // in place and do not replace it.
  auto& devices = lumbra->Session().world->Circuits.Devices;
  // A copy, so that its position does not depend on what adding a device does to the list.
  const CircuitDevice sw = devices[1];
  Tap(ScreenOf({sw.x + 60.0f, sw.y + 20.0f}));
  ASSERT_EQ(devices.size(), 4u);
  EXPECT_EQ(devices[3].type, Code(Element::Switch));
  // Placing and toggling share one tap gesture. If the new switch were looked up again during the
  // same tap, it would end up closed.
  EXPECT_FALSE(devices[3].closed) << "the tap that places a switch does not flip it";
  EXPECT_EQ(lumbra->Overlay().notice, "Switch placed \u00b7 connect both copper terminals");
  // The next tap on it flips it.
  Tap(ScreenOf({static_cast<float>(devices[3].x), devices[3].y + 7.0f}));
  EXPECT_TRUE(devices[3].closed);
  EXPECT_EQ(devices.size(), 4u);
}

TEST_F(CanvasInputTest, EscapeOnAHomePageGoesToPageZeroFirst) {
  backend->TapKey(Next(), Key::H);
  Frames(1);
  ASSERT_TRUE(lumbra->Home().menu);
  // The key opens the menu straight on page 2, so Escape has two steps to undo: first to page 0,
  // and from there out of the menu.
  ASSERT_EQ(lumbra->Home().homePage, 2);
  backend->TapKey(Next(), Key::Escape);
  Frames(1);
  EXPECT_TRUE(lumbra->Home().menu);
  EXPECT_EQ(lumbra->Home().homePage, 0);
  backend->TapKey(Next(), Key::Escape);
  Frames(1);
  EXPECT_FALSE(lumbra->Home().menu);
  // Leaving play for the menu opens its first page.
  lumbra->Home().homePage = 3;
  // The page was set to 3 while the menu was closed, so an opening that kept the old page would
  // show up here.
  backend->TapKey(Next(), Key::Escape);
  Frames(1);
  EXPECT_TRUE(lumbra->Home().menu);
  EXPECT_EQ(lumbra->Home().homePage, 0);
}

TEST_F(CanvasInputTest, KeyboardCursorIsDrawnWhereReturnPlacesAndTheMouseLeavesIt) {
  Engine::GuiDriver driver(*app);
  lumbra->Studio().brush = 3;
  // Pixels still changing from the fade would be counted as part of the cursor below.
  Frames(30);  // past the world's fade-in
  // A copy, not a reference, because later frames would otherwise change the picture it is
  // compared with.
  const Engine::Image before = backend->LastFrame();
  backend->TapKey(Next(), Key::K);
  // One frame later, so that the keyboard mode is already on when the arrow moves its cursor.
  backend->TapKey(Next() + 1, Key::RightArrow);
  Frames(3);
  ASSERT_TRUE(lumbra->Studio().keyboard);
  // The cursor is what changed on the screen; its middle is the cell Return fills.
  const Engine::Image& shown = backend->LastFrame();
  double sx = 0, sy = 0;
  int changed = 0;
  // Only the world counts: the drawer below it redraws its own controls. The presented
  // frame's rows count from the bottom, like screen pixels.
  const int drawer = shown.height - static_cast<int>(lumbra->Studio().ui.layout.DrawerTop() * lumbra->Stage().worldView.scale);
  for (int y = std::max(0, drawer); y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x)
      if (!(shown.At(x, y) == before.At(x, y))) {
        // Sums the positions of the changed pixels. Dividing by their number gives the middle of
        // the cursor without knowing its shape or colour.
        sx += x;
        sy += y;
        ++changed;
      }
  // This must stop the test when nothing changed, since the next step divides by the count.
  ASSERT_GT(changed, 20) << "a cursor is drawn";
  // The added 0.5 goes from a pixel's index to its centre.
  const Vec2 middle = CellAt({static_cast<float>(sx / changed) + 0.5f, static_cast<float>(sy / changed) + 0.5f});
  backend->TapKey(Next(), Key::Return);
  Frames(1);
  const int cx = static_cast<int>(lumbra->Studio().cursor.x), cy = static_cast<int>(lumbra->Studio().cursor.y);
  EXPECT_EQ(lumbra->Session().world->CellAt(cx, cy), Code(Element::Sand));
  // A cell's centre lies half a cell past its index. One cell of tolerance allows for the rounding
  // of the drawn cursor to whole pixels.
  EXPECT_NEAR(middle.x, cx + 0.5f, 1.0f);
  EXPECT_NEAR(middle.y, cy + 0.5f, 1.0f);

  // A mouse press on the canvas leaves the mode and paints.
  const int sand = Sand();
  Tap({300, 300});
  EXPECT_FALSE(lumbra->Studio().keyboard);
  // The press that ends the mode must not be used up by ending it: the same tap also has to paint.
  EXPECT_GT(Sand(), sand);

  // Escape leaves the mode before it leaves for the menu.
  backend->TapKey(Next(), Key::K);
  Frames(1);
  ASSERT_TRUE(lumbra->Studio().keyboard);
  backend->TapKey(Next(), Key::Escape);
  Frames(1);
  EXPECT_FALSE(lumbra->Studio().keyboard);
  EXPECT_FALSE(lumbra->Home().menu);
  backend->TapKey(Next(), Key::Escape);
  Frames(1);
  EXPECT_TRUE(lumbra->Home().menu);
}

TEST_F(CanvasInputTest, BackspaceClearsAndUndoRestores) {
  lumbra->Session().world->Rect(0, 0, 1600, 5, Element::Stone);
  backend->TapKey(Next(), Key::Backspace);
  Frames(1);
  EXPECT_EQ(lumbra->Session().world->Count(Element::Stone), 0);
  EXPECT_EQ(lumbra->Overlay().notice, "Cleared \u00b7 Undo restores your world");
  backend->TapKey(Next(), Key::Z);
  Frames(1);
  // The rectangle is 1600 wide and 5 high, so 1600 * 5 = 8000 cells must come back.
  EXPECT_EQ(lumbra->Session().world->Count(Element::Stone), 8000);
  EXPECT_EQ(lumbra->Overlay().notice, "Previous world restored");
}

TEST_F(CanvasInputTest, SpeedKeys) {
  backend->TapKey(Next(), Key::Slash);
  Frames(1);
  EXPECT_FLOAT_EQ(lumbra->Session().playback, 2);
  EXPECT_EQ(lumbra->Overlay().notice, "Scene speed \u00b7 2\u00d7");
  backend->TapKey(Next(), Key::Y);
  Frames(1);
  EXPECT_FLOAT_EQ(lumbra->Session().playback, 1);
}

TEST_F(CanvasInputTest, PeriodicTableSwipesTurnPagesAndBlockPainting) {
  backend->TapKey(Next(), Key::L);
  Frames(1);
  ASSERT_TRUE(lumbra->Studio().periodicOpen);
  EXPECT_EQ(lumbra->Studio().tab, 1);
  const float s = lumbra->Stage().worldView.scale;
  // Swipes left by a distance in layout points, or right when it is negative. The distance is
  // multiplied by the scale because the pointer moves in pixels, so the threshold is tested in
  // points at whatever scale the window has.
  auto swipe = [&](float points) {
    int f = Next();
    backend->PressMouse(f, 0, {600, 400});
    backend->MovePointer(f + 1, {600 - points * s, 400});
    backend->ReleaseMouse(f + 2, 0, {600 - points * s, 400});
    Frames(4);
  };
  // Just too short to turn a page, whereas 33 points in either direction is enough.
  swipe(31.9f);
  EXPECT_EQ(lumbra->Studio().periodicPage, 0);
  swipe(33);
  EXPECT_EQ(lumbra->Studio().periodicPage, 1);
  swipe(-33);
  EXPECT_EQ(lumbra->Studio().periodicPage, 0);
  // Set to the last page, where a further swipe forward must stay and not wrap to the first.
  lumbra->Studio().periodicPage = lumbra->Studio().periodicPageCount - 1;
  swipe(40);
  EXPECT_EQ(lumbra->Studio().periodicPage, lumbra->Studio().periodicPageCount - 1);
  backend->Wheel(Next(), 1);
  Frames(1);
  // Scrolling up goes back one page.
  EXPECT_EQ(lumbra->Studio().periodicPage, lumbra->Studio().periodicPageCount - 2);
  EXPECT_FLOAT_EQ(lumbra->Stage().worldView.zoom, 1);  // the wheel turns pages, it does not zoom
  EXPECT_EQ(Sand(), 0);                        // and presses do not paint
  backend->TapKey(Next(), Key::Escape);
  Frames(1);
  // Escape closes the table first and leaves the menu for another press.
  EXPECT_FALSE(lumbra->Studio().periodicOpen);
  EXPECT_FALSE(lumbra->Home().menu);
}

TEST_F(AppTest, EveryScenesLayoutAndHintAfterTheRefit) {
  options.width = 1280;
  options.height = 720;
  Start();
  for (int p = 0; p < ScenePresets::Count; ++p) {
    lumbra->StartScene(p);
    Frames(1);
    EXPECT_EQ(lumbra->Session().scene, p);
    EXPECT_EQ(lumbra->Overlay().notice, ScenePresets::Hint(p)) << p;
    // The field above the drawer is wider than 16:9; the gallery is one field wide.
    EXPECT_EQ(lumbra->Session().world->Width(), p == ScenePresets::Gallery ? 689 : 2048) << p;
    EXPECT_EQ(lumbra->Session().paused, ScenePresets::SetupOf(p).paused) << p;
    EXPECT_FALSE(lumbra->Home().menu);
    EXPECT_EQ(lumbra->Guide().activeExperiment, -1);
  }
  // Fixed layouts keep their shape, moved to the middle of the wider grid; grounds reach the edges.
  lumbra->StartScene(5);
  // No frame has run since StartScene, so the cells must already be in their final columns when it
  // returns: 20 + 864 = 884 here.
  EXPECT_EQ(lumbra->Session().world->CellAt(20 + (2048 - 320) / 2, 80), Code(Element::CalciumCarbide));
  EXPECT_EQ(lumbra->Session().world->CellAt(0, 0), Code(Element::Sand));
  EXPECT_EQ(lumbra->Session().world->CellAt(1599, 7), Code(Element::Sand));
  lumbra->StartScene(0);
  EXPECT_EQ(lumbra->Session().world->CellAt(1599, 0), Code(Element::Soil));
  EXPECT_FLOAT_EQ(lumbra->Stage().worldView.zoom, 1.4f);
  EXPECT_GT(lumbra->Session().world->Count(Element::Acid), 0);
}

TEST_F(AppTest, AFailedRefitKeepsTheWorld) {
  options.width = 1800;  // aspect 6: at most 2048 x 120 cells
  options.height = 300;
  Start();
  Frames(1);
  // The size has to be configured before the world is made, since the constructor takes no size of
  // its own.
  SandWorld::Configure(1600, 300);
  lumbra->Session().world = std::make_unique<SandWorld>();
  // Fills all 300 rows, so nothing can be trimmed to fit a grid of 120 rows and the refit has to
  // fail.
  lumbra->Session().world->Rect(0, 0, 1600, 300, Element::Sand);
  const std::int64_t hash = lumbra->Session().world->Hash();
  lumbra->AdaptCanvas(true);
  EXPECT_EQ(lumbra->Session().world->Width(), 1600);
  EXPECT_EQ(lumbra->Session().world->Hash(), hash);
  // The static size must go back along with the world. If it kept the attempted size, it would
  // disagree with the cells that were kept.
  EXPECT_EQ(SandWorld::W, 1600);
  EXPECT_EQ(SandWorld::H, 300);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << Lines();
  // Not tried again on every frame.
  Frames(3);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << Lines();
  EXPECT_EQ(lumbra->Session().world->Hash(), hash);
}

TEST_F(AppTest, RefitFollowsTheWindowOnlyWhenItChanges) {
  options.width = 1280;
  options.height = 720;
  Start();
  lumbra->StartBlankSandbox();
  Frames(1);
  // Used only to compare addresses. The pointer owns nothing and must not be read through once the
  // refit has replaced the world.
  SandWorld* before = lumbra->Session().world.get();
  Frames(2);
  EXPECT_EQ(lumbra->Session().world.get(), before);
  lumbra->Session().world->Rect(700, 0, 200, 4, Element::Stone);
  backend->SetScreenSize(720, 1280);  // turned to portrait
  Frames(1);
  EXPECT_NE(lumbra->Session().world.get(), before);
  EXPECT_LT(lumbra->Session().world->Width(), 1600);
  EXPECT_GT(lumbra->Session().world->Height(), 300);
  // The stone is 200 wide and 4 high, so all 800 cells must survive the move into the narrower
  // grid.
  EXPECT_EQ(lumbra->Session().world->Count(Element::Stone), 800);
}

TEST_F(AppTest, ReturnOnTheMenuEntersTheSandbox) {
  options.width = 1280;
  options.height = 720;
  Start();
  Frames(1);
  ASSERT_TRUE(lumbra->Home().menu);
  // The key is booked for the next frame to be polled, which is the one that runs below.
  backend->TapKey(backend->FramesPolled() + 1, Key::Return);
  Frames(1);
  EXPECT_FALSE(lumbra->Home().menu);
  EXPECT_EQ(lumbra->Session().scene, ScenePresets::BlankSandbox);
  EXPECT_FALSE(lumbra->Session().paused);
}

}  // namespace
}  // namespace Kestrum2D
