/*
 * Draws the studio's drawer and acts on its taps in the same pass, frame by frame. UiFrameState
 * copies the app's state into the kit's layout and state, and DrawerUI then picks the compact,
 * slim or full arrangement from that layout. DockButton both draws a button and reports its tap;
 * HeaderButton, ControlAction and AdjustSceneSetting turn taps into calls on the painter, the host
 * or the session. What a tap changes lives in those shared objects, so parts already drawn show it
 * on the next frame.
 */
#include "app/studio/StudioDock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/AppClock.h"
#include "app/guides/Guides.h"
#include "app/home/HomeMenu.h"
#include "app/overlays/Overlays.h"
#include "app/session/WorldSession.h"
#include "app/sound/SoundAndFeel.h"
#include "app/studio/Brush.h"
#include "app/studio/DrawerLook.h"
#include "app/studio/StudioHost.h"
#include "app/studio/StudioState.h"
#include "app/view/StageView.h"
#include "engine/core/App.h"
#include "ui/ItemTokens.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;
using Engine::TextAnchor;

namespace {

// A rectangle enlarged around its centre to at least side x side.
Rect AtLeast(const Rect& r, float side) {
  // A 40 wide rect at x = 10 with side 48 becomes 48 wide at x = 6; a side that is already long
  // enough stays as it is.
  float w = std::max(r.width, side), h = std::max(r.height, side);
  return Rect(r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h);
}

// v with `decimals` decimals, as printf's %.*f writes it (to_chars is much cheaper).
std::string Fixed(float v, int decimals) {
  char b[64];
  // to_chars reports an error when the text does not fit in b, and writes no terminator, so the
  // string is built from the end pointer. The fallback snprintf cuts the text to the buffer and
  // terminates it.
  const auto [end, error] = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    std::snprintf(b, sizeof b, "%.*f", decimals, static_cast<double>(v));
    return b;
  }
  return std::string(b, end);
}

// "0.##" and "0.#": trailing zeros and a trailing point dropped.
std::string Trimmed(float v, int decimals) {
  // Any count other than 2 is treated as 1, so there is a decimal point to stop the loop below
  // from eating whole digits: 10.0 becomes "10", 1.50 becomes "1.5".
  std::string s = Fixed(v, decimals == 2 ? 2 : 1);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

void StudioDock::UiFrameState() {
  // The pictures are made on the first frame. studio_.itemPictures owns them and the kit gets a
  // plain pointer, so replacing the owner means setting ui.pictures again.
  if (!studio_.itemPictures) {
    studio_.itemPictures = std::make_unique<StudioPictures>(studio_.ui, *session_.bodies);
    studio_.ui.pictures = studio_.itemPictures.get();
  }
  UiLayout& l = studio_.ui.layout;
  l.tab = studio_.tab;
  l.expanded = studio_.expanded;
  l.viewMode = stage_.viewMode;
  // The game modes set the view's mode; the drawer's shape follows it.
  l.campaignRun = stage_.worldView.mode == WorldView::Mode::Campaign;
  l.playground = stage_.worldView.mode == WorldView::Mode::Playground;
  // The tab, the expanded flag and the modes are stored first, so that the layout is worked out
  // with this frame's values.
  l.LayOut(stage_.worldView);

  UiState& s = studio_.ui.state;
  const Engine::App& app = clock_.App();
  s.now = clock_.Now();
  s.reducedMotion = feel_.reducedMotion;
  s.captureReview = session_.captureReview;
  s.menu = home_.menu;
  const Engine::Input& input = app.GetInput();
  // A held left mouse button and any touch count alike as a held pointer.
  s.pointerHeld = input.GetMouseButton(0) || input.TouchCount() > 0;
  s.modalOpen = !overlays_.modal.empty();
  // The code entry, race menu, tuning sheet and age question report their overlays here.
  s.suppressTapUntil = home_.suppressTapUntil;
}

// Runs top to bottom: sheet, header, category strip, items, then controls. The sheet comes first
// because what is drawn later lies over it.
void StudioDock::DrawerUI() {
  UiLayout& l = studio_.ui.layout;
  // Campaign and playground drawers take this place with the game modes.
  studio_.ui.GlassSheet(Rect(0, l.DrawerTop(), l.UIW, l.UIH - l.DrawerTop() + l.safeTop));
  const float L = l.DrawerLeft(), t = l.TouchSize();
  if (l.CompactSandboxDrawer()) {
    CompactHeader();
  } else if (l.SlimDrawer()) {
    SlimHeader();
  } else {
    // Each tab gets a quarter of the navigation width less a gap of 4; with a width of 400 the
    // steps are 100 and the faces 96.
    float p = l.NavigationWidth() / 4;
    for (int i = 0; i < 4; ++i) {
      Rect r(L + p * i, l.DrawerTop() + 4, p - 4, t - 4);
      Color accent = StudioItems::DrawerAccent(i);
      std::string key = "drawer-tab-" + std::to_string(i);
      Rect face = studio_.ui.UiFace(r, key, i == studio_.tab ? DrawerLook::Blend(DrawerLook::Panel, accent, 0.25f) : DrawerLook::Panel, false, -1);
      if (i == studio_.tab) {
        studio_.ui.Glyph(StudioItems::TabGlyphs[i], Rect(face.Center().x - 9, face.y + 2, 18, 18), accent);
        studio_.ui.Caption(Rect(face.x, face.y + face.height - 15, face.width, 14), StudioItems::TabNames[i], 10, true,
                           studio_.ui.homeInk, TextAnchor::MiddleCenter);
      } else {
        studio_.ui.Glyph(StudioItems::TabGlyphs[i], Rect(face.Center().x - 13, face.Center().y - 13, 26, 26), accent);
      }
      // Drawing follows face, the rect UiFace returned, while the tap is tested against r under
      // the same key.
      if (studio_.ui.UiHit(r, key)) studio_.drawer.ChooseTab(i, false);
    }
  }
  if (studio_.tab < 3) studio_.drawer.CategoryStrip();
  if (l.CompactSandboxDrawer()) {
    // In view mode the compact drawer gives the place of the current tool, the items and the
    // expanded controls to the view buttons, hence the early return.
    if (stage_.viewMode) {
      Rect v = l.CompactViewRect();
      ViewControlRow(v.x, v.y, v.width, v.height);
      return;
    }
    CompactCurrentTool();
  }
  studio_.drawer.ItemRow();
  if (l.CompactSandboxDrawer()) {
    if (studio_.expanded) CompactStudioControls();
  } else if (l.SlimDrawer()) {
    if (studio_.expanded) StudioControls(l.ItemTop() + l.ItemHeight() + 4);
  } else {
    // ButtonRow opens the expanded controls itself, below its own row, so this branch does not
    // test expanded.
    ButtonRow();
  }
}

// Colours are chosen by glyph name, not by title, and a name that is not listed falls to accent 0.
// A new glyph needs an entry here only if it should differ from that.
Color StudioDock::DockAccent(std::string_view g) {
  if (g == "Home" || g == "Load" || g == "Atom" || g == "Eye" || g == "Grid") return StudioItems::DrawerAccent(1);
  if (g == "Reset" || g == "Heat" || g == "Paw") return StudioItems::DrawerAccent(2);
  if (g == "Star" || g == "Sound" || g == "Power") return StudioItems::DrawerAccent(3);
  return StudioItems::DrawerAccent(0);
}

// Position and width are part of the key because titles repeat: the three scene settings each have
// a "Minus"/"Less" button. A Home button at 10, 20 and 44 wide gives
// "dock-Home-Home-10.0-20.0-44.0", so a button that moves or changes its title gets a new key.
std::string StudioDock::DockKey(const Rect& r, std::string_view glyph, std::string_view title) {
  return "dock-" + std::string(glyph) + "-" + std::string(title) + "-" + Fixed(r.x, 1) + "-" + Fixed(r.y, 1) + "-" +
         Fixed(r.width, 1);
}

bool StudioDock::DockButton(const Rect& r, std::string_view glyph, std::string_view title, bool active, bool showLabel) {
  Engine::Gui* gui = DrawerLook::CurrentGui();
  // The enabled flag is read from the current Gui at this moment, so callers set it before the
  // call; with no Gui the button is drawn as enabled.
  const bool enabled = gui == nullptr || gui->enabled;
  const Color accent = DockAccent(glyph);
  const std::string key = DockKey(r, glyph, title);
  Rect face = studio_.ui.UiFace(r, key, active ? DrawerLook::Blend(DrawerLook::Panel, accent, 0.32f) : DrawerLook::Panel, active, -1);
  // A labelled glyph is kept small to leave room for the caption: at height 40 it is 19.6 high
  // with a label and 28 without. From about 45 the labelled size stays at 22.
  float side = showLabel ? std::min(22.0f, 0.49f * face.height) : std::min(30.0f, 0.7f * face.height);
  float gy = showLabel ? face.y + 4 : face.Center().y - side / 2;
  studio_.ui.Glyph(glyph, Rect(face.Center().x - side / 2, gy, side, side), enabled ? accent : studio_.ui.homeMuted);
  if (showLabel)
    studio_.ui.Caption(Rect(face.x, face.y + 0.59f * face.height, face.width, 0.37f * face.height), title,
               face.height < 44 ? 10.0f : 11.0f, true, enabled ? studio_.ui.homeInk : studio_.ui.homeMuted, TextAnchor::MiddleCenter);
  // The tap area is at least 48 x 48 around the button's centre even when the drawn face is
  // smaller. The title takes part in the key whether or not it is shown.
  return studio_.ui.UiHit(AtLeast(r, 48), key);
}

// 0 Home, 1 Play/Pause, 2 Undo, 3 Tools.
void StudioDock::HeaderButton(int which, const Rect& r, bool showLabel) {
  switch (which) {
    case 0:
      if (DockButton(r, "Home", "Home", false, showLabel)) host_.GoHome();
      break;
    case 1:
      if (DockButton(r, session_.paused ? "Play" : "Pause", session_.paused ? "Play" : "Pause", session_.paused, showLabel)) studio_.painter.TogglePlayback();
      break;
    case 2:
      if (DockButton(r, "Undo", "Undo", false, showLabel)) studio_.painter.Undo();
      break;
    default:
      // In view mode this button turns into Draw, the way back to painting, and is lit; otherwise
      // it is lit while the tools are open.
      if (DockButton(r, stage_.viewMode ? "Hand" : "Tools", stage_.viewMode ? "Draw" : "Tools", stage_.viewMode || studio_.expanded, showLabel))
        ToggleDrawerTools();
      break;
  }
}

// Leaving view mode also closes the tools, so one tap leads straight back to the plain drawer
// instead of toggling whatever was open before.
void StudioDock::ToggleDrawerTools() {
  if (stage_.viewMode) {
    host_.SetViewMode(false);
    studio_.expanded = false;
  } else {
    studio_.expanded = !studio_.expanded;
  }
}

void StudioDock::CompactHeader() {
  // The order of the rects is fixed: 0 and 1 for Home and Play, 2 to 5 for the tabs, 6 for a
  // picture shown only on the last tab, 7 and 8 for Undo and Tools.
  auto rects = studio_.ui.layout.CompactHeaderRects();
  HeaderButton(0, rects[0], false);
  HeaderButton(1, rects[1], false);
  for (int i = 0; i < 4; ++i)
    if (DockButton(rects[2 + i], StudioItems::TabGlyphs[i], StudioItems::TabNames[i], i == studio_.tab, i == studio_.tab))
      studio_.drawer.ChooseTab(i, true);
  if (studio_.tab == 3) {
    Rect s = rects[6];
    studio_.ui.CollectionPicture(27, Rect(s.Center().x - 18, s.y + 2, 36, 36));
  }
  HeaderButton(2, rects[7], false);
  HeaderButton(3, rects[8], false);
}

void StudioDock::SlimHeader() {
  // There is no picture slot here, so Undo and Tools are rects 6 and 7 instead of the 7 and 8 of
  // the compact header.
  auto rects = studio_.ui.layout.SlimHeaderRects();
  HeaderButton(0, rects[0], false);
  HeaderButton(1, rects[1], false);
  for (int i = 0; i < 4; ++i)
    if (DockButton(rects[2 + i], StudioItems::TabGlyphs[i], StudioItems::TabNames[i], i == studio_.tab, false))
      studio_.drawer.ChooseTab(i, false);
  HeaderButton(2, rects[6], false);
  HeaderButton(3, rects[7], false);
}

void StudioDock::ButtonRow() {
  UiLayout& l = studio_.ui.layout;
  const float t = l.TouchSize(), L = l.DrawerLeft(), R = l.DrawerRight(), w = l.DrawerWidth();
  const float y = l.ItemTop() + l.ItemHeight() + 4;
  HeaderButton(0, Rect(L, y, t - 4, t), true);
  HeaderButton(1, Rect(L + t, y, t - 4, t), true);
  HeaderButton(2, Rect(R - 2 * t, y, t - 4, t), true);
  // The last button takes the full t, where the others leave a gap of 4, so that the row ends
  // exactly at R.
  HeaderButton(3, Rect(R - t, y, t, t), true);
  const bool wide = l.WideDrawer();
  // Two buttons on each side take 4t, and 8 is left free at either end: with t = 48 and w = 400
  // the caption is 192 wide. A wide drawer fixes it at 160 and gives the rest to the settings.
  Rect caption(L + 2 * t + 8, y, wide ? 160 : w - 4 * t - 16, t);
  std::string name = stage_.viewMode ? "Explore" : ItemTokens::Name(studio_.painter.SelectedToken());
  studio_.ui.FitCaption(caption, name, 13, true, studio_.ui.homeInk, TextAnchor::MiddleCenter, 9);
  if (wide) {
    float x = caption.xMax() + 12;
    SettingsRow(y, x, R - 2 * t - x - 8, t);
  }
  if (studio_.expanded) StudioControls(y + t + 6);
}

void StudioDock::StudioControls(float y) {
  UiLayout& l = studio_.ui.layout;
  const float t = l.TouchSize(), L = l.DrawerLeft(), R = l.DrawerRight(), w = l.DrawerWidth();
  const bool wide = l.WideDrawer();
  // ButtonRow has already drawn the settings in a wide drawer, so they are drawn here only for the
  // others, and y moves past them. The extra 54 is the chooser row that SettingsRow adds when
  // narrow: with t = 48 the step is 55, or 109 when narrow.
  if (!wide) {
    SettingsRow(y, L, w, t + 3);
    y += t + 7 + (UiLayout::NarrowSceneSettings(w) ? 54 : 0);
  }
  if (stage_.viewMode) {
    ViewControlRow(L, y, w, t);
    return;
  }
  static constexpr std::string_view glyphs[] = {"Save", "Load", "Reset", "Eye", "Heat", "Step"};
  static constexpr std::string_view titles[] = {"Save", "Load", "Clear", "View", "Heat", "Step"};
  const float b = wide ? t + 26 : w / 6;
  Engine::Gui* gui = DrawerLook::CurrentGui();
  // The old flag is kept and combined with each button's own condition, so a control row inside a
  // disabled area is not switched on again. Load is enabled only when a saved world exists.
  const bool was = gui == nullptr || gui->enabled;
  for (int i = 0; i < 6; ++i) {
    if (gui != nullptr) gui->enabled = was && (i != 1 || session_.HasSavedWorld());
    bool active = i == 4 && session_.view && session_.view->Heat;
    if (DockButton(Rect(L + b * i, y, b - 4, t), glyphs[i], titles[i], active, true)) ControlAction(i);
  }
  if (gui != nullptr) gui->enabled = was;
  // The 48 taken off the field holds the 44 wide close button and a gap of 4. When wide, the field
  // shares the row with the six actions; otherwise it gets its own row below them.
  Rect field = wide ? Rect(L + 6 * b + 12, y, R - (L + 6 * b + 12) - 48, t) : Rect(L, y + t + 5, w - 48, 44);
  studio_.drawer.SearchField(field, 12, 12);
  if (studio_.ui.StudioButton(Rect(R - 44, field.y, 44, wide ? t : 44), "Close", "", false)) {
    studio_.query.clear();
    if (gui != nullptr) gui->ClearKeyboardFocus();
  }
}

void StudioDock::CompactStudioControls() {
  UiLayout& l = studio_.ui.layout;
  Rect s = l.CompactSettingsRect();
  SettingsRow(s.y, s.x, s.width, s.height);
  Rect field = l.CompactSearchRect();
  // Makes room for the 48 wide clear button and a gap of 4.
  field.width -= 52;
  studio_.drawer.SearchField(field, 14, 11);
  Engine::Gui* gui = DrawerLook::CurrentGui();
  if (DockButton(Rect(field.xMax() + 4, field.y, 48, 48), "Close", "Clear", false, true)) {
    studio_.query.clear();
    if (gui != nullptr) gui->ClearKeyboardFocus();
  }
  static constexpr std::string_view glyphs[] = {"Save", "Load", "Reset", "Eye", "Heat", "Step", "Star"};
  static constexpr std::string_view titles[] = {"Save", "Load", "Clear world", "View", "Heat", "Step", "Favourite"};
  auto rects = l.CompactActionRects();
  const bool was = gui == nullptr || gui->enabled;
  for (int i = 0; i < 7; ++i) {
    if (gui != nullptr) gui->enabled = was && (i != 1 || session_.HasSavedWorld());
    bool active = (i == 4 && session_.view && session_.view->Heat) || (i == 6 && studio_.collections.IsFavourite(studio_.painter.SelectedToken()));
    if (DockButton(rects[i], glyphs[i], titles[i], active, true)) {
      // Favourite must be caught before ControlAction, whose default branch would take 6 for a
      // step and pause the world.
      if (i == 6) studio_.drawer.ToggleFavourite(studio_.painter.SelectedToken());
      else ControlAction(i);
      // View closes the expanded tools, so they are not open when drawing resumes.
      if (i == 3) studio_.expanded = false;
    }
  }
  if (gui != nullptr) gui->enabled = was;
}

// 0 Save, 1 Load, 2 Clear, 3 View, 4 Heat, 5 Step.
void StudioDock::ControlAction(int button) {
  switch (button) {
    case 0:
      host_.Save();
      host_.Autosave(false);
      break;
    case 1: host_.Load(); break;
    case 2: ClearWorld(); break;
    case 3: host_.SetViewMode(true); break;
    case 4:
      if (session_.view) session_.view->Heat = !session_.view->Heat;
      break;
    default:
      host_.StepSimulation();
      // The world is paused after the step whatever StepSimulation returns, so a step taken while
      // playing also stops playback.
      session_.paused = true;
      break;
  }
}

void StudioDock::ClearWorld() {
  // The snapshot has to come before anything is cleared, as it is what Painter::Undo restores.
  // Undo then stores the world it replaced, so a second Undo brings the cleared canvas back.
  session_.undo = host_.Snapshot();
  Painter::ClearSandbox(*session_.world);
  session_.ClearLife();
  session_.paintActions = 0;
  guides_.activeExperiment = -1;
  session_.scene = 4;
  guides_.gardenGuidePhase = 3;
  overlays_.Note("Canvas cleared. Undo restores your world.");
}

// Settings are numbered 0 speed, 1 brush and 2 zoom in all these helpers, with any other number
// read as zoom. A tool that places a single thing has no radius, so its setting reads "Place" and
// "Tap".
std::string StudioDock::SceneSettingTitle(int setting) const {
  if (setting == 0) return "Speed";
  if (setting == 1) return studio_.painter.SinglePlacement() ? "Place" : "Brush";
  return "Zoom";
}

std::string StudioDock::SceneSettingValue(int setting) const {
  if (setting == 0) return Trimmed(session_.playback, 2) + "\u00d7";
  if (setting == 1) return studio_.painter.SinglePlacement() ? "Tap" : std::to_string(studio_.brush);
  return Trimmed(stage_.worldView.zoom, 1) + "\u00d7";
}

std::string_view StudioDock::SceneSettingGlyph(int setting) { return setting == 0 ? "Clock" : setting == 1 ? "Hand" : "Eye"; }

// The speed and zoom bounds lie slightly inside the round values, so a float that rounding leaves
// just short of an end, such as a speed of 3.9995, already disables its button. The brush is a
// whole number and is compared exactly.
bool StudioDock::SceneSettingEnabled(int setting, int d) const {
  if (setting == 0) return d < 0 ? session_.playback > 0.1001f : session_.playback < 3.999f;
  if (setting == 1) return !studio_.painter.SinglePlacement() && (d < 0 ? studio_.brush > Brush::MinRadius : studio_.brush < Brush::MaxRadius);
  return d < 0 ? stage_.worldView.zoom > 1.001f : stage_.worldView.zoom < 5.999f;
}

void StudioDock::AdjustSceneSetting(int setting, int d) {
  if (setting == 0) host_.ChangeSpeed(d);
  else if (setting == 1) studio_.brush = std::clamp(studio_.brush + d, Brush::MinRadius, Brush::MaxRadius);
  else {
    // Painter reads cells through worldView and joins them to the last one, so a gesture held
    // across a zoom would mix cells read at two scales; it is cancelled for that reason.
    stage_.worldView.ChangeZoom(d);
    host_.CancelCanvasGesture();
  }
}

// Takes y before x, unlike ViewControlRow. Three controls share the width with two gaps of 8: a
// width of 340 gives 108 each, at offsets 0, 116 and 232.
void StudioDock::SettingsRow(float y, float x, float width, float rowHeight) {
  rowHeight = std::max(rowHeight, 48.0f);
  const float s = (width - 16) / 3;
  if (!UiLayout::NarrowSceneSettings(width)) {
    for (int i = 0; i < 3; ++i) SceneSettingControl(Rect(x + (s + 8) * i, y, s, rowHeight), i, false);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    Rect r(x + (s + 8) * i, y, s, 48);
    std::string key = "scene-setting-" + std::to_string(i);
    Color accent = StudioItems::DrawerAccent(i);
    Rect face = studio_.ui.UiFace(r, key, DrawerLook::Blend(DrawerLook::Panel, accent, i == studio_.sceneSetting ? 0.24f : 0.04f), false, -1);
    studio_.ui.Glyph(SceneSettingGlyph(i), Rect(face.x + 10, face.Center().y - 13, 26, 26), accent);
    studio_.ui.Caption(Rect(face.x + 42, face.y, face.width - 47, face.height), SceneSettingValue(i), 14, true, studio_.ui.homeInk,
                       TextAnchor::MiddleCenter);
    // The choice is stored before the control below is drawn, so that control switches in the same
    // pass, while the highlight above follows on the next frame.
    if (studio_.ui.UiHit(r, key)) studio_.sceneSetting = i;
  }
  SceneSettingControl(Rect(x, y + 54, width, rowHeight), studio_.sceneSetting, true);
}

void StudioDock::SceneSettingControl(const Rect& r, int setting, bool titled) {
  studio_.ui.UiSurface(r, DrawerLook::Panel, 14);
  // The cap of 0.37 leaves at least 26% of the width for the value. At width 108 and touch size 48
  // the buttons are about 40 wide and the middle 28.
  const float b = std::min(studio_.ui.layout.TouchSize(), 0.37f * r.width);
  const Rect mid(r.x + b, r.y, r.width - 2 * b, r.height);
  const Color accent = StudioItems::DrawerAccent(setting);
  if (titled) {
    studio_.ui.Glyph(SceneSettingGlyph(setting), Rect(mid.x + 12, r.Center().y - 12, 24, 24), accent);
    studio_.ui.Caption(Rect(mid.x + 47, r.y + 4, mid.width - 57, 20), SceneSettingTitle(setting), 11, false, studio_.ui.homeMuted,
                       TextAnchor::MiddleLeft);
    studio_.ui.Caption(Rect(mid.x + 47, r.y + 23, mid.width - 57, r.height - 26), SceneSettingValue(setting), 16, true,
                       studio_.ui.homeInk, TextAnchor::MiddleLeft);
  } else {
    studio_.ui.Glyph(SceneSettingGlyph(setting), Rect(mid.Center().x - 9, r.y + 3, 18, 18), accent);
    studio_.ui.Caption(Rect(mid.x, r.y + 23, mid.width, r.height - 24), SceneSettingValue(setting), 14, true, studio_.ui.homeInk,
                       TextAnchor::MiddleCenter);
  }
  Engine::Gui* gui = DrawerLook::CurrentGui();
  const bool was = gui == nullptr || gui->enabled;
  if (gui != nullptr) gui->enabled = was && SceneSettingEnabled(setting, -1);
  if (DockButton(Rect(r.x, r.y, b, r.height), "Minus", "Less", false, false)) AdjustSceneSetting(setting, -1);
  // Checked again after the minus button, so the plus button goes by the value that a tap on minus
  // has just set.
  if (gui != nullptr) gui->enabled = was && SceneSettingEnabled(setting, 1);
  if (DockButton(Rect(r.xMax() - b, r.y, b, r.height), "Plus", "More", false, false)) AdjustSceneSetting(setting, 1);
  if (gui != nullptr) gui->enabled = was;
}

void StudioDock::ViewControlRow(float x, float y, float width, float height) {
  const float p = width / 5;
  auto at = [&](int i) { return Rect(x + p * i, y, p - 4, height); };
  // The inverse of the plus factor, so that one tap on each multiplies out to the same zoom, apart
  // from rounding and limits.
  if (DockButton(at(0), "Minus", "Zoom \u2212", false, true)) host_.ZoomView(1 / WorldView::ZoomStep);
  if (DockButton(at(1), "Plus", "Zoom +", false, true)) host_.ZoomView(WorldView::ZoomStep);
  if (DockButton(at(2), "Eye", "Close", false, true)) host_.CloseView();
  if (DockButton(at(3), "Full", "Fit", false, true)) host_.FitView();
  // Drawn as active throughout, since this row appears only in view mode and this button ends it.
  if (DockButton(at(4), "Hand", "Draw", true, true)) host_.SetViewMode(false);
}

void StudioDock::CompactCurrentTool() {
  Rect r = studio_.ui.layout.CompactCurrentToolRect();
  // The tint follows the open tab, not the tool, so changing tabs recolours the card while the
  // tool stays the same.
  const Color accent = StudioItems::DrawerAccent(studio_.tab);
  studio_.ui.UiSurface(r, DrawerLook::Blend(DrawerLook::Panel, accent, 0.21f), 14);
  studio_.ui.HomeRound(Rect(r.x + 6, r.y + 5, 5, 5), 2.5f, accent);
  studio_.ui.CollectionPicture(studio_.painter.SelectedToken(), Rect(r.x + 6, r.y + 2, r.width - 12, r.height - 16));
  studio_.ui.Caption(Rect(r.x + 4, r.yMax() - 15, r.width - 8, 14), ItemTokens::Name(studio_.painter.SelectedToken()), 10, true, studio_.ui.homeInk,
                     TextAnchor::MiddleCenter);
}

}  // namespace Kestrum2D
