#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Lumbra.h"
#include "engine/audio/AudioVoice.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/gui/GuiDriver.h"

namespace Kestrum2D {

// A headless app under a temporary folder tree: <dir>/install/app is the app's data folder and
// <dir>/data the persistent one. Start() runs start-up with the main component as first scene;
// Restart() shuts the app down and starts a new one on the same folders.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unique per process: other builds may run the same tests at the same time.
    dir = std::filesystem::temp_directory_path() /
          ("quillory-app-" + std::to_string(::getpid()) + "-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "install" / "app");
    SandWorld::Configure(320, 300);
  }
  void TearDown() override {
    Stop();
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0) << Lines();
    std::filesystem::remove_all(dir);
    SandWorld::Configure(320, 300);
  }

  void Start(std::vector<std::string> flags = {"-vq-no-splash"}, bool development = false) {
    Stop();
    backend = std::make_unique<Engine::HeadlessBackend>(options);
    Engine::AppOptions o;
    o.commandLine = {"quillory"};
    o.commandLine.insert(o.commandLine.end(), flags.begin(), flags.end());
    o.dataPath = dir / "install" / "app";
    o.persistentDataPath = dir / "data";
    o.persistentDataPathChosen = dataDirChosen;
    o.developmentBuild = development;
    app = std::make_unique<Engine::App>(*backend, o);
    if (withGui) {
      Engine::Graphics::AttachTo(*app);
      Engine::GuiDriver::AttachTo(*app);
    }
    if (attach) attach(*app);
    app->SetFirstScene([this](Engine::App& a) { lumbra = &a.Create<Lumbra>("Lumbra"); });
    if (beforeStartup) beforeStartup(*app);
    app->Startup();
  }
  // Quit as the shell does: the quit handler, then destruction.
  void Stop() {
    if (!app) return;
    app->Shutdown();
    // A new app may take the old one's address; the drivers must not mistake it for theirs.
    if (withGui) Engine::GuiDriver::Detach();
    app.reset();
    backend.reset();
    lumbra = nullptr;
  }
  void Restart(std::vector<std::string> flags = {"-vq-no-splash"}) {
    Stop();
    Start(flags);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->RunFrame();
  }

  std::filesystem::path UserData() const { return dir / "data" / "UserData"; }
  std::string ResumeFile() const { return (UserData() / "mobile-last-session.json").string(); }

  static std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Put(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  std::string Lines() const {
    std::string all;
    for (const auto& line : log.Lines()) all += line.text + "\n";
    return all;
  }

  // Some sand and water on a stone floor, so that steps change the world.
  void PaintSomething() {
    SandWorld& w = *lumbra->Session().world;
    w.Rect(0, 0, w.Width(), 2, Element::Stone);
    w.Paint(100, 150, 12, Element::Sand);
    w.Paint(200, 120, 10, Element::Water);
    w.Paint(160, 60, 6, Element::Lava);
    lumbra->Session().paintActions += 1;
  }

  Engine::LogCapture log;
  std::function<void(Engine::App&)> attach;  // engine services to hook up before start-up
  std::filesystem::path dir;
  Engine::HeadlessBackend::Options options;
  bool withGui = false;  // run the GUI pass, as the game does
  bool dataDirChosen = false;  // the persistent folder was named on the command line
  std::unique_ptr<Engine::HeadlessBackend> backend;
  std::unique_ptr<Engine::App> app;
  // Runs on the new app before its start-up (start-up hooks of other layers).
  std::function<void(Engine::App&)> beforeStartup;
  Lumbra* lumbra = nullptr;
};

// A 1280 x 720 desktop window in the blank sandbox, world paused so painted cells stay put.
class SandboxInputTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    options.width = 1280;
    options.height = 720;
    Start();
    lumbra->StartBlankSandbox();
    lumbra->Session().paused = true;
    lumbra->Studio().brush = 1;
    Frames(1);
  }
  int Next() const { return backend->FramesPolled() + 1; }
  // The screen pixel (y up) of a cell.
  Engine::Vec2 ScreenOf(Engine::Vec2 cell) const {
    const Engine::Vec2 g = lumbra->Stage().worldView.CellToGui(cell);
    const float s = lumbra->Stage().worldView.scale;
    return {g.x * s + lumbra->Stage().worldView.offset.x,
            static_cast<float>(app->ScreenHeight()) - lumbra->Stage().worldView.offset.y - g.y * s};
  }
  void Tap(Engine::Vec2 screen) {
    const int f = Next();
    backend->PressMouse(f, 0, screen);
    backend->ReleaseMouse(f + 1, 0, screen);
    Frames(3);
  }
  // The cell under a screen pixel (y up).
  Engine::Vec2 CellAt(Engine::Vec2 screen) const { return lumbra->Stage().worldView.Cell(lumbra->Gui(screen.x, screen.y)); }
};

// A 1280 x 720 desktop window with the GUI pass running as in the game, driven by clicks at GUI
// points and key taps.
class DesktopGuiTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    options.width = 1280;
    options.height = 720;
    withGui = true;
    Start({"-vq-no-splash", "-vq-region", "US"});
    Frames(1);
  }
  // The screen pixel (y up) of a GUI point.
  Engine::Vec2 Screen(Engine::Vec2 gui) const {
    const float s = lumbra->Stage().worldView.scale;
    return {gui.x * s + lumbra->Stage().worldView.offset.x,
            static_cast<float>(app->ScreenHeight()) - lumbra->Stage().worldView.offset.y - gui.y * s};
  }
  void Click(Engine::Vec2 gui) {
    const int f = backend->FramesPolled() + 1;
    backend->MovePointer(f, Screen(gui));
    backend->PressMouse(f + 1, 0, Screen(gui));
    backend->ReleaseMouse(f + 2, 0, Screen(gui));
    Frames(4);
  }
  void Key(Engine::Key k) {
    backend->TapKey(backend->FramesPolled() + 1, k);
    Frames(2);
  }
};

}  // namespace Kestrum2D
