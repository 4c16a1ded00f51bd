#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"

namespace Engine {

class App;

// Registers the game with the app: start-up hooks and the first scene.
using AppSetup = std::function<void(App&)>;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Quillory";
};
// Makes the windowed backend; throws std::runtime_error when no window can be opened.
using DesktopBackendFactory = std::function<std::unique_ptr<Backend>(const WindowOptions&)>;

// The launcher's own flags. Everything else on the command line is left to the game.
struct LaunchOptions {
  bool help = false;
  bool headless = false;
  int frames = 60;
  double frameTime = 1.0 / 60.0;
  int width = 1280;
  int height = 720;
  std::filesystem::path screenshot;  // empty: none
  std::filesystem::path dataDir;     // empty: the platform's default
};

// Throws std::invalid_argument with a one-line message for a bad flag or value.
LaunchOptions ParseLaunchOptions(const std::vector<std::string>& args);
std::string LaunchUsage();
// Where the app keeps files between runs: $XDG_DATA_HOME/Quillory, else ~/.local/share/Quillory.
// With neither variable set, a private folder made for this run (mkdtemp, mode 0700) and
// `temporary` set; never a fixed shared path. Throws std::runtime_error when none can be made.
std::filesystem::path DefaultPersistentDataPath(bool* temporary = nullptr);

// The body of main(): parses the flags, picks the backend (headless, or the desktop factory
// when a display is there), runs the app and returns the process exit code.
int RunMain(int argc, char** argv, const AppSetup& setup, const DesktopBackendFactory& desktop = {});
// The same with the command line as words, program name first.
int RunMain(std::vector<std::string> args, const AppSetup& setup, const DesktopBackendFactory& desktop = {});

}  // namespace Engine
