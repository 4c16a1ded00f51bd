/*
 * Drives the consent dialog as a player would, by tapping its visible texts, and checks what the
 * consent service then stores. Most tests start the whole host in a region that asks for consent,
 * let enough frames pass for the dialog to open, tap a button and read the saved record back. Two
 * tests replace or outlive the prompt's owner, to show that an answer reaches only the callback it
 * belongs to. The rest measure the card's place and colours on rendered frames and check which
 * privacy addresses get opened. Each TestApp must exist before the services are initialised, since
 * it carries the region flag.
 */
#include "services/ConsentDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/storage/Json.h"
#include "engine/storage/Png.h"
#include "services/ServicesPrefs.h"
#include "services/ServicesUi.h"
#include "ServicesTestApp.h"

using namespace ServicesTests;

namespace {

// The host started in a consent region; the dialog shows 0.25 s later.
void StartInConsentRegion(TestApp& t, const std::string& config = "{}") {
  // Twenty frames come to about a third of a second at sixty frames a second, just past the delay;
  // with far fewer the dialog would not be open yet and the first tap would fail.
  GameServices::Initialize(TestApp::Config(config));
  t.Frames(20);
}

// Reads the saved preferences instead of asking the service, so the tests check what the next
// start would load.
ConsentRecord StoredRecord() { return ServicesPrefs::Load<ConsentRecord>(ConsentService::Key); }

void SaveShot(TestApp& t, const std::string& name) { t.SaveShot(name); }

}  // namespace

TEST(ConsentDialogTest, SummaryShowsAfterStartAndRejectAllStoresTheAnswer) {
  TestApp t({"-vq-region", "DE"});
  StartInConsentRegion(t, R"({"displayName": "Quillory", "ads": {"enabled": true}})");
  ASSERT_NE(ConsentDialog::Open(), nullptr);
  EXPECT_EQ(ConsentDialog::Open()->Get<Engine::UiCanvas>()->sortingOrder, 32000);
  EXPECT_NE(t.FindText("Your privacy choices"), nullptr);
  // The text is matched whole, so a change of wording breaks this test. It is the variant for
  // analytics plus ads, with displayName filled in.
  EXPECT_NE(t.FindText("Quillory and its partners would like to use your device data to measure how the game is "
                       "played and to show ads that are more relevant to you. The game works the same either way, "
                       "and you can change this at any time in Settings."),
            nullptr);
  EXPECT_EQ(t.FindText("Privacy policy"), nullptr);  // no address configured
  EXPECT_TRUE(t.Ui().AnyCanvasOpen());
  // Showing the dialog is not an answer; the service stays unresolved until a button is tapped.
  EXPECT_FALSE(GameServices::Consent().IsResolved());

  ASSERT_TRUE(t.Tap("Reject all"));
  EXPECT_EQ(ConsentDialog::Open(), nullptr);
  EXPECT_FALSE(t.Ui().AnyCanvasOpen());
  const ConsentRecord r = StoredRecord();
  EXPECT_EQ(r.version, 1);
  // In the record 1 means granted, 2 denied and 0 not chosen, so a refusal is stored as an answer
  // of its own.
  EXPECT_EQ(r.analytics, 2);
  EXPECT_EQ(r.personalisedAds, 2);
  EXPECT_TRUE(GameServices::Consent().IsResolved());
}

TEST(ConsentDialogTest, AcceptAllGrantsOnlyWhatIsAsked) {
  TestApp t({"-vq-region", "FR"});
  StartInConsentRegion(t);  // ads off: only analytics is asked
  ASSERT_TRUE(t.Tap("Accept all"));
  EXPECT_EQ(StoredRecord().analytics, 1);
  // A purpose that was not asked about is stored as denied even when the player accepts
  // everything.
  EXPECT_EQ(StoredRecord().personalisedAds, 2);
  EXPECT_EQ(GameServices::Consent().State().Analytics, ConsentValue::Granted);

  // Starts as true, true so that the final check passes only if the callback really ran and passed
  // false for both.
  std::pair<bool, bool> answer{true, true};
  ConsentPrompt neither;
  neither.GameName = "Quillory";
  // Shown directly and not through the service, so the answer goes to this lambda and the stored
  // record is left alone.
  ConsentDialog::Show(neither, [&](bool a, bool b) { answer = {a, b}; });
  t.Frames(1);
  EXPECT_NE(t.FindText("Quillory and its partners would like to use your device data to measure how the game is "
                       "played so we can improve it. The game works the same either way, and you can change this at "
                       "any time in Settings."),
            nullptr);
  ASSERT_TRUE(t.Tap("Accept all"));
  EXPECT_EQ(answer, std::make_pair(false, false));
}

TEST(ConsentDialogTest, ChoicesStartOffWhenUndecidedAndSaveWhatWasTapped) {
  TestApp t({"-vq-region", "DE"});
  // The blanks around the address are deliberate: the opened address below must come out trimmed.
  StartInConsentRegion(t, R"({"audience": "general", "ads": {"enabled": true}, "privacyPolicyUrl": " https://example.org/privacy "})");
  ASSERT_TRUE(t.Tap("Privacy policy"));
  EXPECT_EQ(t.backend.OpenedUrls(), std::vector<std::string>{"https://example.org/privacy"});
  ASSERT_NE(ConsentDialog::Open(), nullptr);  // the dialog stays, unanswered

  ASSERT_TRUE(t.Tap("Choose"));
  ASSERT_NE(t.FindText("Privacy settings"), nullptr);
  EXPECT_EQ(t.FindText("Your privacy choices"), nullptr);
  // Finds the title's text and climbs its parents to the nearest object holding a toggle. It gives
  // null when the title is not on screen or no parent has one. It searches afresh on each call,
  // because the dialog is closed and opened again later in the test and an old pointer would not
  // survive that.
  auto toggle = [&](const char* title) {
    Engine::UiObject* o = t.FindText(title);
    while (o && !o->Get<Engine::UiToggle>()) o = o->Parent();
    return o ? o->Get<Engine::UiToggle>() : nullptr;
  };
  ASSERT_NE(toggle("Game analytics"), nullptr);
  ASSERT_NE(toggle("Personalised ads"), nullptr);
  EXPECT_FALSE(toggle("Game analytics")->IsOn());
  EXPECT_FALSE(toggle("Personalised ads")->IsOn());
  // The tap lands on the title, not on the switch, so the whole row must react.
  ASSERT_TRUE(t.Tap("Personalised ads"));
  EXPECT_TRUE(toggle("Personalised ads")->IsOn());
  ASSERT_TRUE(t.Tap("Save choices"));
  EXPECT_EQ(StoredRecord().analytics, 2);
  EXPECT_EQ(StoredRecord().personalisedAds, 1);
  EXPECT_EQ(GameServices::Consent().State().PersonalisedAds, ConsentValue::Granted);
  EXPECT_FALSE(t.Ui().AnyCanvasOpen());

  // The settings page opens the choices again, showing what was saved.
  GameServices::Consent().ShowPrivacyOptions();
  t.Frames(1);
  // The saved 2 shows as off and the saved 1 as on; an undecided value would also show as off, so
  // the ads toggle is the one that proves loading.
  EXPECT_FALSE(toggle("Game analytics")->IsOn());
  EXPECT_TRUE(toggle("Personalised ads")->IsOn());
  ASSERT_TRUE(t.Tap("Save choices"));
  EXPECT_EQ(StoredRecord().personalisedAds, 1);
}

TEST(ConsentDialogTest, SavingUntouchedChoicesGrantsNothing) {
  TestApp t({"-vq-region", "DE"});
  StartInConsentRegion(t, R"({"ads": {"enabled": true}})");
  ASSERT_TRUE(t.Tap("Choose"));
  ASSERT_TRUE(t.Tap("Save choices"));
  // Toggles left alone are saved as 2, a refusal, and not as 0, which would make the service ask
  // again.
  EXPECT_EQ(StoredRecord().analytics, 2);
  EXPECT_EQ(StoredRecord().personalisedAds, 2);
  EXPECT_FALSE(GameServices::Consent().State().AnalyticsAllowed());
}

TEST(ConsentDialogTest, ANewDialogGivesTheOldOneUp) {
  TestApp t({"-vq-region", "DE"});
  StartInConsentRegion(t);
  ASSERT_TRUE(GameServices::Consent().Prompting());
  bool answered = false;
  // Takes the place of the service's open dialog. The service's own callback gets no answer, yet
  // it must stop waiting, or it would count as prompting for good and refuse later requests.
  ConsentDialog::Show(ConsentPrompt{}, [&](bool, bool) { answered = true; });
  t.Frames(1);
  EXPECT_FALSE(GameServices::Consent().Prompting());  // the replaced prompt let go
  // This answer belongs to the replacing dialog only, so the service is still unresolved and has a
  // reason to ask again below.
  ASSERT_TRUE(t.Tap("Reject all"));
  EXPECT_TRUE(answered);
  // The consent service can ask again and be answered.
  GameServices::Consent().RequestIfNeeded();
  t.Frames(1);
  ASSERT_TRUE(t.Tap("Accept all"));
  EXPECT_TRUE(GameServices::Consent().IsResolved());
}

TEST(ConsentDialogTest, ScreensAtPhoneAndDesktopSizes) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}}) {
    TestApp t({"-vq-region", "DE"}, true, w, h);
    StartInConsentRegion(t, R"({"displayName": "Quillory", "ads": {"enabled": true}, "privacyPolicyUrl": "https://example.org/privacy"})");
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    Engine::UiObject* card = ConsentDialog::Open()->Find("Card");
    ASSERT_NE(card, nullptr);
    // WorldRect is in canvas units and the frame in pixels; multiplying by this scale converts the
    // first to the second.
    const float s = ConsentDialog::Open()->Get<Engine::UiCanvas>()->ScaleFor(w, h);
    // The card keeps 940 units, centred, and fits the screen's height.
    EXPECT_NEAR(card->WorldRect().width * s, 940 * s, 0.5f);
    EXPECT_NEAR(card->WorldRect().Center().x * s, w / 2.0f, 1);
    EXPECT_GT(card->WorldRect().y, 0);
    EXPECT_LT(card->WorldRect().yMax() * s, h);
    // The scrim darkens the frame around the card; the card is light.
    const Engine::Image& frame = t.backend.LastFrame();
    const Engine::Rgba8 corner = frame.At(2, 2);
    // The three channels together stay under 240, an average below 80 of 255.
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 80);
    // Samples a point 20 units inside the card's corner. Canvas y grows upwards while image rows
    // count from the top, so the row is flipped: at height 720, a scaled y of 50 reads row 669.
    const Engine::Rgba8 inCard = frame.At(static_cast<int>((card->WorldRect().x + 20) * s),
                                          h - 1 - static_cast<int>((card->WorldRect().y + 20) * s));
    EXPECT_GT(inCard.r, 240);
    SaveShot(t, "consent-summary-" + size);
    ASSERT_TRUE(t.Tap("Choose"));
    // Looked up again because Choose swaps the page, and the earlier pointer may not belong to the
    // card now shown.
    card = ConsentDialog::Open()->Find("Card");
    EXPECT_LT(card->WorldRect().yMax() * s, h);
    SaveShot(t, "consent-choices-" + size);
    ASSERT_TRUE(t.Tap("Game analytics"));
    SaveShot(t, "consent-choices-on-" + size);
  }
}

TEST(ConsentDialogTest, AnAnswerAfterItsServiceIsGoneDoesNothing) {
  TestApp t({"-vq-region", "DE"});
  {
    // The service is destroyed at the end of this block while its dialog is still due or open, so
    // the later tap runs a callback whose owner no longer exists.
    ConsentService local;
    local.Initialize(TestApp::Config());
    local.RequestIfNeeded();
  }
  t.Frames(1);
  ASSERT_TRUE(t.Tap("Reject all"));
  EXPECT_EQ(ConsentDialog::Open(), nullptr);
  EXPECT_FALSE(ServicesPrefs::Store().HasKey(ConsentService::Key));
}

TEST(ConsentDialogTest, OnlyHttpsPrivacyPagesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  // The scheme is matched without regard to case, and only https with a host passes. Blanks or
  // control characters inside the address, a leading option and an empty address all leave the
  // browser closed.
  const Case cases[] = {
      {"HTTPS://example.org/p", true},  {"http://example.org/p", false},    {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},   {"https:///no-host", false},        {"https://a.org/x y", false},
      {"-o https://a.org", false},      {"https://a.org/\x01", false},      {"", false},
  };
  for (const Case& c : cases) {
    // A new app for each case starts with an empty list of opened addresses, so the count below
    // belongs to this case alone.
    TestApp t;
    // Built as a JSON value and then dumped, so that the control character in one case is escaped
    // and reaches the service intact instead of breaking the config text.
    Engine::JsonValue config = Engine::JsonValue::object();
    config["privacyPolicyUrl"] = c.url;
    GameServices::Initialize(TestApp::Config(config.dump()));
    t.Frames(2);
    GameServices::Consent().OpenPrivacyPolicy();
    EXPECT_EQ(t.backend.OpenedUrls().size(), c.opened ? 1u : 0u) << c.url;
  }
}
