/*
 * Checks the program's entry point: parsing of launch flags, a complete headless run that ends in
 * a screenshot, the failure without a display, and the choice of the data folder. The last two
 * tests change environment variables of the whole process, so they save the old values and put
 * them back.
 */
#include "engine/core/RunMain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Png.h"

using namespace Engine;

TEST(RunMain, ParsesItsFlagsAndLeavesTheGamesAlone) {
  // An unknown flag with one dash, such as -vq-no-splash, is left for the game; one with two
  // dashes, such as --wat below, is an error.
  auto o = ParseLaunchOptions({"quillory", "--headless", "--frames", "12", "--frame-time", "0.025", "--size",
                               "320x240", "-vq-no-splash", "--screenshot", "out.png", "--data-dir", "d"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 12);
  EXPECT_DOUBLE_EQ(o.frameTime, 0.025);
  EXPECT_EQ(o.width, 320);
  EXPECT_EQ(o.height, 240);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.dataDir, "d");

  // Covers a missing value, a zero count, trailing letters, a negative and a NaN time, a size
  // without its height, a zero width, a width that is too large, an unknown flag, and a screenshot
  // asked for with no other flag.
  const std::vector<std::vector<std::string>> bad = {
      {"q", "--frames"},           {"q", "--frames", "0"},         {"q", "--frames", "3x"},
      {"q", "--frame-time", "-1"}, {"q", "--frame-time", "nan"},   {"q", "--size", "320"},
      {"q", "--size", "0x10"},     {"q", "--size", "99999x10"},    {"q", "--wat"},
      {"q", "--screenshot", "a.png"}};
  for (const auto& args : bad) EXPECT_THROW(ParseLaunchOptions(args), std::invalid_argument) << args.back();
}

TEST(RunMain, HeadlessRunWritesTheLastFrame) {
  struct Painter : Component {
    void Update() override {
      Image& fb = GetApp().Framebuffer();
      // The red byte records the frame number, so the picture tells which frame was written: 4
      // after four frames.
      fb.At(0, 0) = {uint8_t(GetApp().FrameCount()), 0, 0, 255};
    }
  };
  auto dir = std::filesystem::temp_directory_path() / ("quillory-runmain-" + std::to_string(::getpid()));
  auto shot = dir / "shots" / "last.png";
  std::string shotArg = shot.string(), dataArg = dir.string();
  std::vector<std::string> args = {"quillory", "--headless", "--frames", "4", "--size", "8x6", "--screenshot", shotArg,
                                   "--data-dir", dataArg, "-labCapture"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change or go away before RunMain
  // returns.
  for (auto& a : args) argv.push_back(a.data());
  bool sawFlag = false;
  LogCapture quiet;
  // The callback receives the App before its first frame, in time to choose the first scene.
  int rc = RunMain(int(argv.size()), argv.data(), [&](App& app) {
    sawFlag = app.HasArgument("-labCapture");
    EXPECT_EQ(app.PersistentDataPath(), dir);
    EXPECT_TRUE(app.PersistentDataPathChosen()) << "--data-dir is the storage root";
    app.SetFirstScene([](App& a) { a.Create<Painter>("Painter"); });
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(sawFlag);
  Image img = Png::Decode(Files::ReadAllBytes(shot));
  EXPECT_EQ(img.width, 8);
  EXPECT_EQ(img.At(0, 0), (Rgba8{4, 0, 0, 255}));  // bottom-left pixel of the fourth frame
  std::filesystem::remove_all(dir);
}

TEST(RunMain, WithoutADisplayItSaysSoAndFails) {
  // Copied into strings because the pointer from getenv need not stay valid once the variable is
  // unset.
  std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  std::string savedWayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  std::string a0 = "quillory";
  char* argv[] = {a0.data()};
  // The factory sets this flag, which shows that the display check comes before any attempt to
  // open a window.
  bool factoryCalled = false;
  testing::internal::CaptureStderr();
  int rc = RunMain(1, argv, {}, [&](const WindowOptions&) -> std::unique_ptr<Backend> {
    factoryCalled = true;
    return nullptr;
  });
  std::string err = testing::internal::GetCapturedStderr();
  if (!saved.empty()) ::setenv("DISPLAY", saved.c_str(), 1);
  if (!savedWayland.empty()) ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
  EXPECT_NE(rc, 0);
  EXPECT_FALSE(factoryCalled);
  EXPECT_NE(err.find("--headless"), std::string::npos);
  // One newline means the message is a single line.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

TEST(RunMain, WithoutHomeTheDataFolderIsPrivateToTheRun) {
  const char* names[] = {"HOME", "XDG_DATA_HOME"};
  std::string saved[2];
  for (int i = 0; i < 2; ++i) {
    saved[i] = std::getenv(names[i]) ? std::getenv(names[i]) : "";
    ::unsetenv(names[i]);
  }
  bool temporary = false;
  // Without either variable each call makes a new folder, so both are removed below.
  const std::filesystem::path first = DefaultPersistentDataPath(&temporary);
  const std::filesystem::path second = DefaultPersistentDataPath();
  for (int i = 0; i < 2; ++i)
    if (!saved[i].empty()) ::setenv(names[i], saved[i].c_str(), 1);
  EXPECT_TRUE(temporary);
  EXPECT_NE(first, second);
  EXPECT_NE(first.filename(), "Quillory");
  const auto perms = std::filesystem::status(first).permissions();
  // Masked to the permission bits, the mode must be 0700: full access for the owner and none for
  // group or others.
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  EXPECT_FALSE(std::filesystem::is_symlink(first));
  std::filesystem::remove_all(first);
  std::filesystem::remove_all(second);

  ::setenv("XDG_DATA_HOME", "/somewhere", 1);
  // HOME is back by now if it was set, so XDG_DATA_HOME has to take precedence over it.
  EXPECT_EQ(DefaultPersistentDataPath(&temporary), std::filesystem::path("/somewhere/Quillory"));
  EXPECT_FALSE(temporary);
  if (saved[1].empty()) ::unsetenv("XDG_DATA_HOME");
  else ::setenv("XDG_DATA_HOME", saved[1].c_str(), 1);
}
