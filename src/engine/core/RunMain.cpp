/*
 * Turns a command line into one run of the app. The flags become LaunchOptions, which choose a
 * headless or a windowed backend and fill AppOptions; the App is then built from both, set up and
 * run, and may have its last frame saved. Problems are reported on stderr and become exit codes: 2
 * for a bad flag, 1 for a failure handled later, otherwise what App::Run returns. The data folders
 * and the resources root are settled before the App is constructed.
 */
#include "engine/core/RunMain.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Png.h"
#include "engine/storage/Resources.h"

namespace Engine {
namespace {

// from_chars stops at the first character that does not fit, so the end check is what refuses
// trailing text: "12x" yields 12 but leaves end on the x. Empty text, a leading space or plus
// sign, and a number too large for int fail too.
int ParseInt(const std::string& flag, const std::string& text, int min) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min)
    throw std::invalid_argument(flag + " needs a whole number of at least " + std::to_string(min) + ", not \"" + text + "\"");
  return value;
}

double ParseSeconds(const std::string& flag, const std::string& text) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // strtod also accepts "inf" and "nan", which the isfinite test refuses, and stops at the s of
  // "0.05s", which the end test refuses. Zero is out, exactly 10 is allowed.
  if (text.empty() || *end != '\0' || !std::isfinite(value) || value <= 0 || value > 10)
    throw std::invalid_argument(flag + " needs seconds between 0 and 10, not \"" + text + "\"");
  return value;
}

// On Linux /proc/self/exe links to the running binary, so the folder is right even when the
// program was found through PATH and argv0 is a bare name.
std::filesystem::path ExecutableFolder(const char* argv0) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A successful absolute() clears ec, so the current folder is used only when both ways failed or
  // argv0 is null.
  if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace

std::string LaunchUsage() {
  return "usage: quillory [--headless [--frames N] [--frame-time S] [--screenshot file.png]] [--size WxH]\n"
         "                [--data-dir folder] [game flags...]\n"
         "  --headless        run without a window (virtual clock, in-memory frames)\n"
         "  --frames N        headless: run N frames, then quit (default 60)\n"
         "  --frame-time S    headless: seconds per frame (default 1/60)\n"
         "  --size WxH        screen or window size in pixels (default 1280x720)\n"
         "  --screenshot F    headless: write the last frame to F as PNG\n"
         "  --data-dir D      keep saved files under D\n";
}

LaunchOptions ParseLaunchOptions(const std::vector<std::string>& args) {
  LaunchOptions o;
  // Moves the loop's own index onto the value, so the loop's increment then steps past it: for
  // "--frames 5" at index 1, i becomes 2 and parsing resumes at 3. The reference `a` was bound
  // earlier and still names the flag.
  auto value = [&](size_t& i) -> const std::string& {
    if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
    return args[++i];
  };
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Searching back from position 0 can match only at the start, so this is a prefix test. Words
    // with one dash or none are skipped; a word with two must be known below.
    if (a.rfind("--", 0) != 0) continue;  // the game's own flags and arguments
    if (a == "--help") o.help = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--frames") o.frames = ParseInt(a, value(i), 1);
    else if (a == "--frame-time") o.frameTime = ParseSeconds(a, value(i));
    else if (a == "--size") {
      const std::string& v = value(i);
      size_t x = v.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--size needs WxH, for example 1280x720, not \"" + v + "\"");
      // For "1280x720" x is 4, giving "1280" and "720". Only the first x splits, so "1x2x3" fails
      // on "2x3".
      o.width = ParseInt("--size width", v.substr(0, x), 1);
      o.height = ParseInt("--size height", v.substr(x + 1), 1);
      if (o.width > 8192 || o.height > 8192) throw std::invalid_argument("--size is limited to 8192x8192");
    } else if (a == "--screenshot") {
      o.screenshot = value(i);
    } else if (a == "--data-dir") {
      o.dataDir = value(i);
    } else {
      throw std::invalid_argument("unknown option " + a);
    }
  }
  // Checked after the loop so that the two flags may come in either order.
  if (!o.screenshot.empty() && !o.headless) throw std::invalid_argument("--screenshot works with --headless only");
  return o;
}

std::filesystem::path DefaultPersistentDataPath(bool* temporary) {
  if (temporary) *temporary = false;
  // A variable that is set but empty counts as unset, here and for HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "Quillory";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "Quillory";
  // A shared, predictable folder could be planted by anyone on the machine: make our own.
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "Quillory-XXXXXX").string();
  if (ec) pattern = "/tmp/Quillory-XXXXXX";
  // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("no private data folder: HOME and XDG_DATA_HOME are unset and " + pattern +
                             " could not be made");
  if (temporary) *temporary = true;
  return pattern;
}

int RunMain(int argc, char** argv, const AppSetup& setup, const DesktopBackendFactory& desktop) {
  return RunMain(std::vector<std::string>(argv, argv + argc), setup, desktop);
}

int RunMain(std::vector<std::string> args, const AppSetup& setup, const DesktopBackendFactory& desktop) {
  // args[0] is read below to find the executable's folder, so the list must not be empty.
  if (args.empty()) args.push_back("quillory");
  LaunchOptions launch;
  try {
    launch = ParseLaunchOptions(args);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "quillory: %s (see --help)\n", e.what());
    return 2;
  }
  // Reached only when the whole line parsed, so an unknown option beside --help still ends with 2.
  if (launch.help) {
    std::fputs(LaunchUsage().c_str(), stdout);
    return 0;
  }

  std::unique_ptr<Backend> backend;
  if (launch.headless) {
    HeadlessBackend::Options h;
    h.width = launch.width;
    h.height = launch.height;
    h.frameTime = launch.frameTime;
    h.frames = launch.frames;
    backend = std::make_unique<HeadlessBackend>(h);
  } else {
#ifndef __EMSCRIPTEN__
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
      std::fprintf(stderr, "quillory: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless to play without a window\n");
      return 1;
    }
#endif
    if (!desktop) {
      std::fprintf(stderr, "quillory: this build has no window backend yet; run with --headless\n");
      return 1;
    }
    // The factory can fail by throwing or by returning null; both end the run with 1.
    try {
      backend = desktop(WindowOptions{launch.width, launch.height, "Quillory"});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "quillory: cannot open a window (%s); run with --headless to play without one\n", e.what());
      return 1;
    }
    if (!backend) {
      std::fprintf(stderr, "quillory: cannot open a window; run with --headless to play without one\n");
      return 1;
    }
  }

  AppOptions options;
  // The app gets the whole command line, launcher flags included.
  options.commandLine = args;
  options.dataPath = ExecutableFolder(args[0].c_str());
  if (launch.dataDir.empty()) {
    bool temporary = false;
    try {
      options.persistentDataPath = DefaultPersistentDataPath(&temporary);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "quillory: %s; pass --data-dir FOLDER\n", e.what());
      return 1;
    }
    if (temporary)
      std::fprintf(stderr,
                   "quillory: HOME and XDG_DATA_HOME are unset; this run keeps its worlds in %s, which is "
                   "not found again by the next run (pass --data-dir FOLDER to keep them)\n",
                   options.persistentDataPath.c_str());
  } else {
    // Made absolute so that a later change of working directory does not move the saved files.
    options.persistentDataPath = std::filesystem::absolute(launch.dataDir);
  }
  options.persistentDataPathChosen = !launch.dataDir.empty();
#ifndef NDEBUG
  options.developmentBuild = true;
#endif
  // A root that is already set is kept; the search runs only when there is none.
  if (Resources::Root().empty()) Resources::SetRoot(Resources::FindRootNear(options.dataPath));
  if (Resources::Root().empty())
    Log::Warning("No resources folder beside " + options.dataPath.string() + ", one level up or in " +
                 (options.dataPath.parent_path() / Resources::InstalledFolder).string() +
                 ": the studio splash, the privacy card and the services stay off. Run the game from its build "
                 "folder or install it with cmake --install.");

  int status = 0;
  {
    // Lives in its own block so that it is destroyed before the backend it refers to, also on the
    // early return below.
    App app(*backend, options);
    if (setup) {
      try {
        setup(app);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "quillory: start-up failed: %s\n", e.what());
        return 1;
      }
    }
    status = app.Run();
    // Done after Run but inside the block, because the framebuffer is read from the live app.
    if (!launch.screenshot.empty()) {
      try {
        // A bare "shot.png" has no parent, so there is no folder to create.
        if (launch.screenshot.has_parent_path()) Files::CreateDirectories(launch.screenshot.parent_path());
        Files::WriteAllBytes(launch.screenshot, Png::Encode(app.Framebuffer()));
        Log::Info("Screenshot written to " + launch.screenshot.string());
      } catch (const std::exception& e) {
        std::fprintf(stderr, "quillory: cannot write the screenshot: %s\n", e.what());
        // A failed write replaces the status that Run returned.
        status = 1;
      }
    }
  }
  return status;
}

}  // namespace Engine
