#include <gtest/gtest.h>

#include "app/AppFixture.h"
#include "app/services/ServicesStartup.h"
#include "engine/ui/UiSystem.h"
#include "services/ConsentDialog.h"
#include "services/GameServices.h"
#include "services/StudioSplash.h"

namespace Kestrum2D {

using Morrowick::GameServices::ConsentDialog;
using Morrowick::GameServices::GameServices;

class LumbraServicesTest : public AppTest {
 protected:
  void TearDown() override {
    AppTest::TearDown();
    GameServices::ResetForTests();
    Morrowick::GameServices::StudioSplash::ResetStatics();
    Engine::UiSystem::Detach();
  }
  void ClickAt(Engine::Vec2 p) {
    backend->Click(app->FrameCount() + 1, p);
    Frames(2);
  }
  // The centre of a dialog control, in screen pixels (y up).
  Engine::Vec2 Centre(const char* name) {
    Engine::UiObject* o = ConsentDialog::Open()->Find("Card");
    for (auto& c : o->Children())
      if (auto* label = c->Find("Label"); label && label->Get<Engine::UiText>()->text == name) o = c.get();
    const float s = ConsentDialog::Open()->Get<Engine::UiCanvas>()->ScaleFor(options.width, options.height);
    const Engine::Vec2 c = o->WorldRect().Center() * s;
    return {c.x, static_cast<float>(options.height) - c.y};
  }
};

TEST_F(LumbraServicesTest, TapsOnTheConsentDialogStayWithTheDialog) {
  beforeStartup = [](Engine::App& a) { ServicesStartup::Install(a); };
  Start({"-vq-region", "DE"});
  GameServices::Initialize(Morrowick::GameServices::GameServicesConfig{});
  lumbra->StartBlankSandbox();
  const float brand = lumbra->Home().brandStart;
  Frames(45);  // 0.75 s: the dialog is up and the title splash could be skipped
  ASSERT_NE(ConsentDialog::Open(), nullptr);
  EXPECT_TRUE(lumbra->KitOverlayOpen());

  ClickAt({20, 20});  // on the scrim
  ClickAt(Centre("Reject all"));
  EXPECT_EQ(ConsentDialog::Open(), nullptr);
  EXPECT_FALSE(lumbra->KitOverlayOpen());
  EXPECT_EQ(lumbra->Home().brandStart, brand);  // neither tap skipped the title splash
  EXPECT_TRUE(lumbra->SplashRunning());
  EXPECT_EQ(lumbra->Session().paintActions, 0);
  EXPECT_TRUE(GameServices::Consent().IsResolved());

  ClickAt({20, 20});  // with the dialog gone the tap reaches the game again
  EXPECT_LT(lumbra->Home().brandStart, brand);
}

TEST_F(LumbraServicesTest, TitleSplashStartsWhenTheStudioSplashEndsAndItsSkipTapStaysThere) {
  using Morrowick::GameServices::StudioSplash;
  beforeStartup = [](Engine::App& a) { ServicesStartup::Install(a); };
  Start();
  lumbra->BeginSplash();  // as at start; the fixture starts without it
  StudioSplash::Begin({});
  Frames(30);
  const float held = lumbra->Home().brandStart;
  Frames(30);
  EXPECT_GT(lumbra->Home().brandStart, held);  // the title splash waits at its start
  ClickAt({static_cast<float>(options.width) / 2, static_cast<float>(options.height) / 2});
  ASSERT_TRUE(StudioSplash::Runner()->Fading());
  Frames(20);
  ASSERT_FALSE(StudioSplash::IsPlaying());
  const float started = lumbra->Home().brandStart;
  Frames(2);
  EXPECT_EQ(lumbra->Home().brandStart, started);  // now its clock runs, whole and unskipped
  EXPECT_TRUE(lumbra->SplashRunning());
}

}  // namespace Kestrum2D
