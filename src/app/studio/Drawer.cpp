/*
 * Runs the drawer from which the player picks what to place. Query gathers the tab, category and
 * search text from the studio state, Items turns them into a list, and ItemRow draws that list and
 * turns hits into a selection or a star. The scroll offset is shared by the wheel, the drag, the
 * row and the choice of previews; ItemRow sets the maxScroll that the wheel and drag clamp
 * against. CategoryStrip, ItemRow and SearchField draw on the current event's GUI and do nothing
 * when there is none.
 */
#include "app/studio/Drawer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "app/AppClock.h"
#include "app/home/HomeMenu.h"
#include "app/overlays/Overlays.h"
#include "app/session/FramePacing.h"
#include "app/session/SavedRecords.h"
#include "app/session/WorldSession.h"
#include "app/sound/SoundAndFeel.h"
#include "app/studio/DrawerLook.h"
#include "app/studio/StudioHost.h"
#include "app/studio/StudioState.h"
#include "app/view/StageView.h"
#include "life/vehicles/DynamicProps.h"
#include "life/tables/SpeciesTable.h"
#include "ui/ItemTokens.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;
using Engine::TextAnchor;

void Drawer::LoadCollectionPreferences() {
  studio_.collections.path = (std::filesystem::path(session_.root) / "UserData" / "collections.json").string();
  // The path and the three file callbacks must be in place before Load runs below.
  studio_.collections.store.write = [](const std::string& path, const std::string& text) {
    SaveStore::Write(path, text, SavedRecords::Collections);
    BrowserPersistence::Flush(false);
  };
  studio_.collections.store.read = [](const std::string& path) {
    // Only a text that reads as the record counts, so a damaged file falls back to the backup.
    return SaveStore::Read<std::string>(path, SavedRecords::Collections, [](const std::string& text) {
      if (!SavedRecords::Collections.readable(text)) throw std::runtime_error("Invalid collection preferences");
      return text;
    });
  };
  studio_.collections.store.exists = [](const std::string& path) { return SaveStore::Exists(path); };
  // A pointer rather than a copy, so later changes of the flag are seen too; the session must live
  // as long as it is used.
  studio_.collections.reviewCapture = &session_.captureReview;
  studio_.collections.Load();
  // Copied only after Load, which brings in the saved setting.
  feel_.reducedMotion = studio_.collections.reducedMotion;
}

DrawerQuery Drawer::Query() const {
  DrawerQuery q;
  q.tab = studio_.tab;
  q.collection = studio_.collection;
  q.chemicalGroup = studio_.chemicalGroup;
  q.category = studio_.category;
  q.query = studio_.query;
  // The query points at the live lists instead of copying them, so it must not outlive the studio
  // state.
  q.favourites = &studio_.collections.favourites;
  q.recent = &studio_.collections.recent;
  q.isVehicle = [](int s) { return DynamicProps::IsVehicle(s); };
  return q;
}

std::vector<int> Drawer::Items() const { return StudioItems::Items(Query()); }

bool Drawer::TokenSelected(int token) const {
  // A life token is a species plus LifeOffset. With no life selected, selectedLife is negative and
  // the sum falls below the offset, so no life token matches.
  if (token >= ItemTokens::LifeOffset) return token == studio_.selectedLife + ItemTokens::LifeOffset;
  // The material selection keeps its value while a life is selected, hence the extra test.
  return studio_.selectedLife < 0 && token == studio_.selected;
}

void Drawer::ToggleFavourite(int token) {
  studio_.collections.ToggleFavourite(token);
  studio_.collections.Save();
}

void Drawer::OpenPeriodicCollection() {
  studio_.chemicalGroup = 0;
  studio_.tab = 1;
  studio_.periodicPage = 0;
  studio_.periodicOpen = true;
  // Ends every gesture under way, so a press begun before the page opened does not go on as a
  // stroke or a drag behind it.
  stage_.viewDragging = stage_.rightPanning = studio_.previous = studio_.drawerGesture = studio_.stroke = false;
}

void Drawer::DrawerScroll(Engine::Vec2 p, float wheel) {
  if (wheel == 0 || home_.menu || !overlays_.modal.empty() || studio_.periodicOpen || p.y < studio_.ui.layout.DrawerTop()) return;
  // Wheel down moves the row on, a notch about one item.
  studio_.scroll = std::clamp(studio_.scroll - wheel * studio_.ui.layout.ItemWidth(), 0.0f, studio_.maxScroll);
}

void Drawer::DrawerDrag(Engine::Vec2 p) {
  const Rect vp = studio_.ui.layout.CatalogViewport();
  // Judged by where the press began, so a drag that wanders off the row still scrolls it.
  if (stage_.down.y < vp.y || stage_.down.y >= vp.yMax()) return;
  // Measured from the last pointer position, so the caller has to advance lastPointer between
  // calls or the same movement counts twice.
  const float dx = p.x - stage_.lastPointer.x;
  // More than 7 units from the press point makes it a drag. Each such call moves the deadline on,
  // so code that honours suppressTapUntil does not take the release for a tap.
  if (std::abs(p.x - stage_.down.x) > 7) home_.suppressTapUntil = clock_.Now() + 0.2f;
  studio_.scroll = std::clamp(studio_.scroll - dx, 0.0f, studio_.maxScroll);
}

void Drawer::ChooseTab(int index, bool compact) {
  studio_.scroll = studio_.catScroll = 0;
  studio_.tab = index;
  studio_.query.clear();
  studio_.periodicOpen = false;
  if (compact) {
    // Marks the key as stale, so CategoryStrip brings the chosen category into view again in the
    // compact drawer.
    studio_.compactCollectionKey = -1;
    host_.SetViewMode(false);
    studio_.expanded = false;
  }
  if (Engine::Gui* gui = DrawerLook::CurrentGui()) gui->ClearKeyboardFocus();
}

void Drawer::CategoryStrip() {
  UiLayout& l = studio_.ui.layout;
  Engine::Gui* gui = DrawerLook::CurrentGui();
  if (gui == nullptr) return;
  std::vector<std::string_view> names = StudioItems::CategoryNames(studio_.tab);
  const int chosen = StudioItems::ChosenCategory(Query());
  Rect vp = l.CategoryViewport();
  // The key joins tab and category (tab 2, category 5 gives 205), so the strip is moved once per
  // change and not at every draw.
  if (l.CompactSandboxDrawer() && chosen + 100 * studio_.tab != studio_.compactCollectionKey) {
    studio_.compactCollectionKey = chosen + 100 * studio_.tab;
    // Puts the end of the chosen slot at the right edge: index 9 in a strip 200 wide gives 10 * 44
    // - 200 = 240.
    studio_.catScroll = std::max(0.0f, (chosen + 1) * 44.0f - vp.width);
  }
  studio_.catScroll = std::clamp(studio_.catScroll, 0.0f, std::max(0.0f, names.size() * 44.0f - vp.width));
  const Color accent = StudioItems::DrawerAccent(studio_.tab);
  gui->BeginGroup(vp);
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    Rect r(44.0f * i - studio_.catScroll, 0, 38, vp.height);
    if (r.xMax() < 0 || r.x > vp.width) continue;
    std::string key = "drawer-category-" + std::to_string(studio_.tab) + "-" + std::to_string(i);
    Rect face = studio_.ui.UiFace(r, key, i == chosen ? DrawerLook::Blend(DrawerLook::Panel, accent, 0.22f) : DrawerLook::Navy, false, -1);
    DrawerCategoryPicture(i, Rect(face.x + 4, face.y + 3, face.width - 8, face.height - 6));
    if (studio_.ui.UiHit(r, key)) {
      // Each branch writes its own field, so a tab finds its former category again when the player
      // comes back to it.
      if (studio_.tab == 0) studio_.collection = i;
      else if (studio_.tab == 1) studio_.chemicalGroup = i;
      else studio_.category = i;
      studio_.scroll = 0;
      if (studio_.tab == 1 && i == 0) OpenPeriodicCollection();
    }
  }
  gui->EndGroup();
}

void Drawer::DrawerCategoryPicture(int i, const Rect& r) {
  auto preview = [&](int species) { studio_.ui.CollectionPicture(ItemTokens::LifeOffset + species, r); };
  if (studio_.tab == 1) {
    static constexpr int codes[] = {0, 33, 112, 61, 43};
    // The clamp makes an index past the table repeat its last picture instead of reading beyond
    // it.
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

void Drawer::ItemRow() {
  UiLayout& l = studio_.ui.layout;
  Engine::Gui* gui = DrawerLook::CurrentGui();
  if (gui == nullptr) return;
  // The row walks its own list, so starring an item inside the loop cannot change what is being
  // walked.
  const std::vector<int> items = Items();
  const Rect vp = l.CatalogViewport();
  // AnimatedPreviewIds repeats this 1.3 for the same tab; the two must change together or the
  // wrong previews animate.
  const float u = l.ItemWidth() * (studio_.tab == 2 ? 1.3f : 1.0f), h = l.ItemHeight();
  studio_.maxScroll = std::max(0.0f, u * items.size() - vp.width);
  // A search or another category can shorten the list, so an old offset may now lie past its end.
  studio_.scroll = std::clamp(studio_.scroll, 0.0f, studio_.maxScroll);
  const Color accent = StudioItems::DrawerAccent(studio_.tab);
  gui->BeginGroup(vp);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    float x = u * i - studio_.scroll;
    if (x + u < 0 || x > vp.width) continue;
    const int token = StudioItems::Token(studio_.tab, items[i]);
    const bool chosen = TokenSelected(token), favourite = studio_.collections.IsFavourite(token);
    Rect r(x, 1, u - 4, h - 4);
    // Keyed by token and not by position, so an item keeps its key when the list is filtered or
    // reordered.
    std::string key = "drawer-item-" + std::to_string(token);
    Rect face = studio_.ui.UiFace(r, key, DrawerLook::Blend(DrawerLook::Panel, accent, chosen ? 0.27f : 0.07f), false, -1);
    // The garden guide's dot joins here with the guides.
    const Rect picture(face.x + 4, face.y + 3, face.width - 8, face.height - 6);
    const int device = studio_.tab == 3 ? StudioItems::DevicePreview(token) : -1;
    if (device >= 0 && studio_.ui.pictures) studio_.ui.pictures->Preview(device, picture);
    else studio_.ui.CollectionPicture(token, picture);
    bool starred = false;
    if (chosen) {
      studio_.ui.Glyph("Star", Rect(face.xMax() - 16, face.y + 3, 13, 13), favourite ? UiPalette::toySun : studio_.ui.homeMuted);
      // The star's hit area sits over the face and wins over it.
      std::string starKey = "drawer-item-star-" + std::to_string(token);
      // Much larger than the drawn star, to be easy to touch. Only the chosen item has it, so an
      // item must be selected before it can be starred here.
      if (studio_.ui.UiHit(Rect(x + u - 48, 1, 44, 44), starKey)) {
        ToggleFavourite(token);
        starred = true;
      }
    } else if (favourite) {
      studio_.ui.Glyph("Star", Rect(face.x + 3, face.y + 3, 9, 9), UiPalette::toySun);
    }
    if (!starred && studio_.ui.UiHit(r, key)) {
      gui->ClearKeyboardFocus();
      studio_.painter.SelectToken(token);
    }
  }
  gui->EndGroup();
  if (studio_.maxScroll > 0) {
    float v = vp.width, y = l.ItemTop() + h - 3;
    studio_.ui.RoundFill(Rect(vp.x, y, v, 2), 1, DrawerLook::Panel);
    // The thumb shows the visible share: with v 400 and maxScroll 200 it is 267 wide and travels
    // 133, ending flush with the track.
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

void Drawer::SearchField(const Rect& r, float corner, float placeholderSize) {
  Engine::Gui* gui = DrawerLook::CurrentGui();
  if (gui == nullptr) return;
  studio_.ui.UiSurface(r, DrawerLook::Panel, corner);
  // A copy, so the changes below stay out of the shared skin.
  Engine::GuiStyle style = gui->skin.textField;
  style.font = studio_.ui.font;
  // Grows the text on dense displays and never goes below 14: ratio 2 at scale 1 gives 14 * 1.8 =
  // 25.2, rounded to 25.
  float size = std::nearbyint(14 * std::max(1.0f, 0.9f * studio_.ui.layout.displayRatio / studio_.ui.layout.scale));
  style.fontSize = static_cast<int>(size);
  style.padding = {11, 9, studio_.ui.layout.WideDrawer() ? 13.0f : 11.0f, 6};
  for (Engine::GuiStyleState* s : {&style.normal, &style.hover, &style.active, &style.focused}) {
    s->background = nullptr;
    s->textColor = studio_.ui.homeInk;
  }
  // The name goes to the next control, so this must stay just before TextField; the placeholder
  // test below relies on it.
  gui->SetNextControlName("search");
  std::string text = gui->TextField(r, studio_.query, 64, style);
  // Only a real edit returns the row to its start; otherwise every event would undo the player's
  // scrolling.
  if (text != studio_.query) {
    studio_.query = text;
    studio_.scroll = 0;
  }
  if (studio_.query.empty() && gui->GetNameOfFocusedControl() != "search")
    studio_.ui.Caption(Rect(r.x + 11, r.y, r.width - 22, r.height), "Find an item", placeholderSize, false, studio_.ui.homeMuted,
                       TextAnchor::MiddleLeft);
}

std::vector<int> Drawer::AnimatedPreviewIds() const {
  std::vector<int> ids;
  if (feel_.reducedMotion) return ids;
  auto add = [&](int species) {
    // Drops invalid species and repeats, since the fixed lists, the items in view and the
    // selection can overlap.
    if (SpeciesTable::Valid(species) && std::find(ids.begin(), ids.end(), species) == ids.end()) ids.push_back(species);
  };
  if (home_.menu) {
    // The home menu's showcase.
    for (int s : {0, 1, 2, 6, 12, 16, 17, 19}) add(s);
    return ids;
  }
  if (studio_.tab == 2) {
    // The Life tab's category pictures, then the items in view with a margin either side.
    for (int s : {7, 12, 2, 0, 4, 17, 6, 8, 13, 22, 100}) add(s);
    const std::vector<int> items = Items();
    const float a = studio_.ui.layout.ItemWidth() * 1.3f, w = studio_.ui.layout.DrawerWidth();
    // One item of margin before the view and about two after: with a = 78, scroll 200 and w = 400,
    // start is 1 and end is 10, cut to the list's size.
    const int start = std::max(0, static_cast<int>(std::floor(studio_.scroll / a)) - 1);
    const int end = std::min(static_cast<int>(items.size()), start + static_cast<int>(std::ceil(w / a)) + 3);
    for (int i = start; i < end; ++i) add(StudioItems::Token(2, items[static_cast<size_t>(i)]) - ItemTokens::LifeOffset);
  }
  if (studio_.selectedLife >= 0) add(studio_.selectedLife);
  return ids;
}

void Drawer::AnimatePreviews() {
  if (!studio_.itemPictures || clock_.Now() <= studio_.previewsAt) return;
  // Counted from now and not from the old deadline, so a slow frame causes no burst of late
  // updates; the rate stays below ten a second.
  studio_.previewsAt = clock_.Now() + 0.1f;
  const std::vector<int> ids = AnimatedPreviewIds();
  studio_.itemPictures->AnimatePreviews(clock_.Now(), ids);
}

}  // namespace Kestrum2D
