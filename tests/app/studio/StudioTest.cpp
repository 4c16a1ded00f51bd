#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "engine/gui/GuiDriver.h"
#include "ui/StudioItems.h"
#include "world/ElementCatalog.h"

namespace Kestrum2D {
namespace {

using Engine::Rect;
using Engine::Vec2;

// The studio in a desktop window, driven by mouse taps only.
class StudioTest : public AppTest {
 protected:
  void Open(int width, int height) {
    options.width = width;
    options.height = height;
    withGui = true;
    Start();
    Frames(1);
    Tap(Vec2(width / 2.0f, height / 2.0f), false);  // a click on the home stand-in enters
    lumbra->Session().paused = true;
    lumbra->Studio().brush = 2;
    Frames(20);
  }
  void SetUp() override {
    AppTest::SetUp();
    Open(1280, 720);
  }
  int Next() const { return backend->FramesPolled() + 1; }
  // The screen pixel (y up) of a GUI point.
  Vec2 Screen(Vec2 gui) const {
    const float s = lumbra->Stage().worldView.scale;
    return {gui.x * s + lumbra->Stage().worldView.offset.x,
            static_cast<float>(app->ScreenHeight()) - lumbra->Stage().worldView.offset.y - gui.y * s};
  }
  void Tap(Vec2 screen, bool gui = false) {
    if (gui) screen = Screen(screen);
    const int f = Next();
    backend->MovePointer(f, screen);  // a mouse arrives before it presses
    backend->PressMouse(f + 1, 0, screen);
    backend->ReleaseMouse(f + 2, 0, screen);
    Frames(4);
  }
  void TapGui(const Rect& r) { Tap(r.Center(), true); }
  void Drag(Vec2 from, Vec2 to) {
    const int f = Next();
    backend->MovePointer(f, Screen(from));
    backend->PressMouse(f + 1, 0, Screen(from));
    backend->MovePointer(f + 3, Screen(to));
    backend->ReleaseMouse(f + 5, 0, Screen(to));
    Frames(7);
  }
  const UiLayout& L() const { return lumbra->Studio().ui.layout; }
  Rect TabRect(int i) const {
    float p = L().NavigationWidth() / 4;
    return Rect(L().DrawerLeft() + p * i, L().DrawerTop() + 4, p - 4, L().TouchSize() - 4);
  }
  // Item i of the row, on screen.
  Rect ItemRect(int i) const {
    Rect vp = L().CatalogViewport();
    float u = L().ItemWidth() * (lumbra->Studio().tab == 2 ? 1.3f : 1.0f);
    return Rect(vp.x + u * i - lumbra->Studio().scroll, vp.y + 1, u - 4, L().ItemHeight() - 4);
  }
  Rect CategoryRect(int i) const {
    Rect vp = L().CategoryViewport();
    return Rect(vp.x + 44.0f * i - lumbra->Studio().catScroll, vp.y, 38, vp.height);
  }
  Vec2 FieldPoint(float fx, float fy) const {
    const Rect& f = lumbra->Stage().worldView.field;
    return {f.x + f.width * fx, f.y + f.height * fy};
  }
  // The screen as a PNG beside the test program (or in $QUILLORY_SHOTS) for a person to open.
  void Shot(const std::string& name) {
    std::filesystem::path out = std::filesystem::path(::testing::TempDir()) / ("studio-" + name + ".png");
    if (const char* dir = std::getenv("QUILLORY_SHOTS")) out = std::filesystem::path(dir) / out.filename();
    app->CaptureScreenshot(out);
    Frames(1);
    EXPECT_TRUE(std::filesystem::exists(out)) << out;
  }
  long Cells(int code) const { return lumbra->Session().world->Count(static_cast<Element>(code)); }
};

TEST_F(StudioTest, TapsPickAnItemOfEachTabAndPaintOrPlaceIt) {
  EXPECT_FALSE(lumbra->Home().menu);
  EXPECT_GT(lumbra->Stage().worldView.drawerBaseHeight, 0);
  EXPECT_LE(lumbra->Stage().worldView.field.yMax(), L().DrawerTop() + 0.01f);
  struct Case {
    int tab, item, token;
  };
  // Sand from Essentials, hydrogen, the second species, copper.
  for (Case c : {Case{0, 0, 1}, Case{1, 0, 33}, Case{2, 1, 1001}, Case{3, 0, 8}}) {
    TapGui(TabRect(c.tab));
    ASSERT_EQ(lumbra->Studio().tab, c.tab);
    TapGui(ItemRect(c.item));
    ASSERT_EQ(lumbra->SelectedToken(), c.token) << "tab " << c.tab;
    const int bodies = lumbra->Session().life->Count();
    const long before = c.token < 1000 ? Cells(c.token) : 0;
    Drag(FieldPoint(0.3f + 0.1f * c.tab, 0.5f), FieldPoint(0.35f + 0.1f * c.tab, 0.5f));
    if (c.token >= 1000) EXPECT_EQ(lumbra->Session().life->Count(), bodies + 1);
    else EXPECT_GT(Cells(c.token), before) << "tab " << c.tab;
  }
  // The pick went into the recent items.
  EXPECT_EQ(lumbra->Studio().collections.recent.front(), 8);
}

TEST_F(StudioTest, ARefusedPlacementIsAnsweredAboveTheDrawerForThreeSeconds) {
  TapGui(TabRect(2));
  TapGui(ItemRect(0));  // a fish
  ASSERT_EQ(lumbra->SelectedToken(), 1000);
  Frames(200);  // the pick's own notice has gone
  const Vec2 at = Screen(Vec2(L().UIW / 2, L().DrawerTop() - 27));
  auto pixel = [&] { return app->Framebuffer().At(static_cast<int>(at.x), static_cast<int>(at.y)); };
  const Engine::Rgba8 bare = pixel();
  Tap(FieldPoint(0.5f, 0.2f), true);  // in the air
  EXPECT_EQ(lumbra->Session().life->Count(), 0);
  EXPECT_EQ(lumbra->Overlay().notice, "Place fish inside a pool of water.");
  EXPECT_NE(pixel(), bare) << "the refusal is drawn";
  Shot("notice");
  Frames(180);
  EXPECT_EQ(pixel(), bare) << "and gone after its three seconds";
}

TEST_F(StudioTest, ATapOnAButtonPlaysTheTapSound) {
  Frames(5);
  Engine::AudioVoice* ui = lumbra->Feel().audio->uiVoice;
  ASSERT_NE(ui, nullptr);
  const int before = ui->ActiveOneShots();
  const Vec2 tab = Screen(TabRect(lumbra->Studio().tab).Center());  // the open tab: nothing else changes
  const int f = Next();
  backend->MovePointer(f, tab);
  backend->PressMouse(f + 1, 0, tab);
  backend->ReleaseMouse(f + 2, 0, tab);
  Frames(4);
  EXPECT_EQ(ui->ActiveOneShots(), before + 1);
  Frames(30);
  const int quiet = ui->ActiveOneShots();
  Frames(2);
  EXPECT_EQ(ui->ActiveOneShots(), quiet) << "one tap, one sound";
}

TEST_F(StudioTest, AStrokeThatStartsOnTheDrawerPaintsNothing) {
  TapGui(ItemRect(0));  // sand
  const long sand = Cells(1);
  const int actions = lumbra->Session().paintActions;
  Drag(Vec2(L().DrawerRight() - 200, L().DrawerTop() + 1), FieldPoint(0.5f, 0.4f));
  EXPECT_EQ(Cells(1), sand);
  EXPECT_EQ(lumbra->Session().paintActions, actions);
}

TEST_F(StudioTest, SearchNarrowsTheRowAndTheStarWinsOverTheFace) {
  const size_t all = lumbra->Items().size();
  // Open the tools and type into the search field (the wide shape keeps it right of the buttons).
  ASSERT_TRUE(L().WideDrawer());
  const float t = L().TouchSize();
  Rect tools(L().DrawerRight() - t, L().ItemTop() + L().ItemHeight() + 4, t, t);
  TapGui(tools);
  ASSERT_TRUE(lumbra->Studio().expanded);
  const float y = L().ItemTop() + L().ItemHeight() + 4 + t + 6, b = t + 26;
  const float x = L().DrawerLeft() + 6 * b + 12;
  TapGui(Rect(x, y, L().DrawerRight() - x - 48, t));
  EXPECT_EQ(lumbra->Studio().ui.state.menu, false);
  backend->TypeText(Next(), "  WA");
  Frames(3);
  EXPECT_EQ(lumbra->Studio().query, "  WA");
  std::vector<int> items = lumbra->Items();
  EXPECT_LT(items.size(), all);
  ASSERT_FALSE(items.empty());
  for (int token : items) EXPECT_NE(StudioItems::Fold(lumbra->TokenName(token)).find("wa"), std::string::npos);

  // Typing does not paint; then pick the first match and star it through its star.
  Rect first = ItemRect(0);
  Tap(Vec2(first.x + 6, first.yMax() - 6), true);
  const int token = lumbra->SelectedToken();
  ASSERT_EQ(token, items[0]);
  Rect item = ItemRect(0);
  Tap(Vec2(item.xMax() - 8, item.y + 8), true);
  EXPECT_TRUE(lumbra->Studio().collections.IsFavourite(token));
  EXPECT_EQ(lumbra->SelectedToken(), token);
  Tap(Vec2(item.xMax() - 8, item.y + 8), true);
  EXPECT_FALSE(lumbra->Studio().collections.IsFavourite(token));
}

TEST_F(StudioTest, TheWheelAndADragScrollTheItemRowOnly) {
  TapGui(CategoryRect(7));  // all materials: a long row
  ASSERT_GT(lumbra->Studio().maxScroll, 0);
  const Rect item = ItemRect(3);
  const Vec2 over = Screen(item.Center());
  int f = Next();
  backend->MovePointer(f, over);
  backend->Wheel(f + 1, -3);
  Frames(3);
  EXPECT_GT(lumbra->Studio().scroll, 0);
  EXPECT_FLOAT_EQ(lumbra->Stage().worldView.zoom, 1);  // the wheel over the drawer does not zoom
  const float wheeled = lumbra->Studio().scroll;
  const long sand = Cells(1);
  Drag(item.Center(), Vec2(item.Center().x - 200, item.Center().y));
  EXPECT_NEAR(lumbra->Studio().scroll, wheeled + 200, 1);
  EXPECT_EQ(Cells(1), sand);
  EXPECT_EQ(lumbra->SelectedToken(), 1);  // a drag is not a tap
}

TEST_F(StudioTest, ThePeriodicTablePicksAnElement) {
  TapGui(TabRect(1));
  TapGui(CategoryRect(2));  // liquids
  ASSERT_EQ(lumbra->Studio().chemicalGroup, 2);
  TapGui(CategoryRect(0));  // "All elements" opens the card with every element
  ASSERT_TRUE(lumbra->Studio().periodicOpen);
  EXPECT_EQ(lumbra->Studio().chemicalGroup, 0);
  EXPECT_EQ(lumbra->Studio().periodicPageCount, 8);  // 118 elements, 16 a page
  // The first tile is hydrogen; a stroke under the card paints nothing.
  const UiLayout& l = L();
  const float A = l.UIW - l.safeLeft - l.safeRight - 24, W = std::min(A, 740.0f);
  const float B = l.field.height - l.safeTop - 16, H = std::min(B, 560.0f);
  const float x = l.safeLeft + 12 + (A - W) / 2, y = l.safeTop + 8 + (B - H) / 2;
  const float c = (W - 20) / 4, h = (H - 103) / 4;
  lumbra->Studio().periodicPage = 1;
  Frames(1);
  TapGui(Rect(x + 10 + c, y + 53, c - 5, h - 5));  // page 2, second tile: element 18
  EXPECT_FALSE(lumbra->Studio().periodicOpen);
  EXPECT_EQ(lumbra->Studio().selected, ElementCatalog::All()[17].Code());
}

TEST_F(StudioTest, HeaderAndControlsWorkWithTheMouse) {
  const float t = L().TouchSize(), L0 = L().DrawerLeft();
  const float y = L().ItemTop() + L().ItemHeight() + 4;
  ASSERT_TRUE(lumbra->Session().paused);
  TapGui(Rect(L0 + t, y, t - 4, t));  // Play
  EXPECT_FALSE(lumbra->Session().paused);
  TapGui(Rect(L().DrawerRight() - t, y, t, t));  // Tools
  ASSERT_TRUE(lumbra->Studio().expanded);
  Frames(1);
  ASSERT_TRUE(L().WideDrawer());
  // The drawer rose by the controls: the rows moved up with it.
  const float ry = L().ItemTop() + L().ItemHeight() + 4, cy = ry + t + 6;
  const float sx = L0 + 2 * t + 8 + 160 + 12, sw = L().DrawerRight() - 2 * t - sx - 8;
  const float s = (sw - 16) / 3, b = std::min(t, 0.37f * s);
  // Brush + and -, up to the one limit the painting keeps.
  Rect brushRow(sx + (s + 8), ry, s, std::max(t, 48.0f));
  lumbra->Studio().brush = 39;
  TapGui(Rect(brushRow.xMax() - b, brushRow.y, b, brushRow.height));
  EXPECT_EQ(lumbra->Studio().brush, 40);
  TapGui(Rect(brushRow.xMax() - b, brushRow.y, b, brushRow.height));
  EXPECT_EQ(lumbra->Studio().brush, 40);
  EXPECT_FALSE(lumbra->SceneSettingEnabled(1, 1));
  // Step pauses after one step; Load is greyed out until a manual save exists.
  const float by = cy, pitch = t + 26;
  const long tick = lumbra->Session().world->Tick;
  TapGui(Rect(L0 + pitch * 5, by, pitch - 4, t));
  EXPECT_TRUE(lumbra->Session().paused);
  EXPECT_GT(lumbra->Session().world->Tick, tick);
  const long stepped = lumbra->Session().world->Tick;
  Frames(5);
  EXPECT_EQ(lumbra->Session().world->Tick, stepped);
  TapGui(Rect(L0 + pitch * 1, by, pitch - 4, t));  // Load: disabled
  EXPECT_FALSE(lumbra->HasSavedWorld());
  TapGui(Rect(L0, by, pitch - 4, t));  // Save
  EXPECT_TRUE(lumbra->HasSavedWorld());
  TapGui(Rect(L0 + pitch * 2, by, pitch - 4, t));  // Clear
  EXPECT_EQ(lumbra->Overlay().notice, "Canvas cleared. Undo restores your world.");
  EXPECT_TRUE(lumbra->Session().undo.has_value());
  TapGui(Rect(L0 + pitch * 3, by, pitch - 4, t));  // View
  EXPECT_TRUE(lumbra->Stage().viewMode);
  Frames(1);
  const float z = lumbra->Stage().worldView.zoom;
  TapGui(Rect(L0 + L().DrawerWidth() / 5, by, L().DrawerWidth() / 5 - 4, t));  // the view row: Zoom +
  EXPECT_GT(lumbra->Stage().worldView.zoom, z);
}

TEST_F(StudioTest, TheModalSheetBlocksTheWorldUntilBackToWorld) {
  lumbra->Overlay().modal = "Could not save on this device";
  Frames(2);
  TapGui(TabRect(2));
  EXPECT_EQ(lumbra->Studio().tab, 0);  // the drawer takes no taps under the sheet
  const UiLayout& l = L();
  const float W = std::min(l.UIW - l.safeLeft - l.safeRight - 32, 370.0f), H = 260;
  const float x = (l.UIW - W) / 2, y = l.safeTop + (l.UIH - l.safeTop - H) / 2;
  TapGui(Rect(x + 20, y + H - 64, W - 40, 48));
  EXPECT_EQ(lumbra->Overlay().modal, "");
}

TEST_F(StudioTest, ScreenshotsAtTwoDesktopSizes) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    if (w != 1280) Open(w, h);
    lumbra->Session().paused = false;
    TapGui(TabRect(0));
    TapGui(ItemRect(0));
    Drag(FieldPoint(0.3f, 0.3f), FieldPoint(0.6f, 0.35f));
    Frames(30);
    Shot(std::to_string(w));
  }
}

TEST_F(StudioTest, TheBrushCursorFollowsThePointerOverTheOpenWorld) {
  lumbra->Studio().brush = 1;
  const Vec2 p = FieldPoint(0.5f, 0.4f);
  backend->MovePointer(Next(), Screen(p));
  Frames(2);
  std::optional<Vec2> c = lumbra->BrushCursorCentre();
  ASSERT_TRUE(c.has_value());
  EXPECT_NEAR(c->x, p.x, 0.01f);
  EXPECT_NEAR(c->y, p.y, 0.01f);
  // A brush of 1 rings at 1.5 cells, drawn in the sand colour.
  const WorldView& v = lumbra->Stage().worldView;
  const float perCell = v.field.width / (2 * v.HalfX()), rho = lumbra->BrushCursorRadius();
  EXPECT_NEAR(rho, 1.5f * perCell, 1e-3f);
  const Vec2 dot = Screen(Vec2(p.x + rho, p.y));
  const Engine::Rgba8 ink = app->Framebuffer().At(static_cast<int>(dot.x), static_cast<int>(dot.y));
  const Engine::Color sand = Lumbra::TileColor(1);
  EXPECT_NEAR(ink.r, sand.r * 255, 40);
  EXPECT_NEAR(ink.g, sand.g * 255, 40);
  EXPECT_NEAR(ink.b, sand.b * 255, 40);
  // Tools that place one thing and species show none; the drawer and the search field hide it.
  for (int token : {28, 1003}) {
    lumbra->SelectToken(token);
    EXPECT_FALSE(lumbra->BrushCursorCentre().has_value()) << token;
  }
  lumbra->SelectToken(0);
  EXPECT_TRUE(lumbra->BrushCursorCentre().has_value());
  backend->MovePointer(Next(), Screen(Vec2(p.x, L().DrawerTop())));
  Frames(2);
  EXPECT_FALSE(lumbra->BrushCursorCentre().has_value());
  // The keyboard cursor carries it, also for a single placement.
  lumbra->Studio().keyboard = true;
  lumbra->SelectToken(28);
  c = lumbra->BrushCursorCentre();
  ASSERT_TRUE(c.has_value());
  const Vec2 cell = v.Cell(*c);
  EXPECT_NEAR(cell.x, std::floor(lumbra->Studio().cursor.x) + 0.5f, 1e-3f);
  EXPECT_NEAR(lumbra->BrushCursorRadius(), 1.5f * perCell, 1e-3f);
  // Colours: a family colour for core materials, an added material's own.
  EXPECT_EQ(Lumbra::TileColor(6).r, 0.94f);
  EXPECT_EQ(Lumbra::TileColor(19).b, 0.64f);
  EXPECT_EQ(Lumbra::TileColor(40).g, 0.80f);  // an element
}

TEST_F(StudioTest, ASwitchUnderTheDrawerTogglesOnlyThroughItsVisiblePart) {
  TapGui(TabRect(3));
  TapGui(ItemRect(2));
  ASSERT_EQ(lumbra->SelectedToken(), 29);
  // The controls lift the drawer over the lower part of the world.
  const float t = L().TouchSize();
  TapGui(Rect(L().DrawerRight() - t, L().ItemTop() + L().ItemHeight() + 4, t, t));
  ASSERT_TRUE(lumbra->Studio().expanded);
  Frames(1);
  const float top = L().DrawerTop();
  ASSERT_LT(top + 40, lumbra->Stage().worldView.field.yMax());
  const WorldView& v = lumbra->Stage().worldView;
  auto place = [&](float centreY) {
    const Vec2 cell = v.Cell(Vec2(1000, centreY));
    const size_t n = lumbra->Session().world->Circuits.Devices.size();
    EXPECT_TRUE(lumbra->PlaceDevice(29, static_cast<int>(cell.x), static_cast<int>(cell.y) - 7));
    return n;
  };
  const size_t half = place(top - 5);
  const size_t hidden = place(top + 32);
  auto closed = [&](size_t i) { return lumbra->Session().world->Circuits.Devices.at(i).closed; };
  const size_t devices = lumbra->Session().world->Circuits.Devices.size();

  Tap(Vec2(1000, top + 10), true);  // its hidden part
  EXPECT_FALSE(closed(half));
  Tap(Vec2(1000, top - 15), true);  // its visible part, inside the free workspace
  EXPECT_TRUE(closed(half));
  EXPECT_EQ(lumbra->Overlay().notice, "Switch closed");
  EXPECT_FALSE(lumbra->OverSwitch(Vec2(1000, top + 32)));
  Tap(Vec2(1000, top + 32), true);
  EXPECT_FALSE(closed(hidden));
  EXPECT_EQ(lumbra->Session().world->Circuits.Devices.size(), devices);  // and nothing placed
}

TEST_F(StudioTest, CardsOverTheWorldTakeNoStrokes) {
  TapGui(ItemRect(0));  // sand
  const Rect card(FieldPoint(0.3f, 0.3f).x, FieldPoint(0.3f, 0.3f).y, 200, 120);
  lumbra->Studio().gate.overQuickStart = [card](Vec2 p) { return card.Contains(p); };
  const long sand = Cells(1);
  Drag(card.Center(), Vec2(card.Center().x + 40, card.Center().y));
  EXPECT_EQ(Cells(1), sand);
  Drag(Vec2(card.xMax() + 20, card.Center().y), Vec2(card.xMax() + 60, card.Center().y));
  EXPECT_GT(Cells(1), sand);
  // The tutorial's card while it runs, the gallery's box in its scene.
  lumbra->Guide().tutorialStep = 0;
  EXPECT_FALSE(lumbra->CanvasPointerAllowed(L().TutorialBanner().Center()));
  lumbra->Guide().tutorialStep = -1;
  EXPECT_TRUE(lumbra->CanvasPointerAllowed(L().TutorialBanner().Center()));
  const Vec2 box(L().UIW - L().safeRight - 60, L().safeTop + 30);
  lumbra->Session().scene = 6;
  EXPECT_FALSE(lumbra->CanvasPointerAllowed(box));
  lumbra->Session().scene = 0;
  EXPECT_TRUE(lumbra->CanvasPointerAllowed(box));
}

// The compact, slim and normal shapes, each played with the mouse: every tab, an item of it
// painted or placed, Undo, Play and Tools from the shape's own header.
enum class Shape { Compact, Slim, Normal };
struct ShapeCase {
  const char* name;
  int width, height;
  Shape shape;
};

class StudioShapeTest : public StudioTest, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Open(GetParam().width, GetParam().height);
  }
  // 0 Home, 1 Play, 2..5 the tabs, 6 Undo, 7 Tools of the shape.
  Rect Header(int role) const {
    const Shape shape = GetParam().shape;
    if (shape == Shape::Compact) return L().CompactHeaderRects()[role < 6 ? role : role + 1];
    if (shape == Shape::Slim) return L().SlimHeaderRects()[role];
    if (role >= 2 && role <= 5) return TabRect(role - 2);
    const float t = L().TouchSize(), y = L().ItemTop() + L().ItemHeight() + 4;
    const float x[] = {L().DrawerLeft(), L().DrawerLeft() + t, 0, 0, 0, 0, L().DrawerRight() - 2 * t,
                       L().DrawerRight() - t};
    return Rect(x[role], y, role == 7 ? t : t - 4, t);
  }
};

TEST_P(StudioShapeTest, EveryTabAndHeaderButtonWorksWithTheMouse) {
  const ShapeCase c = GetParam();
  ASSERT_EQ(L().CompactSandboxDrawer(), c.shape == Shape::Compact);
  ASSERT_EQ(L().SlimDrawer(), c.shape == Shape::Slim);
  ASSERT_EQ(L().WideDrawer(), c.shape == Shape::Compact);  // the compact test comes first
  for (int tab = 0; tab < 4; ++tab) {
    TapGui(Header(2 + tab));
    ASSERT_EQ(lumbra->Studio().tab, tab);
    const int item = tab == 2 ? 1 : 0;  // the first species is a fish, which needs water
    TapGui(ItemRect(item));
    const int token = lumbra->SelectedToken();
    ASSERT_EQ(token, StudioItems::Token(tab, lumbra->Items().at(item)));
    const int bodies = lumbra->Session().life->Count();
    const long before = token < 1000 ? Cells(token) : 0;
    const Vec2 a = FieldPoint(0.2f + 0.15f * tab, 0.45f);
    Drag(a, Vec2(a.x + 12, a.y));
    if (token >= 1000) EXPECT_EQ(lumbra->Session().life->Count(), bodies + 1) << "tab " << tab;
    else EXPECT_GT(Cells(token), before) << "tab " << tab;
  }
  // Undo takes the last stroke back; Play runs the world; Tools opens the controls.
  const long copper = Cells(8);
  TapGui(Header(6));
  EXPECT_LT(Cells(8), copper);
  ASSERT_TRUE(lumbra->Session().paused);
  TapGui(Header(1));
  EXPECT_FALSE(lumbra->Session().paused);
  TapGui(Header(7));
  EXPECT_TRUE(lumbra->Studio().expanded);
  Frames(20);
  Shot(c.name);
  TapGui(Header(0));
  EXPECT_TRUE(lumbra->Home().menu);
}

INSTANTIATE_TEST_SUITE_P(Shapes, StudioShapeTest,
                         ::testing::Values(ShapeCase{"compact", 1280, 400, Shape::Compact},
                                           ShapeCase{"slim", 800, 600, Shape::Slim},
                                           ShapeCase{"normal", 330, 640, Shape::Normal}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StudioTest, TheWorldFadesInFromWhiteUnlessMotionIsReduced) {
  const Vec2 sky = Screen(FieldPoint(0.1f, 0.1f));
  auto red = [&] { return app->Framebuffer().At(static_cast<int>(sky.x), static_cast<int>(sky.y)).r; };
  const int settled = red();
  for (bool reduced : {false, true}) {
    lumbra->Feel().reducedMotion = reduced;
    lumbra->GoHome();
    Frames(2);
    ASSERT_TRUE(lumbra->Home().menu);
    Tap(Vec2(app->ScreenWidth() / 2.0f, app->ScreenHeight() / 2.0f));  // four frames after the click
    ASSERT_FALSE(lumbra->Home().menu);
    if (reduced) EXPECT_NEAR(red(), settled, 2);
    else EXPECT_GT(red(), settled + 40);
    Frames(24);
    EXPECT_NEAR(red(), settled, 2) << reduced;
  }
}

TEST_F(StudioTest, TheCoolingSceneMarksTheTopOfItsDivider) {
  lumbra->StartScene(1);
  Frames(3);
  // The eraser's picture stands over the divider, which moved with the refit.
  const float shift = static_cast<float>((lumbra->Session().world->Width() - 320) / 2);
  const Vec2 top = lumbra->Stage().worldView.CellToGui({157 + shift, 151});
  ASSERT_EQ(lumbra->Session().world->CellAt(157 + static_cast<int>(shift), 143), Code(Element::Stone));
  const Engine::Image& frame = app->Framebuffer();
  auto block = [&] {
    std::vector<Engine::Rgba8> px;
    for (float y = top.y - 38; y < top.y - 12; y += 2)
      for (float x = top.x - 13; x < top.x + 13; x += 2) {
        const Vec2 p = Screen(Vec2(x, y));
        px.push_back(frame.At(static_cast<int>(p.x), static_cast<int>(p.y)));
      }
    return px;
  };
  const auto marked = block();
  lumbra->Session().scene = 4;
  Frames(2);
  const auto plain = block();
  int changed = 0;
  for (size_t i = 0; i < plain.size(); ++i) changed += plain[i].r != marked[i].r || plain[i].g != marked[i].g;
  EXPECT_GT(changed, static_cast<int>(plain.size()) / 4);
}

// printf's %.*f of a float, the text the control keys and values are made of.
std::string Printed(float v, int decimals) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, static_cast<double>(v));
  return b;
}

// Values for the number texts: halfway cases, signs, zeros, the extremes, and a sweep.
std::vector<float> TextValues() {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> v = {0.25f, 0.35f, 0.05f, 0.15f, 0.45f, 0.125f, 0.375f, 1.25f, 2.5f, 1e-8f, -0.04f, -0.0f, 0.0f,
                          123456.75f, 1e20f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(), inf, -inf, std::numeric_limits<float>::quiet_NaN()};
  for (int k = -3000; k <= 3000; ++k) v.push_back(static_cast<float>(k) * 0.005f);
  for (uint32_t bits = 0x3A000000u; bits < 0x4A000000u; bits += 0x00012345u) v.push_back(std::bit_cast<float>(bits));
  return v;
}

// The dock keys write each number as printf's %.1f does.
TEST(StudioText, DockKeysWriteNumbersAsPrintf) {
  for (float x : TextValues()) {
    const Rect r(x, -x, 2 * x, 5);
    EXPECT_EQ(Lumbra::DockKey(r, "Home", "Go"),
              "dock-Home-Go-" + Printed(x, 1) + "-" + Printed(-x, 1) + "-" + Printed(2 * x, 1))
        << x;
  }
}

// The speed and zoom values: printf's %.2f and %.1f with trailing zeros and point dropped.
TEST_F(StudioTest, SettingValuesWriteNumbersAsPrintf) {
  auto trimmed = [](float v, int decimals) {
    std::string s = Printed(v, decimals);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s + "\u00d7";
  };
  for (float v : TextValues()) {
    lumbra->Session().playback = v;
    lumbra->Stage().worldView.zoom = v;
    EXPECT_EQ(lumbra->SceneSettingValue(0), trimmed(v, 2)) << v;
    EXPECT_EQ(lumbra->SceneSettingValue(2), trimmed(v, 1)) << v;
  }
}

}  // namespace
}  // namespace Kestrum2D
