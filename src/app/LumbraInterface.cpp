#include <filesystem>

#include "app/session/FramePacing.h"
#include "app/Lumbra.h"
#include "app/session/SaveStore.h"
#include "app/studio/StudioPictures.h"
#include "engine/core/App.h"

namespace Kestrum2D {

void Lumbra::LoadCollectionPreferences() {
  studio_.collections.path = (std::filesystem::path(session_.root) / "UserData" / "collections.json").string();
  studio_.collections.store.write = [](const std::string& path, const std::string& text) {
    SaveStore::Write(path, text);
    BrowserPersistence::Flush(false);
  };
  studio_.collections.store.read = [](const std::string& path) {
    return SaveStore::Read<std::string>(path, [](const std::string& text) { return text; });
  };
  studio_.collections.store.exists = [](const std::string& path) { return SaveStore::Exists(path); };
  studio_.collections.reviewCapture = &session_.captureReview;
  studio_.collections.Load();
  feel_.reducedMotion = studio_.collections.reducedMotion;
}

void Lumbra::UiFrameState() {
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
  l.LayOut(stage_.worldView);

  UiState& s = studio_.ui.state;
  const Engine::App& app = GetApp();
  s.now = Now();
  s.reducedMotion = feel_.reducedMotion;
  s.captureReview = session_.captureReview;
  s.menu = home_.menu;
  const Engine::Input& input = app.GetInput();
  s.pointerHeld = input.GetMouseButton(0) || input.TouchCount() > 0;
  s.modalOpen = !overlays_.modal.empty();
  // The code entry, race menu, tuning sheet and age question report their overlays here.
  s.suppressTapUntil = home_.suppressTapUntil;
}

}  // namespace Kestrum2D
