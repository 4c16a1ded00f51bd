#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/ServicesStartup.h"
#include "engine/ui/UiSystem.h"
#include "services/ConsentDialog.h"
#include "services/GameServices.h"

namespace Kestrum2D {

using Morrowick::GameServices::ConsentDialog;
using Morrowick::GameServices::GameServices;

class LumbraServicesTest : public AppTest {
 protected:
  void TearDown() override {
    AppTest::TearDown();
    GameServices::ResetForTests();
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
  const float brand = lumbra->brandStart;
  Frames(45);  // 0.75 s: the dialog is up and the title splash could be skipped
  ASSERT_NE(ConsentDialog::Open(), nullptr);
  EXPECT_TRUE(lumbra->KitOverlayOpen());

  ClickAt({20, 20});  // on the scrim
  ClickAt(Centre("Reject all"));
  EXPECT_EQ(ConsentDialog::Open(), nullptr);
  EXPECT_FALSE(lumbra->KitOverlayOpen());
  EXPECT_EQ(lumbra->brandStart, brand);  // neither tap skipped the title splash
  EXPECT_TRUE(lumbra->SplashRunning());
  EXPECT_EQ(lumbra->paintActions, 0);
  EXPECT_TRUE(GameServices::Consent().IsResolved());

  ClickAt({20, 20});  // with the dialog gone the tap reaches the game again
  EXPECT_LT(lumbra->brandStart, brand);
}

}  // namespace Kestrum2D
