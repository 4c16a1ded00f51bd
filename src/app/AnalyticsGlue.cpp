/*
 * Reports what the player does to the analytics service by polling. AnalyticsTick compares the
 * screen, the selected token, the vehicle, the tutorial step and the settings with the values kept
 * in analytics_, and sends an event when one has changed. The new value is stored before the event
 * goes out, so a failed call is not repeated on the next tick. Calls to the service go through
 * Track, which swallows exceptions. The first tick starts the session clock, and AnalyticsPause
 * sends the summary and starts the clock again on return.
 */
#include <cmath>
#include <exception>

#include "app/sound/GameAudio.h"
#include "app/Lumbra.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "services/GameServices.h"

namespace Kestrum2D {

using Morrowick::GameServices::GameServices;

// Indexed by the home page number, so the order must follow the page numbers.
const char* const Lumbra::AnalyticsPages[10] = {"home",    "home_1",        "settings", "rooms",     "playground_home",
                                                "discovery_book", "home_6", "creations", "star_shop", "lab_pass"};

bool Lumbra::StoreGame() const { return GetApp().IsPhone() || analytics_.mobilePreview; }

// Campaign runs and playground runs join here with the game modes.
bool Lumbra::CampaignActive() const { return false; }
bool Lumbra::PlaygroundActive() const { return false; }
int Lumbra::AnalyticsVehicle() const { return -1; }
std::string Lumbra::AnalyticsVehicleName(int vehicle) const { return TokenName(LifeTokenOffset + vehicle); }

void Lumbra::InitServices() {
  try {
    // Set before StoreGame() is asked below, since the preview flag makes a desktop count as a
    // store game.
    analytics_.mobilePreview = GetApp().HasArgument("-mobilePreview");
    analytics_.servicesHook = std::make_shared<const int>(0);
    // The callback holds only a weak reference. OnDestroy resets the shared one, and from then on
    // the callback returns before it touches this.
    std::weak_ptr<const int> hook = analytics_.servicesHook;
    GameServices::Ads().Showing.Add([this, hook](bool showing) {
      if (hook.expired() || !showing) return;
      // A full-screen advert holds the world and ends any drag or stroke; it stays paused after.
      session_.paused = true;
      stage_.viewDragging = false;
      stage_.rightPanning = false;
      studio_.stroke = false;
      studio_.previous = false;
    });
    analytics_.servicesReady = true;
    // Interstitials are left to the configured pacing (off unless the configuration turns it on);
    // they are not switched off here, so a paced "level_end" interstitial can still show.
    if (StoreGame() && profile_.daily.ageAsked) GameServices::Consent().RequestIfNeeded();
  } catch (const std::exception& e) {
    // Also undoes the true set above when the consent request is what threw.
    analytics_.servicesReady = false;
    Engine::Log::Warning(std::string("Game services unavailable: ") + e.what());
  }
}

void Lumbra::Track(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    std::string what = e.what();
    // Logs a repeated message once, since a call that fails every tick would otherwise fill the
    // log. At most 32 texts are remembered.
    for (const auto& seen : analytics_.trackErrorsLogged)
      if (seen == what) return;
    if (analytics_.trackErrorsLogged.size() < 32) analytics_.trackErrorsLogged.push_back(what);
    Engine::Log::Warning("Analytics call failed: " + what);
  } catch (...) {
    // Not an exception type we can describe; the game goes on.
  }
}

// The codes 30 to 33 are those AnalyticsScreen returns and must stay in step with it. Lower
// numbers are home pages: 2 gives "settings", and 12, past the table, gives "home_12".
std::string Lumbra::AnalyticsScreenName(int screen) {
  switch (screen) {
    case 30: return "tutorial";
    case 31: return "campaign_level";
    case 32: return "playground";
    case 33: return "sandbox";
    default: break;
  }
  if (screen >= 0 && screen < 10) return AnalyticsPages[screen];
  return "home_" + std::to_string(screen);
}

std::string Lumbra::CampaignStarsBand(int stars) {
  if (stars < 10) return "0_9";
  if (stars < 50) return "10_49";
  if (stars < 150) return "50_149";
  return "150_plus";
}

// The menu is tested first, so an open menu hides whatever runs behind it.
int Lumbra::AnalyticsScreen() const {
  if (home_.menu) return home_.homePage;
  if (TutorialActive()) return 30;
  if (CampaignActive()) return 31;
  if (PlaygroundActive()) return 32;
  return 33;
}

// Packs the switches into one number, sound 1, music 2 and reminders 4, so one comparison finds a
// change. The bit order must match the names in AnalyticsTick.
int Lumbra::AnalyticsSettingsBits() const {
  const bool music = feel_.audio && feel_.audio->musicEnabled;
  return (SoundEnabled() ? 1 : 0) | (music ? 2 : 0) | (profile_.daily.reminders ? 4 : 0);
}

void Lumbra::SyncAnalyticsUser() {
  Track([this] {
    auto& analytics = GameServices::Analytics();
    analytics.SetUserProperty("edition", std::string(StoreGame() ? "mobile" : "desktop"));
    // The campaign's star total joins here with the campaign progress record.
    analytics.SetUserProperty("campaign_stars", CampaignStarsBand(0));
    analytics.SetUserProperty("daily_streak", std::to_string(profile_.daily.streak));
  });
}

void Lumbra::AnalyticsTick() {
  const bool first = analytics_.anSessionStart < 0;
  if (first) {
    analytics_.anSessionStart = RealNow();
    SyncAnalyticsUser();
  }
  auto& analytics = GameServices::Analytics();

  const int screen = AnalyticsScreen();
  if (screen != analytics_.anScreen) {
    analytics_.anScreen = screen;
    Track([&] { analytics.Screen(AnalyticsScreenName(screen)); });
  }

  const int token = SelectedToken();
  if (token != analytics_.anToken) {
    const int before = analytics_.anToken;
    // Stored even when nothing is sent, so a choice made in the menu or the tutorial is not
    // reported later as a pick.
    analytics_.anToken = token;
    if (!first && before != -2 && !home_.menu && !TutorialActive()) {
      ++analytics_.anPicks;
      Track([&] { analytics.SelectContent(token >= LifeTokenOffset ? "animal" : "material", TokenName(token)); });
    }
  }

  const int vehicle = AnalyticsVehicle();
  if (vehicle != analytics_.anVehicle) {
    const int before = analytics_.anVehicle;
    analytics_.anVehicle = vehicle;
    // A previous value of -2 means nothing was seen yet, and a negative vehicle means none is in
    // use; neither counts as a pick.
    if (before != -2 && vehicle >= 0) {
      ++analytics_.anPicks;
      Track([&] { analytics.SelectContent("vehicle", AnalyticsVehicleName(vehicle)); });
    }
  }

  if (guides_.tutorialStep != analytics_.anTutorial) {
    const int before = analytics_.anTutorial;
    analytics_.anTutorial = guides_.tutorialStep;
    // Only crossing zero is reported: -1 to 0 begins the tutorial, and 4 to -1 completes it with
    // last_step 4. Moves between steps send nothing.
    if (before < 0 && guides_.tutorialStep >= 0) Track([&] { analytics.TutorialBegin(); });
    else if (before >= 0 && guides_.tutorialStep < 0)
      Track([&] { analytics.Event("tutorial_complete", {{"last_step", before}}); });
  }

  const int bits = AnalyticsSettingsBits();
  if (bits != analytics_.anSettings) {
    const int before = analytics_.anSettings;
    analytics_.anSettings = bits;
    // A negative previous value is the first reading, which only sets the baseline.
    if (before >= 0) {
      static const char* const names[3] = {"sound", "music", "reminders"};
      for (int i = 0; i < 3; ++i)
        if (((before ^ bits) >> i) & 1)
          Track([&] { analytics.Event("setting_change", {{"setting", names[i]}, {"on", (bits >> i) & 1}}); });
    }
  }
}

void Lumbra::AnalyticsPause(bool pausing) {
  // Before the first tick there is no session to sum up or restart.
  if (analytics_.anSessionStart < 0) return;
  const float now = RealNow();
  if (!pausing) {
    analytics_.anSessionStart = now;
    analytics_.anPicks = 0;
    SyncAnalyticsUser();
    return;
  }
  // Halves go to the even neighbour.
  const auto seconds = static_cast<int32_t>(std::nearbyint(static_cast<double>(now) - analytics_.anSessionStart));
  Track([&] {
    GameServices::Analytics().Event("session_summary", {{"seconds", seconds}, {"picks", analytics_.anPicks}});
  });
}

}  // namespace Kestrum2D
