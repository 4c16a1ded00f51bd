/*
 * Tests the consent service without its dialog: the tests set Presenter and AgePresenter
 * themselves and hold the reply callbacks, so they decide when and how the player answers. A large
 * table checks how region, policy, audience and the stored record combine into the privacy state.
 * Other tests follow an answer from the prompt through storage, events and waiting callers to a
 * second service that loads it again. The last ones cover a missing age screen and presenters or
 * listeners that throw. Stored text has to be in place before Initialize, which reads it.
 */
#include "services/ConsentService.h"

#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "services/DeviceRegion.h"
#include "services/ServicesPrefs.h"
#include "ServicesTestApp.h"

using namespace ServicesTests;
using Engine::LogCapture;
using Engine::LogLevel;

namespace {
constexpr auto U = ConsentValue::Unknown;
constexpr auto G = ConsentValue::Granted;
constexpr auto D = ConsentValue::Denied;

// Builds the saved record as raw text, so that rows can hold values the service itself would not
// write. The child value is 1 for a child, 0 for a grown-up and -1 while the age is unanswered.
std::string Stored(int version, int analytics, int ads, int child = -1) {
  return "{\"version\":" + std::to_string(version) + ",\"analytics\":" + std::to_string(analytics) +
         ",\"personalisedAds\":" + std::to_string(ads) + ",\"userIsChild\":" + std::to_string(child) +
         ",\"decidedUtc\":\"2026-01-01T00:00:00.0000000Z\"}";
}
}  // namespace

TEST(ConsentServiceTest, RequiredAndStateByPolicyRegionAudienceAndStoredAnswer) {
  struct Case {
    const char* region;
    std::string config;
    std::string stored;  // empty: nothing stored
    bool required, resolved;
    ConsentValue analytics, ads;
    bool child;
  };
  // Each row runs from input to expected state. Regions and policies are trimmed and matched
  // without regard to case. With nothing required both purposes are granted; with consent required
  // they stay unknown until a valid answer of the current policy version exists. A child is
  // resolved without being asked, as denied, except for analytics where the config allows it. In
  // the row with Stored(0, 0, 0, 0) only the age is answered: the player is no child, so the
  // question is still open.
  const Case cases[] = {
      {" us ", "{}", "", false, true, G, G, false},
      {"DE", "{}", "", true, false, U, U, false},
      {"de", R"({"consent": {"policy": " NONE "}})", "", false, true, G, G, false},
      {"US", R"({"consent": {"policy": "everyone"}})", "", true, false, U, U, false},
      {"GB", "{}", Stored(1, 1, 2), true, true, G, D, false},
      {"GB", R"({"consent": {"policyVersion": 2}})", Stored(1, 1, 2), true, false, U, U, false},  // stale answer
      {"GB", "{}", Stored(1, 0, 1), true, false, U, U, false},  // analytics never chosen
      {"GB", "{}", Stored(1, 7, 1), true, false, U, U, false},   // out-of-range values are no answer
      {"GB", "{}", Stored(1, -3, 1), true, false, U, U, false},
      {"GB", "{}", Stored(1, 1, 9), true, false, U, U, false},
      {"US", "{}", Stored(1, 7, 7), false, true, G, G, false},   // nothing to ask: granted, not 7
      {"UK", R"({"audience": "kids"})", "", true, true, D, D, true},
      {"UK", R"({"audience": "kids", "analytics": {"allowWhenChildDirected": true}})", "", true, true, G, D, true},
      {"FR", R"({"audience": "mixed"})", "", true, true, D, D, true},  // age unanswered counts as a child
      {"FR", R"({"audience": "mixed"})", Stored(0, 0, 0, 0), true, false, U, U, false},
      {"FR", R"({"analytics": {"enabled": false}})", "", true, true, U, U, false},  // nothing to ask about
      {"FR", R"({"analytics": {"enabled": false}, "ads": {"enabled": true}})", "", true, false, U, U, false},
      {"FR", R"({"analytics": {"enabled": false}, "ads": {"enabled": true, "provider": "mobile-ads"}})", "", true,
       true, U, U, false},  // the ads SDK's own form asks about ads
  };
  for (const auto& c : cases) {
    TestApp t({"-vq-region", c.region});
    // Must come before Initialize; a record written afterwards would not be seen by this service.
    if (!c.stored.empty()) ServicesPrefs::Store().SetString(ConsentService::Key, c.stored);
    ConsentService consent;
    consent.Initialize(TestApp::Config(c.config));
    // Names the row in each failure message, since all rows share the same checks.
    const std::string what = std::string(c.region) + " " + c.config + " " + c.stored;
    EXPECT_EQ(consent.ConsentRequired(), c.required) << what;
    EXPECT_EQ(consent.IsResolved(), c.resolved) << what;
    EXPECT_EQ(consent.State().Analytics, c.analytics) << what;
    EXPECT_EQ(consent.State().PersonalisedAds, c.ads) << what;
    EXPECT_EQ(consent.State().ChildDirected, c.child) << what;
    EXPECT_EQ(consent.State().ConsentRequired, c.required) << what;
    // Holds for every row: personalised ads are never allowed for a child, whatever was stored.
    EXPECT_FALSE(consent.State().PersonalisedAdsAllowed() && c.child) << what;
  }
}

TEST(ConsentServiceTest, RegionRules) {
  // An unknown or blank region counts as one that needs consent, so a failed lookup leads to
  // asking and not to silent granting. UK is accepted beside the official code GB.
  for (const char* r : {"UK", "uk", " gb ", "", "  ", "DE", "ea", "NO"}) EXPECT_TRUE(DeviceRegion::RequiresConsent(r)) << r;
  // EU is not a country code, so it matches no entry and needs no consent here.
  for (const char* r : {"US", "BR", "JP", "EU"}) EXPECT_FALSE(DeviceRegion::RequiresConsent(r)) << r;
  // The country is the part after the underscore or dash, cut before any dot or at sign and put in
  // upper case: fr-ca@euro gives CA. A locale without such a part gives an empty country.
  const std::pair<const char*, const char*> locales[] = {
      {"en_GB.UTF-8", "GB"}, {"de_DE", "DE"}, {"fr-ca@euro", "CA"}, {"C", ""}, {"POSIX", ""}, {"C.UTF-8", ""}, {"en", ""}};
  for (auto [locale, country] : locales) EXPECT_EQ(DeviceRegion::LocaleCountry(locale), country) << locale;
  {
    TestApp t({"-vq-region", " fr "});
    DeviceRegion::SetDebugOverride(" jp ");
    EXPECT_EQ(DeviceRegion::Get(), "FR");  // the flag beats the stored override
  }
  TestApp t;
  DeviceRegion::SetDebugOverride(" jp ");
  // The override is stored already trimmed and in upper case.
  EXPECT_EQ(ServicesPrefs::Store().GetString(DeviceRegion::OverrideKey), "JP");
  EXPECT_EQ(DeviceRegion::Get(), "JP");
  // A blank override removes the key instead of storing an empty region.
  DeviceRegion::SetDebugOverride(" ");
  EXPECT_FALSE(ServicesPrefs::Store().HasKey(DeviceRegion::OverrideKey));
}

TEST(ConsentServiceTest, TheStoredAnswerRoundTripsInKeyOrderWithItsTime) {
  TestApp t({"-vq-region", "DE"});
  // A fixed clock makes the stored time predictable; it is released right after the answer, so
  // later tests see the real time again.
  Engine::DateTime::SetClockForTests(1791307800000LL);  // 2026-10-06 17:30:00 UTC
  ConsentService consent;
  consent.Initialize(TestApp::Config());
  std::vector<PrivacyState> changes;
  int resolved = 0;
  consent.Changed.Add([&](const PrivacyState& s) { changes.push_back(s); });
  consent.Resolved.Add([&] { ++resolved; });
  // Kept outside the presenter so that the prompt stays open until the test answers it, which
  // leaves room to make further requests in between.
  ConsentService::Answer answer;
  consent.Presenter = [&](const ConsentPrompt& p, ConsentService::Answer a) {
    EXPECT_FALSE(p.ShowChoices);
    EXPECT_FALSE(p.CurrentAnalytics);  // undecided shows as off
    answer = std::move(a);
  };
  // Counts both callers: neither may run before the answer, and each must run exactly once after
  // it.
  int done = 0;
  consent.RequestIfNeeded([&] { ++done; });
  consent.RequestIfNeeded([&] { ++done; });  // waits for the open prompt
  consent.ShowPrivacyOptions([&] { ADD_FAILURE() << "runs nothing while a prompt is open"; });
  ASSERT_TRUE(answer);
  EXPECT_EQ(done, 0);
  // Takes effect within the call; no frame runs before the checks that follow.
  answer(false, false);
  Engine::DateTime::SetClockForTests(std::nullopt);

  // Compared as text, so the names, the order of the keys and the seven decimals of the time are
  // all fixed. Renaming a field would lose the answers players have already given.
  EXPECT_EQ(ServicesPrefs::Store().GetString(ConsentService::Key),
            R"({"version":1,"analytics":2,"personalisedAds":2,"userIsChild":-1,"decidedUtc":"2026-10-06T17:30:00.0000000Z"})");
  EXPECT_EQ(done, 2);
  EXPECT_EQ(resolved, 1);
  // Both purposes changed with one answer, yet listeners hear of it once, with the finished state.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].ToString(), "required=True analytics=Denied personalisedAds=Denied child=False att=False");

  // A second service on the same preferences stands for the next start of the game.
  ConsentService again;
  again.Initialize(TestApp::Config());
  EXPECT_EQ(again.Stored().decidedUtc, "2026-10-06T17:30:00.0000000Z");
  EXPECT_TRUE(again.IsResolved());
  EXPECT_EQ(again.State().Analytics, D);
  again.Initialize(TestApp::Config(R"({"consent": {"policyVersion": 2}})"));
  EXPECT_FALSE(again.IsResolved());  // a new policy asks again

  // Unreadable text must not stop the start: it is logged and treated as no answer.
  ServicesPrefs::Store().SetString(ConsentService::Key, "{{");
  LogCapture log;
  ConsentService fresh;
  fresh.Initialize(TestApp::Config());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Could not read vq.gs.consent"));
  EXPECT_EQ(fresh.State().Analytics, U);
}

TEST(ConsentServiceTest, AgeReplySetsTheChildAnswer) {
  // Thirteen is the first age that is not a child's: 12 stores 1 and 13 stores 0. Zero or a
  // negative age is no answer and leaves -1 stored.
  const std::pair<int, int> replies[] = {{12, 1}, {13, 0}, {0, -1}, {-4, -1}};
  for (auto [age, stored] : replies) {
    TestApp t({"-vq-region", "DE"});
    ConsentService consent;
    consent.Initialize(TestApp::Config(R"({"audience": "family"})"));
    ASSERT_TRUE(consent.NeedsAgeAnswer());
    ConsentService::AgeReply reply;
    consent.AgePresenter = [&](ConsentService::AgeReply r) { reply = std::move(r); };
    bool done = false;
    consent.RequestAge([&] { done = true; });
    ASSERT_TRUE(reply);
    reply(age);
    EXPECT_TRUE(done);
    EXPECT_EQ(consent.Stored().userIsChild, stored) << age;
    // An unanswered age counts as a child too, so -1 and 1 both give true and only 0 gives false.
    EXPECT_EQ(consent.IsChild(), stored != 0) << age;
    EXPECT_EQ(consent.IsResolved(), stored != 0) << age;  // a grown-up in a consent region is asked next
  }
}

TEST(ConsentServiceTest, WithoutAnAgePresenterItGivesUpAfterTwentyTries) {
  TestApp t({"-vq-region", "DE"});
  ConsentService consent;
  consent.Initialize(TestApp::Config(R"({"audience": "mixed"})"));
  bool done = false;
  consent.RequestAge([&] { done = true; });
  // Counted at sixty frames a second: nothing after nine seconds, done by eleven. Twenty tries
  // half a second apart end in between, at about ten.
  t.Frames(60 * 9);
  EXPECT_FALSE(done);
  t.Frames(60 * 2);
  EXPECT_TRUE(done);
  // Giving up stores no age, so the player is treated as a child.
  EXPECT_TRUE(consent.IsChild());
}

TEST(ConsentServiceTest, FailuresOfPresentersAndListenersStayInsideTheServices) {
  TestApp t({"-vq-region", "DE"});
  ConsentService consent;
  consent.Initialize(TestApp::Config());
  // The exception must be caught inside the service: the game calls RequestIfNeeded and has no
  // handler for a broken screen.
  consent.Presenter = [](const ConsentPrompt&, ConsentService::Answer) { throw std::runtime_error("no screen"); };
  {
    LogCapture log;
    EXPECT_NO_THROW(consent.RequestIfNeeded());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Consent prompt failed: no screen"));
  }
  EXPECT_FALSE(consent.Prompting());  // a later request can ask again

  int resolved = 0;
  // Throws on the first event, so the checks below show that the failure is logged and that the
  // Resolved event still follows.
  consent.Changed.Add([](const PrivacyState&) { throw std::runtime_error("listener"); });
  consent.Resolved.Add([&] { ++resolved; });
  LogCapture log;
  EXPECT_NO_THROW(consent.Record(true, false));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "listener"));
  EXPECT_EQ(resolved, 1);
  EXPECT_TRUE(consent.IsResolved());
}
