// The whole game on the headless backend, past its first frames, in one of a few scenes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GridScenes.h"
#include "app/Lumbra.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/graphics/Graphics.h"
#include "engine/gui/GuiDriver.h"
#include "world/SandWorld.h"

namespace {

using Kestrum2D::Lumbra;

enum class Scene { ChainReactions, Garden, MixedSandbox };

// The game on the headless backend at 1920 x 1080, past its first frames, in one of the scenes,
// running.
class HeadlessGame {
 public:
  explicit HeadlessGame(Scene scene, int width = 1920, int height = 1080)
      : dir(std::filesystem::temp_directory_path() / ("quillory-bench-frame-" + std::to_string(::getpid()))),
        backend(BackendOptions(width, height)) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "install" / "app");
    Engine::AppOptions o;
    o.commandLine = {"quillory", "-vq-no-splash"};
    o.dataPath = dir / "install" / "app";
    o.persistentDataPath = dir / "data";
    app = std::make_unique<Engine::App>(backend, o);
    Engine::Graphics::AttachTo(*app);
    Engine::GuiDriver::AttachTo(*app);
    app->SetFirstScene([this](Engine::App& a) { lumbra = &a.Create<Lumbra>("Lumbra"); });
    app->Startup();
    for (int i = 0; i < 3; ++i) app->RunFrame();
    switch (scene) {
      case Scene::ChainReactions: lumbra->StartScene(5); break;
      case Scene::Garden: lumbra->StartScene(0); break;
      case Scene::MixedSandbox:
        lumbra->StartBlankSandbox();
        Kestrum2D::GridScenes::MixedBands(*lumbra->Session().world);
        break;
    }
    lumbra->Home().menu = false;
    lumbra->Session().paused = false;
    for (int i = 0; i < 30; ++i) app->RunFrame();
  }
  ~HeadlessGame() {
    app->Shutdown();
    // The driver goes with its app: the next game's app may take the same address, and a driver
    // still attached would count as attached to it and leave it without an interface.
    Engine::GuiDriver::Detach();
    app.reset();
    std::filesystem::remove_all(dir);
  }

  static Engine::HeadlessBackend::Options BackendOptions(int width, int height) {
    Engine::HeadlessBackend::Options options;
    options.width = width;
    options.height = height;
    options.frameTime = 1.0 / 60;
    return options;
  }

  std::filesystem::path dir;
  Engine::HeadlessBackend backend;
  std::unique_ptr<Engine::App> app;
  Lumbra* lumbra = nullptr;
};

}  // namespace
