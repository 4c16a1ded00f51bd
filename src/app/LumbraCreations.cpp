#include <algorithm>
#include <cmath>
#include <string>

#include "app/worlds/CreationStore.h"
#include "app/Lumbra.h"
#include "engine/core/App.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "app/session/FramePacing.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/storage/Files.h"
#include "engine/storage/Png.h"
#include "media/ShareBridge.h"
#include "render/BodyOutlineShader.h"
#include "ui/UiPalette.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;
using Engine::TextAnchor;
using Engine::Vec2;

namespace {

constexpr int HomeCreationsPage = 7;
constexpr const char* ShareText = "Made in Zentrel #ZentrelLab";

}  // namespace

// ------------------------------------------------------------------------------------ files

std::string Lumbra::CreationsDir() const {
  if (!myWorlds_.creationsOverride.empty()) return myWorlds_.creationsOverride;
  return (std::filesystem::path(session_.root) / "UserData" / "creations").string();
}

std::string Lumbra::CreationIndexPath() const { return CreationStore(CreationsDir()).IndexPath(); }

std::string Lumbra::CreationWorld(int slot) const { return CreationStore(CreationsDir()).WorldPath(slot); }

std::string Lumbra::CreationThumb(int slot) const { return CreationStore(CreationsDir()).ThumbPath(slot); }

void Lumbra::LoadCreations() {
  if (myWorlds_.creations) return;
  std::string problem;
  myWorlds_.creations = CreationStore(CreationsDir()).Load(&problem);
  if (!problem.empty()) Engine::Log::Warning("My worlds index kept for recovery: " + problem);
}

int Lumbra::CreationCount() {
  LoadCreations();
  return static_cast<int>(myWorlds_.creations->order.size());
}

void Lumbra::OpenCreations() {
  myWorlds_.creations.reset();
  home_.homePage = HomeCreationsPage;
  home_.homeFocus = 0;
  studio_.ui.homeFocus = 0;
  home_.roomScroll = {0, 0};
}

bool Lumbra::LoadCreation(int index) {
  LoadCreations();
  if (index < 0 || index >= static_cast<int>(myWorlds_.creations->order.size())) return false;
  if (!LoadWorld(CreationWorld(myWorlds_.creations->order[static_cast<size_t>(index)]))) return false;
  session_.paused = true;
  session_.nextAutosave = Now() + AutosaveSeconds;
  return true;
}

const Engine::Texture2D* Lumbra::CreationTexture(int slot) {
  if (auto it = myWorlds_.creationThumbs.find(slot); it != myWorlds_.creationThumbs.end()) return it->second.get();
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
  myWorlds_.creationThumbs[slot] = picture;
  return picture.get();
}

// ------------------------------------------------------------------------------------- snap

Rect Lumbra::ThumbnailSource(float aspect) const {
  const int W = session_.world->Width(), H = session_.world->Height();
  int minX = W, minY = H, maxX = -1, maxY = -1;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (session_.world->cells[session_.world->Id(x, y)] != 0) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  for (const CreatureState& c : session_.life->Creatures()) {
    const int h = static_cast<int>(std::ceil(LifeWorld::SpeciesOf(c).Height()));
    const int bx = static_cast<int>(c.x), by = static_cast<int>(c.y);
    minX = std::min(minX, bx - h);
    minY = std::min(minY, by);
    maxX = std::max(maxX, bx + h);
    maxY = std::max(maxY, by + h);
  }
  if (maxX < 0) return {0, 0, 1, 1};
  const float Wf = static_cast<float>(W), Hf = static_cast<float>(H);
  float boxW = std::max(0.4f * Wf, static_cast<float>(maxX - minX + 24));
  float boxH = static_cast<float>(std::max(8, maxY - minY + 24));
  if (boxW / boxH > aspect) boxH = boxW / aspect;
  else boxW = boxH * aspect;
  if (boxW > Wf) {
    boxW = Wf;
    boxH = std::min(Wf / aspect, Hf);
  } else if (boxH > Hf) {
    boxW = std::min(Hf * aspect, Wf);
    boxH = Hf;
  }
  const float x0 = std::clamp(static_cast<float>(minX + maxX) / 2 - boxW / 2, 0.0f, Wf - boxW);
  const float y0 = minY - 12 < 0 ? 0.0f : std::min(Hf - boxH, static_cast<float>(minY - 12));
  return {x0 / Wf, y0 / Hf, boxW / Wf, boxH / Hf};
}

std::vector<std::uint8_t> Lumbra::RenderWorldThumbnail(int width) {
  const int height = static_cast<int>(Engine::RoundHalfEven(static_cast<float>(width) * 0.8f));
  const Rect src = ThumbnailSource(static_cast<float>(width) / static_cast<float>(height));
  Engine::Image picture(width, height, UiPalette::toyWorldField.ToRgba8());
  const float W = static_cast<float>(session_.world->Width()), H = static_cast<float>(session_.world->Height());
  const float x0 = src.x * W, y0 = src.y * H, x1 = src.xMax() * W, y1 = src.yMax() * H;
  if (session_.view) {
    session_.view->Draw(*session_.world, session_.paused, 0);
    session_.view->RenderView(picture, 0, 0, width, height, x0, y0, x1, y1);
  }
  std::vector<PixelPainter::Box> used;
  if (auto shown = OutlinedBodies(&used))
    DrawBodyTexture(picture, *shown, 0, 0, width, height, x0, y0, x1, y1, session_.world->Width(), session_.world->Height(), &used);
  Engine::Texture2D rgb(width, height, Engine::TextureFormat::RGB24);
  for (Engine::Rgba8& p : picture.pixels) p.a = 255;
  rgb.SetPixels(picture.pixels);
  return rgb.EncodeToPng();
}

bool Lumbra::SnapWorld() {
  if (myWorlds_.snapBusy || !session_.world || !session_.view) return false;
  // Campaign levels and playgrounds keep no snaps; they join here with the game modes.
  myWorlds_.snapBusy = true;
  bool kept = false;
  try {
    LoadCreations();
    const CreationStore store(CreationsDir());
    const std::vector<std::uint8_t> picture = RenderWorldThumbnail(ThumbWidth);
    const std::string today = session_.captureReview ? "2026-10-06" : Engine::DateTime::Now().Format("yyyy-MM-dd");
    const int slot = store.Keep(*myWorlds_.creations, Snapshot().ToJson(), picture, today);
    BrowserPersistence::Flush(false);
    myWorlds_.creationThumbs.erase(slot);
    myWorlds_.snapFlashAt = Now();
    PlayCue(ToyboxClip("snap"), 0.6f);
    if (!session_.captureReview || overlays_.discoveryToastCapture) overlays_.discoveryToasts.Push(-600);
    kept = true;
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Snap could not be saved: ") + e.what());
    Note("Snap could not be saved on this device");
  }
  myWorlds_.snapBusy = false;
  return kept;
}

Rect Lumbra::SnapChip() const {
  const UiLayout& l = studio_.ui.layout;
  const float s = std::max(1.0f, l.displayRatio * 0.9f / stage_.worldView.scale);
  const float b = l.UIW < 360 ? 96.0f : 118.0f;
  const Rect discovery(l.safeLeft + 12, l.safeTop + 12, std::max(b, b * s), std::max(36.0f, 36 * s));
  const float side = std::max(44.0f, discovery.height);
  return {discovery.xMax() + 8, discovery.y + discovery.height / 2 - side / 2, side, side};
}

bool Lumbra::OverSnapChip(Vec2 p) const {
  const Rect r = SnapChip();
  return !home_.menu && p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax();
}

void Lumbra::SnapChipUI() {
  if (home_.menu) return;
  Engine::Gui* gui = Engine::Gui::Current();
  const bool was = gui == nullptr || gui->enabled;
  if (gui != nullptr) gui->enabled = was && !myWorlds_.snapBusy;
  const Rect r = SnapChip();
  const Rect face = studio_.ui.UiFace(r, "sandbox-snap", UiPalette::white, false, r.height / 2);
  const Vec2 c = face.Center();
  studio_.ui.Glyph("Camera", Rect(c.x - 10, c.y - 10, 20, 20), UiPalette::toyAqua);
  if (studio_.ui.UiHit(r, "sandbox-snap")) SnapWorld();
  if (gui != nullptr) gui->enabled = was;
}

void Lumbra::SnapFlashUI() {
  if (feel_.reducedMotion || home_.menu) return;
  const float t = Now() - myWorlds_.snapFlashAt;
  if (t < 0 || t > SnapFlashSeconds) return;
  studio_.ui.Box(stage_.worldView.field, {1, 1, 1, 0.55f * (1 - t / SnapFlashSeconds)});
}

// ------------------------------------------------------------------------------------- page

int Lumbra::CreationColumns(float width) {
  const int columns = static_cast<int>(std::floor((width + 10) / 150));
  return columns < 3 ? 2 : columns;
}

float Lumbra::CreationsPageHeight(float width) {
  const int columns = CreationColumns(width);
  const float tile = (width - (static_cast<float>(columns) * 10 - 10)) / static_cast<float>(columns);
  const int rows = (std::max(1, CreationCount()) + columns - 1) / columns;
  return static_cast<float>(rows) * (tile * 0.8f + 40) + 80 + 40;
}

std::string Lumbra::CreationLabel(int index) const {
  if (index == 0) return "Newest";
  const int slot = myWorlds_.creations->order[static_cast<size_t>(index)];
  Engine::DateTime day;
  if (!Engine::DateTime::TryParseDate(myWorlds_.creations->days[static_cast<size_t>(slot)], day)) return "World";
  return day.Format("d MMM");
}

void Lumbra::ShareCreation(int slot) {
  ShareBridge::SetClipboard = [this](const std::string& text) { GetApp().GetBackend().SetClipboard(text); };
  const std::string message = ShareBridge::Share(ShareText, CreationThumb(slot), "image/png");
  if (!message.empty()) Note(message);
}

void Lumbra::CreationsPage(float x, float y, float width) {
  if (studio_.ui.StudioButton(Rect(x, y, 48, 48), "Home", "", false)) {
    home_.homePage = home_.homeFocus = 0;
    home_.roomScroll = {0, 0};
    return;
  }
  studio_.ui.FocusHome(Rect(x, y, 48, 48), 0);
  studio_.ui.PageTitle(Rect(x + 63, y, width - 170, 48), "My worlds");
  LoadCreations();
  const int count = static_cast<int>(myWorlds_.creations->order.size());
  studio_.ui.UiPill(Rect(x + width - 96, y + 9, 96, 31), "Camera", std::to_string(count) + "/" + std::to_string(CreationSlots),
            UiPalette::toyAqua);
  const float top = y + 72;
  if (count == 0) {
    const Color a = UiPalette::toyAqua;
    studio_.ui.RoundFill(Rect(x, top, width, 150), 20, {1 + (a.r - 1) * 0.25f, 1 + (a.g - 1) * 0.25f, 1 + (a.b - 1) * 0.25f, 1});
    studio_.ui.Glyph("Camera", Rect(x + width / 2 - 24, top + 18, 48, 48), UiPalette::toyAqua);
    studio_.ui.Caption(Rect(x + 20, top + 76, width - 40, 56), "Tap Snap in the sandbox to keep your favourite worlds here.", 14,
               true, studio_.ui.homePaper, TextAnchor::MiddleCenter);
    return;
  }
  const int columns = CreationColumns(width);
  const float tw = (width - (static_cast<float>(columns) * 10 - 10)) / static_cast<float>(columns);
  const float th = tw * 0.8f + 30;
  Engine::Gui* gui = Engine::Gui::Current();
  for (int i = 0; i < count; ++i) {
    const int slot = myWorlds_.creations->order[static_cast<size_t>(i)];
    const Rect tile(x + static_cast<float>(i % columns) * (tw + 10), top + static_cast<float>(i / columns) * (th + 10), tw, th);
    const std::string key = "creation-" + std::to_string(slot);
    const Rect F = studio_.ui.UiFace(tile, key, UiPalette::white, false, -1);
    studio_.ui.RoundFill(Rect(F.x + 6, F.y + 6, F.width - 12, F.height - 36), 10, UiPalette::toyInk);
    if (const Engine::Texture2D* picture = CreationTexture(slot); picture != nullptr && gui != nullptr && gui->IsRepaint())
      gui->DrawTexture(Rect(F.x + 8, F.y + 8, F.width - 16, F.height - 40), picture, Engine::ScaleMode::ScaleAndCrop, false);
    studio_.ui.Caption(Rect(F.x + 8, F.y + F.height - 28, F.width - 16, 24), CreationLabel(i), 12, true, studio_.ui.homeInk,
               TextAnchor::MiddleCenter);
    const Rect share(F.x + F.width - 40, F.y + 10, 32, 32);
    studio_.ui.RoundFill(share, 16, UiPalette::toyInk);
    studio_.ui.RoundFill(Rect(share.x + 2, share.y + 2, 28, 28), 14, UiPalette::white);
    studio_.ui.Glyph("Forward", Rect(share.x + 8, share.y + 8, 16, 16), UiPalette::toyBerry);
    if (studio_.ui.UiHit(share, "creation-share-" + std::to_string(slot))) {
      ShareCreation(slot);
      continue;
    }
    studio_.ui.FocusHome(tile, i + 1);
    if (studio_.ui.UiHit(tile, key)) {
      LoadCreation(i);
      return;
    }
  }
}

// -------------------------------------------------------------------------------- home menu

Rect Lumbra::MyWorldsButton() const {
  const UiLayout& l = studio_.ui.layout;
  return {l.UIW / 2 - 80, l.safeTop + 48, 160, 44};
}

void Lumbra::MyWorldsButtonUI() {
  const Rect r = MyWorldsButton();
  if (studio_.ui.StudioButton(r, "Camera", "My worlds", false)) OpenCreations();
}

void Lumbra::CreationsHomeUI(Engine::Gui& gui) {
  const UiLayout& l = studio_.ui.layout;
  const float width = std::min(l.UIW - l.safeLeft - l.safeRight - 32, 940.0f);
  const float x = (l.UIW - width) / 2;
  const Rect viewport(x - 4, l.safeTop + 12, width + 8, l.UIH - l.safeTop - 12);
  const float content = CreationsPageHeight(width) + 20;
  home_.roomScroll.y = std::clamp(home_.roomScroll.y, 0.0f, std::max(0.0f, content - viewport.height));
  home_.roomScroll = gui.BeginScrollView(viewport, home_.roomScroll, Rect(0, 0, width, content));
  CreationsPage(4, 4, width);
  gui.EndScrollView();
}

void Lumbra::CreationsKeys() {
  const Engine::Input& input = GetApp().GetInput();
  using Engine::Key;
  const int targets = CreationCount() + 1;
  int move = 0;
  if (input.GetKeyDown(Key::RightArrow) || input.GetKeyDown(Key::DownArrow)) move = 1;
  if (input.GetKeyDown(Key::LeftArrow) || input.GetKeyDown(Key::UpArrow)) move = -1;
  if (move != 0) {
    home_.homeFocus = std::clamp(home_.homeFocus + move, 0, targets - 1);
    studio_.ui.homeFocus = home_.homeFocus;
    studio_.ui.homeKeyboardNavigation = true;
  }
  if (input.GetKeyDown(Key::Return)) {
    if (home_.homeFocus == 0) home_.homePage = home_.homeFocus = 0;
    else LoadCreation(home_.homeFocus - 1);
  }
}

}  // namespace Kestrum2D
