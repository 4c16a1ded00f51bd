/*
 * Keeps snapshots of the running world in a fixed ring of slots and draws the page that lists,
 * shares and reloads them. A snap goes from the session through the thumbnail renderer and the
 * host's snapshot into the store, which rewrites the index. The page reads the same cached index,
 * and pictures are decoded on first use and cached by slot. List positions run newest first and
 * are turned into slot numbers through the index's order, so the two kinds of number must not be
 * mixed. Index and picture caches live as long as this object, so whatever changes the files has
 * to drop the matching entry.
 */
#include "app/worlds/MyWorlds.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/home/HomeMenu.h"
#include "app/overlays/Overlays.h"
#include "app/session/FramePacing.h"
#include "app/session/WorldSession.h"
#include "app/sound/SoundAndFeel.h"
#include "app/view/WorldView.h"
#include "app/worlds/CreationStore.h"
#include "app/worlds/WorldThumbnail.h"
#include "engine/core/App.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/storage/Files.h"
#include "engine/storage/Png.h"
#include "media/ShareBridge.h"
#include "ui/UiKit.h"
#include "ui/UiPalette.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;
using Engine::TextAnchor;
using Engine::Vec2;

namespace {

// The value OpenCreations puts in homePage to show this page; Home and the Return key set it back
// to 0.
constexpr int HomeCreationsPage = 7;
constexpr const char* ShareText = "Made in Quillory #Quillory";

}  // namespace

// ------------------------------------------------------------------------------------ files

std::string MyWorlds::CreationsDir() const {
  if (!creationsOverride.empty()) return creationsOverride;
  return (std::filesystem::path(session_.root) / "UserData" / "creations").string();
}

std::string MyWorlds::CreationIndexPath() const { return CreationStore(CreationsDir()).IndexPath(); }

std::string MyWorlds::CreationWorld(int slot) const { return CreationStore(CreationsDir()).WorldPath(slot); }

std::string MyWorlds::CreationThumb(int slot) const { return CreationStore(CreationsDir()).ThumbPath(slot); }

void MyWorlds::LoadCreations() {
  // A cached index is kept as it is, so the per-frame callers do not read the disk again.
  // OpenCreations clears it to force a fresh read.
  if (creations) return;
  std::string problem;
  // Load also returns a usable index when the saved one could not be read, so the problem is only
  // logged and the page carries on with the rebuilt list.
  creations = CreationStore(CreationsDir()).Load(&problem);
  if (!problem.empty()) Engine::Log::Warning("My worlds index kept for recovery: " + problem);
}

int MyWorlds::CreationCount() {
  LoadCreations();
  return static_cast<int>(creations->order.size());
}

bool MyWorlds::LoadCreation(int index) {
  LoadCreations();
  if (index < 0 || index >= static_cast<int>(creations->order.size())) return false;
  // The list position is turned into a slot first. With an order of 4, 3, 9, index 2 loads the
  // world file of slot 9.
  if (!host_.LoadWorld(CreationWorld(creations->order[static_cast<size_t>(index)]))) return false;
  session_.paused = true;
  // A full autosave interval starts from the load, so a save that was nearly due does not fall
  // right after it.
  session_.nextAutosave = clock_.Now() + WorldSession::AutosaveSeconds;
  return true;
}

const Engine::Texture2D* MyWorlds::CreationTexture(int slot) {
  // A null entry counts as cached too: a missing or unreadable picture is tried once and not again
  // on each frame. The map keeps ownership, so the returned pointer holds only until the slot's
  // entry is erased or replaced.
  if (auto it = creationThumbs.find(slot); it != creationThumbs.end()) return it->second.get();
  std::shared_ptr<Engine::Texture2D> picture;
  try {
    const Engine::Files::Path file(CreationThumb(slot));
    if (Engine::Files::Exists(file)) {
      picture = std::make_shared<Engine::Texture2D>(Engine::Png::Decode(Engine::Files::ReadAllBytes(file)));
      picture->SetFilter(Engine::FilterMode::Point);
    }
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Thumbnail unreadable: ") + e.what());
    picture.reset();
  }
  creationThumbs[slot] = picture;
  return picture.get();
}

// ------------------------------------------------------------------------------------- snap

bool MyWorlds::SnapWorld() {
  // Refuses a second snap while one is under way, and any snap before the session has both a world
  // and a view. Past this point both outcomes reach the reset of snapBusy at the end, because
  // exceptions derived from std::exception are caught here.
  if (snapBusy || !session_.world || !session_.view) return false;
  // Campaign levels and playgrounds keep no snaps; they join here with the game modes.
  snapBusy = true;
  bool kept = false;
  try {
    LoadCreations();
    const CreationStore store(CreationsDir());
    // The picture is rendered before the store is called, so a failure while rendering leaves the
    // kept files untouched.
    const std::vector<std::uint8_t> picture = WorldThumbnail(session_).RenderWorldThumbnail(ThumbWidth);
    // Capture runs use a constant date, so the saved index does not depend on the day they are
    // made.
    const std::string today = session_.captureReview ? "2026-10-06" : Engine::DateTime::Now().Format("yyyy-MM-dd");
    const int slot = store.Keep(*creations, host_.Snapshot().ToJson(), picture, today);
    BrowserPersistence::Flush(false);
    // The ring reuses slot numbers. Without this the page would go on showing the picture of the
    // world that held the slot before.
    creationThumbs.erase(slot);
    snapFlashAt = clock_.Now();
    feel_.PlayCue(feel_.ToyboxClip("snap"), 0.6f);
    if (!session_.captureReview || overlays_.discoveryToastCapture) overlays_.discoveryToasts.Push(-600);
    kept = true;
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Snap could not be saved: ") + e.what());
    overlays_.Note("Snap could not be saved on this device");
  }
  snapBusy = false;
  return kept;
}

// Places the chip 8 units right of the discovery chip, whose rectangle is worked out again here
// and so has to match where that one is drawn. With s at 1 and a UIW of 400 the discovery chip is
// 118 by 36, so the snap chip is 44 square, starting at safeLeft + 138 and safeTop + 8, centred on
// the same line.
Rect MyWorlds::SnapChip(const WorldView& view) const {
  const UiLayout& l = ui_.layout;
  const float s = std::max(1.0f, l.displayRatio * 0.9f / view.scale);
  const float b = l.UIW < 360 ? 96.0f : 118.0f;
  const Rect discovery(l.safeLeft + 12, l.safeTop + 12, std::max(b, b * s), std::max(36.0f, 36 * s));
  const float side = std::max(44.0f, discovery.height);
  return {discovery.xMax() + 8, discovery.y + discovery.height / 2 - side / 2, side, side};
}

bool MyWorlds::OverSnapChip(Vec2 p, const WorldView& view) const {
  const Rect r = SnapChip(view);
  // Right and bottom edges are outside, and the home menu hides the chip here just as SnapChipUI
  // does, so an undrawn chip claims no pointer.
  return !home_.menu && p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax();
}

void MyWorlds::SnapChipUI(const WorldView& view) {
  if (home_.menu) return;
  Engine::Gui* gui = Engine::Gui::Current();
  // The enabled state found on entry is put back at the end, so disabling the chip during a snap
  // does not reach the controls drawn after it.
  const bool was = gui == nullptr || gui->enabled;
  if (gui != nullptr) gui->enabled = was && !snapBusy;
  const Rect r = SnapChip(view);
  const Rect face = ui_.UiFace(r, "sandbox-snap", UiPalette::white, false, r.height / 2);
  const Vec2 c = face.Center();
  ui_.Glyph("Camera", Rect(c.x - 10, c.y - 10, 20, 20), UiPalette::toyAqua);
  if (ui_.UiHit(r, "sandbox-snap")) SnapWorld();
  if (gui != nullptr) gui->enabled = was;
}

void MyWorlds::SnapFlashUI(const WorldView& view) {
  if (feel_.reducedMotion || home_.menu) return;
  const float t = clock_.Now() - snapFlashAt;
  // snapFlashAt starts at -10, so no flash shows at startup when the clock reads 0. After a snap
  // the white fades evenly: 0.55 opaque at first, 0.275 after 0.15 seconds, gone at 0.3.
  if (t < 0 || t > SnapFlashSeconds) return;
  ui_.Box(view.field, {1, 1, 1, 0.55f * (1 - t / SnapFlashSeconds)});
}

// ------------------------------------------------------------------------------------- page

void MyWorlds::OpenCreations() {
  // Dropping the cached index makes the next LoadCreations read the folder again.
  creations.reset();
  home_.homePage = HomeCreationsPage;
  home_.homeFocus = 0;
  // The focus is held by both the menu and the kit, and the two have to be set together.
  ui_.homeFocus = 0;
  home_.roomScroll = {0, 0};
}

int MyWorlds::CreationColumns(float width) {
  // Each column takes at least 140 units plus a gap of 10, and the added 10 stands for the gap the
  // last column lacks. A width of 590 gives 600 / 150 = 4 columns; anything that would give fewer
  // than 3 gets 2.
  const int columns = static_cast<int>(std::floor((width + 10) / 150));
  return columns < 3 ? 2 : columns;
}

float MyWorlds::CreationsPageHeight(float width) {
  const int columns = CreationColumns(width);
  // Must follow the tile sizes in CreationsPage, or the scroll range no longer fits. At 590 wide,
  // 4 columns make tiles of 140. Five worlds need (5 + 3) / 4 = 2 rows of 152, gap included, and
  // with 120 for the header and margin the page is 424 high. An empty list still counts as one
  // row, which leaves room for the hint card.
  const float tile = (width - (static_cast<float>(columns) * 10 - 10)) / static_cast<float>(columns);
  const int rows = (std::max(1, CreationCount()) + columns - 1) / columns;
  return static_cast<float>(rows) * (tile * 0.8f + 40) + 80 + 40;
}

std::string MyWorlds::CreationLabel(int index) const {
  if (index == 0) return "Newest";
  // Days are stored by slot, not by list position. The index must be loaded before this is called,
  // since the optional is read unchecked.
  const int slot = creations->order[static_cast<size_t>(index)];
  Engine::DateTime day;
  if (!Engine::DateTime::TryParseDate(creations->days[static_cast<size_t>(slot)], day)) return "World";
  return day.Format("d MMM");
}

void MyWorlds::ShareCreation(int slot) {
  const std::string message = ShareBridge::Share(ShareText, CreationThumb(slot), "image/png");
  if (!message.empty()) overlays_.Note(message);
}

void MyWorlds::CreationsPage(float x, float y, float width) {
  if (ui_.StudioButton(Rect(x, y, 48, 48), "Home", "", false)) {
    home_.homePage = home_.homeFocus = 0;
    home_.roomScroll = {0, 0};
    // The page has just been switched, so nothing more of this one is drawn.
    return;
  }
  ui_.FocusHome(Rect(x, y, 48, 48), 0);
  ui_.PageTitle(Rect(x + 63, y, width - 170, 48), "My worlds");
  LoadCreations();
  const int count = static_cast<int>(creations->order.size());
  ui_.UiPill(Rect(x + width - 96, y + 9, 96, 31), "Camera",
             std::to_string(count) + "/" + std::to_string(CreationIndex::Slots), UiPalette::toyAqua);
  const float top = y + 72;
  if (count == 0) {
    const Color a = UiPalette::toyAqua;
    // Mixes a quarter of the aqua into white: a channel of 0.2 becomes 1 - 0.8 * 0.25 = 0.8.
    ui_.RoundFill(Rect(x, top, width, 150), 20, {1 + (a.r - 1) * 0.25f, 1 + (a.g - 1) * 0.25f, 1 + (a.b - 1) * 0.25f, 1});
    ui_.Glyph("Camera", Rect(x + width / 2 - 24, top + 18, 48, 48), UiPalette::toyAqua);
    ui_.Caption(Rect(x + 20, top + 76, width - 40, 56), "Tap the camera in the sandbox to keep your favourite worlds here.", 14,
                true, ui_.homePaper, TextAnchor::MiddleCenter);
    return;
  }
  const int columns = CreationColumns(width);
  const float tw = (width - (static_cast<float>(columns) * 10 - 10)) / static_cast<float>(columns);
  const float th = tw * 0.8f + 30;
  for (int i = 0; i < count; ++i) {
    const Rect tile(x + static_cast<float>(i % columns) * (tw + 10), top + static_cast<float>(i / columns) * (th + 10), tw, th);
    // A tapped tile may have replaced the running world, so the remaining tiles are skipped for
    // this pass.
    if (CreationTile(i, tile)) return;
  }
}

bool MyWorlds::CreationTile(int index, const Rect& tile) {
  const int slot = creations->order[static_cast<size_t>(index)];
  // Keyed by slot, so a tile's interface state stays with its world when a new snap shifts the
  // list positions.
  const std::string key = "creation-" + std::to_string(slot);
  const Rect F = ui_.UiFace(tile, key, UiPalette::white, false, -1);
  ui_.RoundFill(Rect(F.x + 6, F.y + 6, F.width - 12, F.height - 36), 10, UiPalette::toyInk);
  Engine::Gui* gui = Engine::Gui::Current();
  if (const Engine::Texture2D* picture = CreationTexture(slot); picture != nullptr && gui != nullptr && gui->IsRepaint())
    gui->DrawTexture(Rect(F.x + 8, F.y + 8, F.width - 16, F.height - 40), picture, Engine::ScaleMode::ScaleAndCrop, false);
  ui_.Caption(Rect(F.x + 8, F.y + F.height - 28, F.width - 16, 24), CreationLabel(index), 12, true, ui_.homeInk,
              TextAnchor::MiddleCenter);
  const Rect share(F.x + F.width - 40, F.y + 10, 32, 32);
  ui_.RoundFill(share, 16, UiPalette::toyInk);
  ui_.RoundFill(Rect(share.x + 2, share.y + 2, 28, 28), 14, UiPalette::white);
  ui_.Glyph("Forward", Rect(share.x + 8, share.y + 8, 16, 16), UiPalette::toyBerry);
  // The share button lies inside the tile, so it is tested first and returns; otherwise one tap
  // could both share the world and load it.
  if (ui_.UiHit(share, "creation-share-" + std::to_string(slot))) {
    ShareCreation(slot);
    return false;
  }
  // Focus 0 belongs to the Home button, so tiles count from 1, as CreationsKeys expects.
  ui_.FocusHome(tile, index + 1);
  if (!ui_.UiHit(tile, key)) return false;
  LoadCreation(index);
  return true;
}

// -------------------------------------------------------------------------------- home menu

Rect MyWorlds::MyWorldsButton() const {
  const UiLayout& l = ui_.layout;
  return {l.UIW / 2 - 80, l.safeTop + 48, 160, 44};
}

void MyWorlds::MyWorldsButtonUI() {
  if (ui_.StudioButton(MyWorldsButton(), "Camera", "My worlds", false)) OpenCreations();
}

void MyWorlds::CreationsHomeUI(Engine::Gui& gui) {
  const UiLayout& l = ui_.layout;
  const float width = std::min(l.UIW - l.safeLeft - l.safeRight - 32, 940.0f);
  const float x = (l.UIW - width) / 2;
  const Rect viewport(x - 4, l.safeTop + 12, width + 8, l.UIH - l.safeTop - 12);
  const float content = CreationsPageHeight(width) + 20;
  // The list may have become shorter or the window taller since the last frame. The inner max
  // keeps the upper bound from falling below 0, which std::clamp does not allow.
  home_.roomScroll.y = std::clamp(home_.roomScroll.y, 0.0f, std::max(0.0f, content - viewport.height));
  home_.roomScroll = gui.BeginScrollView(viewport, home_.roomScroll, Rect(0, 0, width, content));
  // The early returns inside CreationsPage come back here, so EndScrollView still closes the view.
  CreationsPage(4, 4, width);
  gui.EndScrollView();
}

void MyWorlds::CreationsKeys() {
  const Engine::Input& input = clock_.App().GetInput();
  using Engine::Key;
  // The extra target is the Home button at focus 0. All four arrows walk one line of targets, so
  // Down goes to the next tile, not the next row, and the ends do not wrap.
  const int targets = CreationCount() + 1;
  int move = 0;
  if (input.GetKeyDown(Key::RightArrow) || input.GetKeyDown(Key::DownArrow)) move = 1;
  if (input.GetKeyDown(Key::LeftArrow) || input.GetKeyDown(Key::UpArrow)) move = -1;
  if (move != 0) {
    home_.homeFocus = std::clamp(home_.homeFocus + move, 0, targets - 1);
    ui_.homeFocus = home_.homeFocus;
    ui_.homeKeyboardNavigation = true;
  }
  if (input.GetKeyDown(Key::Return)) {
    if (home_.homeFocus == 0) home_.homePage = home_.homeFocus = 0;
    else LoadCreation(home_.homeFocus - 1);
  }
}

}  // namespace Kestrum2D
