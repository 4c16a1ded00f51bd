#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/studio/Brush.h"
#include "app/Lumbra.h"
#include "engine/gui/Gui.h"
#include "life/vehicles/DynamicProps.h"
#include "ui/ItemTokens.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;
using Engine::TextAnchor;

namespace {

Color Blend(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

const Color DrawerPanel{1, 1, 1, 1};
const Color DrawerNavy{1, 0.972549f, 0.9254902f, 1};

// A rectangle enlarged around its centre to at least side x side.
Rect AtLeast(const Rect& r, float side) {
  float w = std::max(r.width, side), h = std::max(r.height, side);
  return Rect(r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h);
}

// v with `decimals` decimals, as printf's %.*f writes it (to_chars is much cheaper).
std::string Fixed(float v, int decimals) {
  char b[64];
  const auto [end, error] = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    std::snprintf(b, sizeof b, "%.*f", decimals, static_cast<double>(v));
    return b;
  }
  return std::string(b, end);
}

// "0.##" and "0.#": trailing zeros and a trailing point dropped.
std::string Trimmed(float v, int decimals) {
  std::string s = Fixed(v, decimals == 2 ? 2 : 1);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

Engine::Gui* CurrentGui() { return Engine::Gui::Current(); }

}  // namespace

// ------------------------------------------------------------------------------------ catalogue

DrawerQuery Lumbra::Query() const {
  DrawerQuery q;
  q.tab = studio_.tab;
  q.collection = studio_.collection;
  q.chemicalGroup = studio_.chemicalGroup;
  q.category = studio_.category;
  q.query = studio_.query;
  q.favourites = &studio_.collections.favourites;
  q.recent = &studio_.collections.recent;
  q.isVehicle = [](int s) { return DynamicProps::IsVehicle(s); };
  return q;
}

std::vector<int> Lumbra::Items() const { return StudioItems::Items(Query()); }

bool Lumbra::TokenSelected(int token) const {
  if (token >= LifeTokenOffset) return token == studio_.selectedLife + LifeTokenOffset;
  return studio_.selectedLife < 0 && token == studio_.selected;
}

void Lumbra::ToggleFavourite(int token) {
  studio_.collections.ToggleFavourite(token);
  studio_.collections.Save();
}

void Lumbra::OpenPeriodicCollection() {
  studio_.chemicalGroup = 0;
  studio_.tab = 1;
  studio_.periodicPage = 0;
  studio_.periodicOpen = true;
  stage_.viewDragging = stage_.rightPanning = studio_.previous = studio_.drawerGesture = studio_.stroke = false;
}

// Tools that place one thing at the pointer instead of painting a disc.
bool Lumbra::SinglePlacement() const {
  return studio_.selectedLife >= 0 || studio_.selected == Code(Element::Battery) || studio_.selected == Code(Element::Lamp) ||
         studio_.selected == Code(Element::Switch) || studio_.selected == Code(Element::Firework);
}

// ---------------------------------------------------------------------------------------- drawer

void Lumbra::DrawerScroll(Engine::Vec2 p, float wheel) {
  if (wheel == 0 || home_.menu || !overlays_.modal.empty() || studio_.periodicOpen || p.y < studio_.ui.layout.DrawerTop()) return;
  // Wheel down moves the row on, a notch about one item.
  studio_.scroll = std::clamp(studio_.scroll - wheel * studio_.ui.layout.ItemWidth(), 0.0f, studio_.maxScroll);
}

void Lumbra::DrawerDrag(Engine::Vec2 p) {
  const Rect vp = studio_.ui.layout.CatalogViewport();
  if (stage_.down.y < vp.y || stage_.down.y >= vp.yMax()) return;
  const float dx = p.x - stage_.lastPointer.x;
  if (std::abs(p.x - stage_.down.x) > 7) home_.suppressTapUntil = Now() + 0.2f;
  studio_.scroll = std::clamp(studio_.scroll - dx, 0.0f, studio_.maxScroll);
}

void Lumbra::DrawerUI() {
  UiLayout& l = studio_.ui.layout;
  // Campaign and playground drawers take this place with the game modes.
  studio_.ui.GlassSheet(Rect(0, l.DrawerTop(), l.UIW, l.UIH - l.DrawerTop() + l.safeTop));
  const float L = l.DrawerLeft(), t = l.TouchSize();
  if (l.CompactSandboxDrawer()) {
    CompactHeader();
  } else if (l.SlimDrawer()) {
    SlimHeader();
  } else {
    float p = l.NavigationWidth() / 4;
    for (int i = 0; i < 4; ++i) {
      Rect r(L + p * i, l.DrawerTop() + 4, p - 4, t - 4);
      Color accent = StudioItems::DrawerAccent(i);
      std::string key = "drawer-tab-" + std::to_string(i);
      Rect face = studio_.ui.UiFace(r, key, i == studio_.tab ? Blend(DrawerPanel, accent, 0.25f) : DrawerPanel, false, -1);
      if (i == studio_.tab) {
        studio_.ui.Glyph(StudioItems::TabGlyphs[i], Rect(face.Center().x - 9, face.y + 2, 18, 18), accent);
        studio_.ui.Caption(Rect(face.x, face.y + face.height - 15, face.width, 14), StudioItems::TabNames[i], 10, true,
                   studio_.ui.homeInk, TextAnchor::MiddleCenter);
      } else {
        studio_.ui.Glyph(StudioItems::TabGlyphs[i], Rect(face.Center().x - 13, face.Center().y - 13, 26, 26), accent);
      }
      if (studio_.ui.UiHit(r, key)) ChooseTab(i, false);
    }
  }
  if (studio_.tab < 3) CategoryStrip();
  if (l.CompactSandboxDrawer()) {
    if (stage_.viewMode) {
      Rect v = l.CompactViewRect();
      ViewControlRow(v.x, v.y, v.width, v.height);
      return;
    }
    CompactCurrentTool();
  }
  ItemRow();
  if (l.CompactSandboxDrawer()) {
    if (studio_.expanded) CompactStudioControls();
  } else if (l.SlimDrawer()) {
    if (studio_.expanded) StudioControls(l.ItemTop() + l.ItemHeight() + 4);
  } else {
    ButtonRow();
  }
}

void Lumbra::ChooseTab(int index, bool compact) {
  studio_.scroll = studio_.catScroll = 0;
  studio_.tab = index;
  studio_.query.clear();
  studio_.periodicOpen = false;
  if (compact) {
    studio_.compactCollectionKey = -1;
    SetViewMode(false);
    studio_.expanded = false;
  }
  if (Engine::Gui* gui = CurrentGui()) gui->ClearKeyboardFocus();
}

void Lumbra::CategoryStrip() {
  UiLayout& l = studio_.ui.layout;
  Engine::Gui* gui = CurrentGui();
  if (gui == nullptr) return;
  std::vector<std::string_view> names = StudioItems::CategoryNames(studio_.tab);
  const int chosen = StudioItems::ChosenCategory(Query());
  Rect vp = l.CategoryViewport();
  if (l.CompactSandboxDrawer() && chosen + 100 * studio_.tab != studio_.compactCollectionKey) {
    studio_.compactCollectionKey = chosen + 100 * studio_.tab;
    studio_.catScroll = std::max(0.0f, (chosen + 1) * 44.0f - vp.width);
  }
  studio_.catScroll = std::clamp(studio_.catScroll, 0.0f, std::max(0.0f, names.size() * 44.0f - vp.width));
  const Color accent = StudioItems::DrawerAccent(studio_.tab);
  gui->BeginGroup(vp);
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    Rect r(44.0f * i - studio_.catScroll, 0, 38, vp.height);
    if (r.xMax() < 0 || r.x > vp.width) continue;
    std::string key = "drawer-category-" + std::to_string(studio_.tab) + "-" + std::to_string(i);
    Rect face = studio_.ui.UiFace(r, key, i == chosen ? Blend(DrawerPanel, accent, 0.22f) : DrawerNavy, false, -1);
    DrawerCategoryPicture(i, Rect(face.x + 4, face.y + 3, face.width - 8, face.height - 6));
    if (studio_.ui.UiHit(r, key)) {
      if (studio_.tab == 0) studio_.collection = i;
      else if (studio_.tab == 1) studio_.chemicalGroup = i;
      else studio_.category = i;
      studio_.scroll = 0;
      if (studio_.tab == 1 && i == 0) OpenPeriodicCollection();
    }
  }
  gui->EndGroup();
}

void Lumbra::DrawerCategoryPicture(int i, const Rect& r) {
  auto preview = [&](int species) { studio_.ui.CollectionPicture(LifeTokenOffset + species, r); };
  if (studio_.tab == 1) {
    static constexpr int codes[] = {0, 33, 112, 61, 43};
    if (i == 0) studio_.ui.Glyph("Atom", r, UiPalette::toyGrape);
    else studio_.ui.CollectionPicture(codes[std::clamp(i, 1, 4)], r);
  } else if (studio_.tab == 2) {
    if (i == 0) studio_.ui.Glyph("Grid", r, UiPalette::toyMint);
    else preview(StudioItems::LifeCategoryPictures[std::clamp(i, 0, 12)]);
  } else {
    switch (i) {
      case 0: studio_.ui.Glyph("Star", r, UiPalette::toySun); break;
      case 1: studio_.ui.Glyph("Clock", r, UiPalette::toyGrape); break;
      case 2:
        studio_.ui.CollectionPicture(1, Rect(r.x, r.y + 0.15f * r.height, 0.61f * r.width, 0.8f * r.height));
        studio_.ui.CollectionPicture(2, Rect(r.x + 0.4f * r.width, r.y, 0.6f * r.width, 0.85f * r.height));
        break;
      case 3:
        studio_.ui.CollectionPicture(2, Rect(r.x, r.y, 0.62f * r.width, r.height));
        studio_.ui.CollectionPicture(14, Rect(r.x + 0.47f * r.width, r.y + 0.25f * r.height, 0.53f * r.width, 0.65f * r.height));
        break;
      case 4: studio_.ui.CollectionPicture(5, r); break;
      case 5: preview(17); break;
      case 6: preview(1); break;
      case 7: studio_.ui.CollectionPicture(4, r); break;
      default: studio_.ui.CollectionPicture(151, r); break;
    }
  }
}

void Lumbra::ItemRow() {
  UiLayout& l = studio_.ui.layout;
  Engine::Gui* gui = CurrentGui();
  if (gui == nullptr) return;
  const std::vector<int> items = Items();
  const Rect vp = l.CatalogViewport();
  const float u = l.ItemWidth() * (studio_.tab == 2 ? 1.3f : 1.0f), h = l.ItemHeight();
  studio_.maxScroll = std::max(0.0f, u * items.size() - vp.width);
  studio_.scroll = std::clamp(studio_.scroll, 0.0f, studio_.maxScroll);
  const Color accent = StudioItems::DrawerAccent(studio_.tab);
  gui->BeginGroup(vp);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    float x = u * i - studio_.scroll;
    if (x + u < 0 || x > vp.width) continue;
    const int token = StudioItems::Token(studio_.tab, items[i]);
    const bool chosen = TokenSelected(token), favourite = studio_.collections.IsFavourite(token);
    Rect r(x, 1, u - 4, h - 4);
    std::string key = "drawer-item-" + std::to_string(token);
    Rect face = studio_.ui.UiFace(r, key, Blend(DrawerPanel, accent, chosen ? 0.27f : 0.07f), false, -1);
    // The garden guide's dot joins here with the guides.
    studio_.ui.CollectionPicture(token, Rect(face.x + 4, face.y + 3, face.width - 8, face.height - 6));
    bool starred = false;
    if (chosen) {
      studio_.ui.Glyph("Star", Rect(face.xMax() - 16, face.y + 3, 13, 13), favourite ? UiPalette::toySun : studio_.ui.homeMuted);
      // The star's hit area sits over the face and wins over it.
      std::string starKey = "drawer-item-star-" + std::to_string(token);
      if (studio_.ui.UiHit(Rect(x + u - 48, 1, 44, 44), starKey)) {
        ToggleFavourite(token);
        starred = true;
      }
    } else if (favourite) {
      studio_.ui.Glyph("Star", Rect(face.x + 3, face.y + 3, 9, 9), UiPalette::toySun);
    }
    if (!starred && studio_.ui.UiHit(r, key)) {
      gui->ClearKeyboardFocus();
      SelectToken(token);
    }
  }
  gui->EndGroup();
  if (studio_.maxScroll > 0) {
    float v = vp.width, y = l.ItemTop() + h - 3;
    studio_.ui.RoundFill(Rect(vp.x, y, v, 2), 1, DrawerPanel);
    studio_.ui.RoundFill(Rect(vp.x + v * studio_.scroll / (v + studio_.maxScroll), y, v * v / (v + studio_.maxScroll), 2), 1, accent);
  }
  if (items.empty()) {
    Engine::Vec2 c = vp.Center();
    studio_.ui.Glyph(studio_.collection != 0 ? "Grid" : "Star", Rect(c.x - 78, c.y - 18, 36, 36), accent);
    std::string text = !studio_.query.empty() ? "No matches" : studio_.collection != 0 ? "Your recent picks" : "Star an item to keep it here";
    studio_.ui.Caption(Rect(c.x - 29, c.y - 23, std::min(0.55f * vp.width, 180.0f), 46), text, 13, false, studio_.ui.homeMuted,
               TextAnchor::MiddleLeft);
  }
}

// ----------------------------------------------------------------------------- buttons and rows

Color Lumbra::DockAccent(std::string_view g) {
  if (g == "Home" || g == "Load" || g == "Atom" || g == "Eye" || g == "Grid") return StudioItems::DrawerAccent(1);
  if (g == "Reset" || g == "Heat" || g == "Paw") return StudioItems::DrawerAccent(2);
  if (g == "Star" || g == "Sound" || g == "Power") return StudioItems::DrawerAccent(3);
  return StudioItems::DrawerAccent(0);
}

std::string Lumbra::DockKey(const Rect& r, std::string_view glyph, std::string_view title) {
  return "dock-" + std::string(glyph) + "-" + std::string(title) + "-" + Fixed(r.x, 1) + "-" + Fixed(r.y, 1) + "-" +
         Fixed(r.width, 1);
}

bool Lumbra::DockButton(const Rect& r, std::string_view glyph, std::string_view title, bool active, bool showLabel) {
  Engine::Gui* gui = CurrentGui();
  const bool enabled = gui == nullptr || gui->enabled;
  const Color accent = DockAccent(glyph);
  const std::string key = DockKey(r, glyph, title);
  Rect face = studio_.ui.UiFace(r, key, active ? Blend(DrawerPanel, accent, 0.32f) : DrawerPanel, active, -1);
  float side = showLabel ? std::min(22.0f, 0.49f * face.height) : std::min(30.0f, 0.7f * face.height);
  float gy = showLabel ? face.y + 4 : face.Center().y - side / 2;
  studio_.ui.Glyph(glyph, Rect(face.Center().x - side / 2, gy, side, side), enabled ? accent : studio_.ui.homeMuted);
  if (showLabel)
    studio_.ui.Caption(Rect(face.x, face.y + 0.59f * face.height, face.width, 0.37f * face.height), title,
               face.height < 44 ? 10.0f : 11.0f, true, enabled ? studio_.ui.homeInk : studio_.ui.homeMuted, TextAnchor::MiddleCenter);
  return studio_.ui.UiHit(AtLeast(r, 48), key);
}

// 0 Home, 1 Play/Pause, 2 Undo, 3 Tools.
void Lumbra::HeaderButton(int which, const Rect& r, bool showLabel) {
  switch (which) {
    case 0:
      if (DockButton(r, "Home", "Home", false, showLabel)) GoHome();
      break;
    case 1:
      if (DockButton(r, session_.paused ? "Play" : "Pause", session_.paused ? "Play" : "Pause", session_.paused, showLabel)) TogglePlayback();
      break;
    case 2:
      if (DockButton(r, "Undo", "Undo", false, showLabel)) Undo();
      break;
    default:
      if (DockButton(r, stage_.viewMode ? "Hand" : "Tools", stage_.viewMode ? "Draw" : "Tools", stage_.viewMode || studio_.expanded, showLabel))
        ToggleDrawerTools();
      break;
  }
}

void Lumbra::ToggleDrawerTools() {
  if (stage_.viewMode) {
    SetViewMode(false);
    studio_.expanded = false;
  } else {
    studio_.expanded = !studio_.expanded;
  }
}

void Lumbra::CompactHeader() {
  auto rects = studio_.ui.layout.CompactHeaderRects();
  HeaderButton(0, rects[0], false);
  HeaderButton(1, rects[1], false);
  for (int i = 0; i < 4; ++i)
    if (DockButton(rects[2 + i], StudioItems::TabGlyphs[i], StudioItems::TabNames[i], i == studio_.tab, i == studio_.tab))
      ChooseTab(i, true);
  if (studio_.tab == 3) {
    Rect s = rects[6];
    studio_.ui.CollectionPicture(27, Rect(s.Center().x - 18, s.y + 2, 36, 36));
  }
  HeaderButton(2, rects[7], false);
  HeaderButton(3, rects[8], false);
}

void Lumbra::SlimHeader() {
  auto rects = studio_.ui.layout.SlimHeaderRects();
  HeaderButton(0, rects[0], false);
  HeaderButton(1, rects[1], false);
  for (int i = 0; i < 4; ++i)
    if (DockButton(rects[2 + i], StudioItems::TabGlyphs[i], StudioItems::TabNames[i], i == studio_.tab, false))
      ChooseTab(i, false);
  HeaderButton(2, rects[6], false);
  HeaderButton(3, rects[7], false);
}

void Lumbra::ButtonRow() {
  UiLayout& l = studio_.ui.layout;
  const float t = l.TouchSize(), L = l.DrawerLeft(), R = l.DrawerRight(), w = l.DrawerWidth();
  const float y = l.ItemTop() + l.ItemHeight() + 4;
  HeaderButton(0, Rect(L, y, t - 4, t), true);
  HeaderButton(1, Rect(L + t, y, t - 4, t), true);
  HeaderButton(2, Rect(R - 2 * t, y, t - 4, t), true);
  HeaderButton(3, Rect(R - t, y, t, t), true);
  const bool wide = l.WideDrawer();
  Rect caption(L + 2 * t + 8, y, wide ? 160 : w - 4 * t - 16, t);
  std::string name = stage_.viewMode ? "Explore" : TokenName(SelectedToken());
  studio_.ui.FitCaption(caption, name, 13, true, studio_.ui.homeInk, TextAnchor::MiddleCenter, 9);
  if (wide) {
    float x = caption.xMax() + 12;
    SettingsRow(y, x, R - 2 * t - x - 8, t);
  }
  if (studio_.expanded) StudioControls(y + t + 6);
}

void Lumbra::StudioControls(float y) {
  UiLayout& l = studio_.ui.layout;
  const float t = l.TouchSize(), L = l.DrawerLeft(), R = l.DrawerRight(), w = l.DrawerWidth();
  const bool wide = l.WideDrawer();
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
  Engine::Gui* gui = CurrentGui();
  const bool was = gui == nullptr || gui->enabled;
  for (int i = 0; i < 6; ++i) {
    if (gui != nullptr) gui->enabled = was && (i != 1 || HasSavedWorld());
    bool active = i == 4 && session_.view && session_.view->Heat;
    if (DockButton(Rect(L + b * i, y, b - 4, t), glyphs[i], titles[i], active, true)) ControlAction(i);
  }
  if (gui != nullptr) gui->enabled = was;
  Rect field = wide ? Rect(L + 6 * b + 12, y, R - (L + 6 * b + 12) - 48, t) : Rect(L, y + t + 5, w - 48, 44);
  SearchField(field, 12, 12);
  if (studio_.ui.StudioButton(Rect(R - 44, field.y, 44, wide ? t : 44), "Close", "", false)) {
    studio_.query.clear();
    if (gui != nullptr) gui->ClearKeyboardFocus();
  }
}

void Lumbra::CompactStudioControls() {
  UiLayout& l = studio_.ui.layout;
  Rect s = l.CompactSettingsRect();
  SettingsRow(s.y, s.x, s.width, s.height);
  Rect field = l.CompactSearchRect();
  field.width -= 52;
  SearchField(field, 14, 11);
  Engine::Gui* gui = CurrentGui();
  if (DockButton(Rect(field.xMax() + 4, field.y, 48, 48), "Close", "Clear", false, true)) {
    studio_.query.clear();
    if (gui != nullptr) gui->ClearKeyboardFocus();
  }
  static constexpr std::string_view glyphs[] = {"Save", "Load", "Reset", "Eye", "Heat", "Step", "Star"};
  static constexpr std::string_view titles[] = {"Save", "Load", "Clear world", "View", "Heat", "Step", "Favourite"};
  auto rects = l.CompactActionRects();
  const bool was = gui == nullptr || gui->enabled;
  for (int i = 0; i < 7; ++i) {
    if (gui != nullptr) gui->enabled = was && (i != 1 || HasSavedWorld());
    bool active = (i == 4 && session_.view && session_.view->Heat) || (i == 6 && studio_.collections.IsFavourite(SelectedToken()));
    if (DockButton(rects[i], glyphs[i], titles[i], active, true)) {
      if (i == 6) ToggleFavourite(SelectedToken());
      else ControlAction(i);
      if (i == 3) studio_.expanded = false;
    }
  }
  if (gui != nullptr) gui->enabled = was;
}

// 0 Save, 1 Load, 2 Clear, 3 View, 4 Heat, 5 Step.
void Lumbra::ControlAction(int button) {
  switch (button) {
    case 0:
      Save();
      Autosave(false);
      break;
    case 1: Load(); break;
    case 2: ClearWorld(); break;
    case 3: SetViewMode(true); break;
    case 4:
      if (session_.view) session_.view->Heat = !session_.view->Heat;
      break;
    default:
      StepSimulation();
      session_.paused = true;
      break;
  }
}

void Lumbra::ClearWorld() {
  session_.undo = Snapshot();
  ClearSandbox(*session_.world);
  ClearLife();
  session_.paintActions = 0;
  guides_.activeExperiment = -1;
  session_.scene = 4;
  guides_.gardenGuidePhase = 3;
  Note("Canvas cleared. Undo restores your world.");
}

void Lumbra::SearchField(const Rect& r, float corner, float placeholderSize) {
  Engine::Gui* gui = CurrentGui();
  if (gui == nullptr) return;
  studio_.ui.UiSurface(r, DrawerPanel, corner);
  Engine::GuiStyle style = gui->skin.textField;
  style.font = studio_.ui.font;
  float size = std::nearbyint(14 * std::max(1.0f, 0.9f * studio_.ui.layout.displayRatio / studio_.ui.layout.scale));
  style.fontSize = static_cast<int>(size);
  style.padding = {11, 9, studio_.ui.layout.WideDrawer() ? 13.0f : 11.0f, 6};
  for (Engine::GuiStyleState* s : {&style.normal, &style.hover, &style.active, &style.focused}) {
    s->background = nullptr;
    s->textColor = studio_.ui.homeInk;
  }
  gui->SetNextControlName("search");
  std::string text = gui->TextField(r, studio_.query, 64, style);
  if (text != studio_.query) {
    studio_.query = text;
    studio_.scroll = 0;
  }
  if (studio_.query.empty() && gui->GetNameOfFocusedControl() != "search")
    studio_.ui.Caption(Rect(r.x + 11, r.y, r.width - 22, r.height), "Find an item", placeholderSize, false, studio_.ui.homeMuted,
               TextAnchor::MiddleLeft);
}

// ------------------------------------------------------------------------------ scene settings

std::string Lumbra::SceneSettingTitle(int setting) const {
  if (setting == 0) return "Speed";
  if (setting == 1) return SinglePlacement() ? "Place" : "Brush";
  return "Zoom";
}

std::string Lumbra::SceneSettingValue(int setting) const {
  if (setting == 0) return Trimmed(session_.playback, 2) + "\u00d7";
  if (setting == 1) return SinglePlacement() ? "Tap" : std::to_string(studio_.brush);
  return Trimmed(stage_.worldView.zoom, 1) + "\u00d7";
}

std::string_view Lumbra::SceneSettingGlyph(int setting) { return setting == 0 ? "Clock" : setting == 1 ? "Hand" : "Eye"; }

bool Lumbra::SceneSettingEnabled(int setting, int d) const {
  if (setting == 0) return d < 0 ? session_.playback > 0.1001f : session_.playback < 3.999f;
  if (setting == 1) return !SinglePlacement() && (d < 0 ? studio_.brush > Brush::MinRadius : studio_.brush < Brush::MaxRadius);
  return d < 0 ? stage_.worldView.zoom > 1.001f : stage_.worldView.zoom < 5.999f;
}

void Lumbra::AdjustSceneSetting(int setting, int d) {
  if (setting == 0) ChangeSpeed(d);
  else if (setting == 1) studio_.brush = std::clamp(studio_.brush + d, Brush::MinRadius, Brush::MaxRadius);
  else {
    stage_.worldView.ChangeZoom(d);
    CancelCanvasGesture();
  }
}

void Lumbra::SettingsRow(float y, float x, float width, float rowHeight) {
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
    Rect face = studio_.ui.UiFace(r, key, Blend(DrawerPanel, accent, i == studio_.sceneSetting ? 0.24f : 0.04f), false, -1);
    studio_.ui.Glyph(SceneSettingGlyph(i), Rect(face.x + 10, face.Center().y - 13, 26, 26), accent);
    studio_.ui.Caption(Rect(face.x + 42, face.y, face.width - 47, face.height), SceneSettingValue(i), 14, true, studio_.ui.homeInk,
               TextAnchor::MiddleCenter);
    if (studio_.ui.UiHit(r, key)) studio_.sceneSetting = i;
  }
  SceneSettingControl(Rect(x, y + 54, width, rowHeight), studio_.sceneSetting, true);
}

void Lumbra::SceneSettingControl(const Rect& r, int setting, bool titled) {
  studio_.ui.UiSurface(r, DrawerPanel, 14);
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
  Engine::Gui* gui = CurrentGui();
  const bool was = gui == nullptr || gui->enabled;
  if (gui != nullptr) gui->enabled = was && SceneSettingEnabled(setting, -1);
  if (DockButton(Rect(r.x, r.y, b, r.height), "Minus", "Less", false, false)) AdjustSceneSetting(setting, -1);
  if (gui != nullptr) gui->enabled = was && SceneSettingEnabled(setting, 1);
  if (DockButton(Rect(r.xMax() - b, r.y, b, r.height), "Plus", "More", false, false)) AdjustSceneSetting(setting, 1);
  if (gui != nullptr) gui->enabled = was;
}

void Lumbra::ViewControlRow(float x, float y, float width, float height) {
  const float p = width / 5;
  auto at = [&](int i) { return Rect(x + p * i, y, p - 4, height); };
  if (DockButton(at(0), "Minus", "Zoom \u2212", false, true)) ZoomView(1 / WorldView::ZoomStep);
  if (DockButton(at(1), "Plus", "Zoom +", false, true)) ZoomView(WorldView::ZoomStep);
  if (DockButton(at(2), "Eye", "Close", false, true)) CloseView();
  if (DockButton(at(3), "Full", "Fit", false, true)) FitView();
  if (DockButton(at(4), "Hand", "Draw", true, true)) SetViewMode(false);
}

void Lumbra::CompactCurrentTool() {
  Rect r = studio_.ui.layout.CompactCurrentToolRect();
  const Color accent = StudioItems::DrawerAccent(studio_.tab);
  studio_.ui.UiSurface(r, Blend(DrawerPanel, accent, 0.21f), 14);
  studio_.ui.HomeRound(Rect(r.x + 6, r.y + 5, 5, 5), 2.5f, accent);
  studio_.ui.CollectionPicture(SelectedToken(), Rect(r.x + 6, r.y + 2, r.width - 12, r.height - 16));
  studio_.ui.Caption(Rect(r.x + 4, r.yMax() - 15, r.width - 8, 14), TokenName(SelectedToken()), 10, true, studio_.ui.homeInk,
             TextAnchor::MiddleCenter);
}

}  // namespace Kestrum2D
