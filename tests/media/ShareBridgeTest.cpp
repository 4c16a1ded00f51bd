/*
 * Checks how a share request picks its way out and what the player is told. The platform sheet is
 * tried first; when it is missing or throws, the text goes to the clipboard and the reason to the
 * log. Both ways out are replaceable static hooks, which the fixture fills with fakes and empties
 * again, so no test touches the real clipboard.
 */
#include "media/ShareBridge.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Kestrum2D {
namespace {

class ShareBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShareBridge::SetClipboard = [this](const std::string& t) {
      clipboard = t;
      return true;
    };
  }
  void TearDown() override {
    // The hooks outlive the fixture while the lambdas refer to it and to locals of the test body,
    // so they must be dropped here.
    ShareBridge::PlatformSheet = nullptr;
    ShareBridge::SetClipboard = nullptr;
  }
  std::string clipboard;
  Engine::LogCapture log;
};

TEST_F(ShareBridgeTest, WithoutAShareSheetTheTextGoesToTheClipboard) {
  EXPECT_EQ(ShareBridge::Share("Made here", "/nowhere/world-03.png", "image/png"), "Copied to the clipboard");
  EXPECT_EQ(clipboard, "Made here");
  ASSERT_EQ(log.Count(Engine::LogLevel::Warning), 1);
  EXPECT_EQ(log.Lines().back().text, "Share fell back to the clipboard: No share sheet on this platform");
}

TEST_F(ShareBridgeTest, TheSheetAnswersOrFallsBack) {
  std::string asked;
  ShareBridge::PlatformSheet = [&](const std::string& text, const std::string& file, const std::string& mime) {
    asked = text + "|" + file + "|" + mime;
    if (file == "bad") throw std::runtime_error("no target");
    return std::string();
  };
  // An empty answer from the sheet is returned as it is and leaves the clipboard alone.
  EXPECT_EQ(ShareBridge::Share("Hi", "a.png", "image/png"), "");
  EXPECT_EQ(asked, "Hi|a.png|image/png");
  EXPECT_EQ(clipboard, "");
  EXPECT_EQ(ShareBridge::Share("Hi", "bad", "image/png"), "Copied to the clipboard");
  EXPECT_EQ(clipboard, "Hi");
  EXPECT_EQ(log.Lines().back().text, "Share fell back to the clipboard: no target");
}

TEST_F(ShareBridgeTest, AClipboardThatFailsIsNotReportedAsCopied) {
  // Throwing, refusing or missing: the player hears that nothing was copied.
  const ShareBridge::Clipboard failing[] = {[](const std::string&) -> bool { throw std::runtime_error("busy"); },
                                            [](const std::string&) { return false; }, nullptr};
  for (const ShareBridge::Clipboard& clip : failing) {
    ShareBridge::SetClipboard = clip;
    EXPECT_EQ(ShareBridge::Share("Hi", "", ""), ShareBridge::NotCopied);
    // Only the start of the line is compared, because what follows may differ between the three
    // failures.
    EXPECT_EQ(log.Lines().back().text.rfind("Clipboard unavailable", 0), 0u) << log.Lines().back().text;
  }
}

TEST_F(ShareBridgeTest, OnDesktopThePictureIsNamedOnTheClipboard) {
  const std::filesystem::path picture =
      std::filesystem::temp_directory_path() / ("quillory-share-" + std::to_string(::getpid()) + ".gif");
  std::ofstream(picture) << "GIF89a";
  EXPECT_EQ(ShareBridge::Share("Made here", picture.string(), "image/gif"), "Copied to the clipboard");
  EXPECT_EQ(clipboard, "Made here\n" + std::filesystem::absolute(picture).string());
  // Without text the path stands alone, with no line break before it.
  EXPECT_EQ(ShareBridge::ClipboardText("", picture.string()), std::filesystem::absolute(picture).string());
  std::filesystem::remove(picture);
  // A picture that is not there is not named.
  EXPECT_EQ(ShareBridge::ClipboardText("Made here", picture.string()), "Made here");
}

}  // namespace
}  // namespace Kestrum2D
