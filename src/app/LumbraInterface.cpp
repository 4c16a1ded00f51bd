#include <filesystem>

#include "app/FramePacing.h"
#include "app/Lumbra.h"
#include "app/SaveStore.h"
#include "app/StudioPictures.h"
#include "engine/core/App.h"

namespace Kestrum2D {

void Lumbra::LoadCollectionPreferences() {
  collections.path = (std::filesystem::path(root) / "UserData" / "collections.json").string();
  collections.store.write = [](const std::string& path, const std::string& text) {
    SaveStore::Write(path, text);
    BrowserPersistence::Flush(false);
  };
  collections.store.read = [](const std::string& path) {
    return SaveStore::Read<std::string>(path, [](const std::string& text) { return text; });
  };
  collections.store.exists = [](const std::string& path) { return SaveStore::Exists(path); };
  collections.reviewCapture = &captureReview;
  collections.Load();
  reducedMotion = collections.reducedMotion;
}

void Lumbra::UiFrameState() {
  if (!itemPictures) {
    itemPictures = std::make_unique<StudioPictures>(ui, *bodies);
    ui.pictures = itemPictures.get();
  }
  UiLayout& l = ui.layout;
  l.tab = tab;
  l.expanded = expanded;
  l.viewMode = viewMode;
  // The game modes set the view's mode; the drawer's shape follows it.
  l.campaignRun = worldView.mode == WorldView::Mode::Campaign;
  l.playground = worldView.mode == WorldView::Mode::Playground;
  l.LayOut(worldView);

  UiState& s = ui.state;
  const Engine::App& app = GetApp();
  s.now = Now();
  s.reducedMotion = reducedMotion;
  s.captureReview = captureReview;
  s.menu = menu;
  const Engine::Input& input = app.GetInput();
  s.pointerHeld = input.GetMouseButton(0) || input.TouchCount() > 0;
  s.modalOpen = !modal.empty();
  // The code entry, race menu, tuning sheet and age question report their overlays here.
  s.suppressTapUntil = suppressTapUntil;
}

}  // namespace Kestrum2D
