/*
 * Runs a whole headless app inside one test. Construction attaches the UI, clears the static
 * service state and starts the app; the test then steps frames by hand and taps controls by their
 * visible label, and destruction takes it all down again. The UI and the services are reached
 * through statics, so two of these alive at once would share them.
 */
#pragma once
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/storage/Png.h"
#include "engine/ui/UiSystem.h"
#include "services/ConsentDialog.h"
#include "services/GameServices.h"
#include "services/GameServicesConfig.h"
#include "services/ServicesRunner.h"

namespace ServicesTests {

using namespace Morrowick::GameServices;

// A started headless app with the retained UI, its own storage folder and fresh services.
struct TestApp {
  // Declared first, so destroyed last: the folder object outlives the backend and the app that
  // keeps its data under it.
  TempDir dir;
  Engine::HeadlessBackend backend;
  std::unique_ptr<Engine::App> app;

  explicit TestApp(std::vector<std::string> args = {}, bool development = true, int width = 540, int height = 960)
      : backend({.width = width, .height = height}) {
    Engine::AppOptions options;
    options.commandLine = {"quillory"};
    options.commandLine.insert(options.commandLine.end(), args.begin(), args.end());
    options.dataPath = dir / "app";
    options.persistentDataPath = dir / "data";
    options.developmentBuild = development;
    app = std::make_unique<Engine::App>(backend, options);
    // The UI is attached and the statics are cleared before Startup, so startup code meets no
    // state left by an earlier test.
    Engine::UiSystem::AttachTo(*app);
    GameServices::ResetForTests();
    ServicesRunner::ResetStatics();
    app->Startup();
  }
  ~TestApp() {
    // The reverse of construction: statics are cleared while the app still exists, and the app
    // goes before the UI it was attached to.
    GameServices::ResetForTests();
    ServicesRunner::ResetStatics();
    app.reset();
    Engine::UiSystem::Detach();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->RunFrame();
  }
  Engine::UiSystem& Ui() { return *Engine::UiSystem::Main(); }

  // The object holding a label with exactly this text, in any open canvas; null when none.
  Engine::UiObject* FindText(const std::string& text) {
    for (auto& root : Ui().Roots())
      if (auto* hit = FindIn(*root, text)) return hit;
    return nullptr;
  }
  // Taps the control that holds the label (or the label itself) and lets the frames run.
  bool Tap(const std::string& text) {
    Engine::UiObject* label = FindText(text);
    if (!label) return false;
    // A label usually sits inside its button, so climb to the nearest selectable ancestor; without
    // one the label itself is clicked.
    Engine::UiObject* target = label;
    while (target && !target->Get<Engine::UiSelectable>()) target = target->Parent();
    if (!target) target = label;
    Engine::UiObject* root = target;
    while (root->Parent()) root = root->Parent();
    const float s = root->Get<Engine::UiCanvas>()->ScaleFor(backend.ScreenWidth(), backend.ScreenHeight());
    // The centre is scaled from canvas units to screen pixels, then y is flipped for the click: at
    // scale 1 on a 960 high screen, 100 becomes 860.
    const Engine::Vec2 c = target->WorldRect().Center() * s;
    // Queued for the next poll, so the frames run below deliver it.
    backend.Click(backend.FramesPolled() + 1, {c.x, static_cast<float>(backend.ScreenHeight()) - c.y});
    Frames(3);
    return true;
  }

  // The last frame as <name>.png in the folder named by QUILLORY_SERVICES_SHOTS, when set.
  void SaveShot(const std::string& name) {
    const char* folder = std::getenv("QUILLORY_SERVICES_SHOTS");
    if (!folder) return;
    const auto bytes = Engine::Png::Encode(backend.LastFrame());
    std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  static GameServicesConfig Config(const std::string& json = "{}") { return GameServicesConfig::FromJson(json); }

 private:
  static Engine::UiObject* FindIn(Engine::UiObject& o, const std::string& text) {
    // Skips the whole subtree, so text on a dialog already destroyed is not found.
    if (o.Destroyed()) return nullptr;
    if (auto* t = o.Get<Engine::UiText>(); t && t->text == text) return &o;
    for (auto& c : o.Children())
      if (auto* hit = FindIn(*c, text)) return hit;
    return nullptr;
  }
};

}  // namespace ServicesTests
