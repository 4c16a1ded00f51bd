/*
 * Watches the app's state and reports what changed. AnalyticsTick compares the current screen,
 * picks, tutorial step and settings with the values remembered from earlier ticks, and stores the
 * new value before reporting it, so a change goes out once even if the report fails. Reports run
 * through Track, which keeps exceptions away from the game. AnalyticsPause sends a session summary
 * and starts a new session on resume; a negative anSessionStart means that no tick has run yet.
 */
#include "app/services/AnalyticsGlue.h"

#include <cmath>
#include <exception>

#include "app/guides/Guides.h"
#include "app/home/HomeMenu.h"
#include "app/session/WorldSession.h"
#include "app/sound/SoundAndFeel.h"
#include "app/studio/StudioState.h"
#include "app/view/StageView.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "progress/PlayerProfile.h"
#include "services/GameServices.h"
#include "ui/ItemTokens.h"

namespace Kestrum2D {

using Morrowick::GameServices::AnalyticsService;
using Morrowick::GameServices::GameServices;

const char* const AnalyticsGlue::AnalyticsPages[10] = {"home",    "home_1",        "settings", "rooms",     "playground_home",
                                                       "discovery_book", "home_6", "creations", "star_shop", "lab_pass"};

bool AnalyticsGlue::StoreGame() const { return clock_.App().IsPhone() || mobilePreview; }

bool AnalyticsGlue::TutorialActive() const { return parts_.guides.tutorialStep >= 0; }

// Campaign runs and playground runs join here with the game modes.
bool AnalyticsGlue::CampaignActive() const { return false; }
bool AnalyticsGlue::PlaygroundActive() const { return false; }
int AnalyticsGlue::AnalyticsVehicle() const { return -1; }
std::string AnalyticsGlue::AnalyticsVehicleName(int vehicle) { return ItemTokens::Name(ItemTokens::LifeOffset + vehicle); }

void AnalyticsGlue::InitServices() {
  try {
    // Read first, because StoreGame uses it for the consent request below.
    mobilePreview = clock_.App().HasArgument("-mobilePreview");
    // The listener captures this, so it tests its weak hook before touching any member. Replacing
    // or destroying servicesHook silences listeners that were added earlier, which also keeps a
    // second call from leaving two of them active.
    servicesHook = std::make_shared<const int>(0);
    std::weak_ptr<const int> hook = servicesHook;
    GameServices::Ads().Showing.Add([this, hook](bool showing) {
      if (hook.expired() || !showing) return;
      // A full-screen advert holds the world and ends any drag or stroke; it stays paused after.
      parts_.session.paused = true;
      parts_.stage.viewDragging = false;
      parts_.stage.rightPanning = false;
      parts_.studio.stroke = false;
      parts_.studio.previous = false;
    });
    servicesReady = true;
    // A children's game shows no interstitials, whatever the pacing says; rewarded videos stay.
    try {
      // The inner try keeps a failure here from reaching the outer handler, so the services stay
      // marked ready and the consent request still runs.
      GameServices::Ads().SetAdsRemoved(true);
    } catch (...) {
    }
    if (StoreGame() && parts_.profile.daily.ageAsked) GameServices::Consent().RequestIfNeeded();
  } catch (const std::exception& e) {
    servicesReady = false;
    Engine::Log::Warning(std::string("Game services unavailable: ") + e.what());
  }
}

void AnalyticsGlue::Track(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    std::string what = e.what();
    for (const auto& seen : trackErrorsLogged)
      if (seen == what) return;
    // The cap bounds both the memory and the linear search above when messages keep varying.
    if (trackErrorsLogged.size() < 32) trackErrorsLogged.push_back(what);
    Engine::Log::Warning("Analytics call failed: " + what);
  } catch (...) {
    // Not an exception type we can describe; the game goes on.
  }
}

std::string AnalyticsGlue::AnalyticsScreenName(int screen) {
  switch (screen) {
    case 30: return "tutorial";
    case 31: return "campaign_level";
    case 32: return "playground";
    case 33: return "sandbox";
    default: break;
  }
  // Pages past the table get a numbered name, so 12 becomes "home_12"; the codes 30 to 33 were
  // already taken by the switch.
  if (screen >= 0 && screen < 10) return AnalyticsPages[screen];
  return "home_" + std::to_string(screen);
}

std::string AnalyticsGlue::CampaignStarsBand(int stars) {
  if (stars < 10) return "0_9";
  if (stars < 50) return "10_49";
  if (stars < 150) return "50_149";
  return "150_plus";
}

// The order is a priority: an open menu wins over a tutorial running behind it, and the sandbox is
// what remains when nothing else applies.
int AnalyticsGlue::AnalyticsScreen() const {
  if (parts_.home.menu) return parts_.home.homePage;
  if (TutorialActive()) return 30;
  if (CampaignActive()) return 31;
  if (PlaygroundActive()) return 32;
  return 33;
}

// Sound is bit 0, music bit 1 and reminders bit 2, so sound and reminders without music give 5.
// TrackSettings names the bits by position, so its names array must keep this order.
int AnalyticsGlue::AnalyticsSettingsBits() const {
  const bool music = parts_.feel.audio && parts_.feel.audio->musicEnabled;
  return (host_.SoundEnabled() ? 1 : 0) | (music ? 2 : 0) | (parts_.profile.daily.reminders ? 4 : 0);
}

void AnalyticsGlue::SyncAnalyticsUser() {
  Track([this] {
    auto& analytics = GameServices::Analytics();
    analytics.SetUserProperty("edition", std::string(StoreGame() ? "mobile" : "desktop"));
    // The campaign's star total joins here with the campaign progress record.
    analytics.SetUserProperty("campaign_stars", CampaignStarsBand(0));
    analytics.SetUserProperty("daily_streak", std::to_string(parts_.profile.daily.streak));
  });
}

void AnalyticsGlue::AnalyticsTick() {
  const bool first = anSessionStart < 0;
  if (first) {
    anSessionStart = clock_.RealNow();
    SyncAnalyticsUser();
  }
  auto& analytics = GameServices::Analytics();
  const int screen = AnalyticsScreen();
  if (screen != anScreen) {
    anScreen = screen;
    Track([&] { analytics.Screen(AnalyticsScreenName(screen)); });
  }
  TrackPicks(analytics, first);
  TrackTutorial(analytics);
  TrackSettings(analytics);
}

void AnalyticsGlue::TrackPicks(AnalyticsService& analytics, bool first) {
  const int token = host_.SelectedToken();
  if (token != anToken) {
    const int before = anToken;
    anToken = token;
    // The token is stored even when it is not counted. A tool chosen in the menu or by the
    // tutorial is therefore not reported later, when the player returns to the world.
    if (!first && before != -2 && !parts_.home.menu && !TutorialActive()) {
      ++anPicks;
      Track([&] {
        analytics.SelectContent(token >= ItemTokens::LifeOffset ? "animal" : "material", ItemTokens::Name(token));
      });
    }
  }

  const int vehicle = AnalyticsVehicle();
  if (vehicle != anVehicle) {
    const int before = anVehicle;
    anVehicle = vehicle;
    if (before != -2 && vehicle >= 0) {
      ++anPicks;
      Track([&] { analytics.SelectContent("vehicle", AnalyticsVehicleName(vehicle)); });
    }
  }
}

// Only crossings of zero are reported: -1 to 0 begins the tutorial, and 3 to -1 completes it with
// last_step 3. A move from one step to the next is just remembered.
void AnalyticsGlue::TrackTutorial(AnalyticsService& analytics) {
  const int step = parts_.guides.tutorialStep;
  if (step == anTutorial) return;
  const int before = anTutorial;
  anTutorial = step;
  if (before < 0 && step >= 0) Track([&] { analytics.TutorialBegin(); });
  else if (before >= 0 && step < 0) Track([&] { analytics.Event("tutorial_complete", {{"last_step", before}}); });
}

void AnalyticsGlue::TrackSettings(AnalyticsService& analytics) {
  const int bits = AnalyticsSettingsBits();
  if (bits == anSettings) return;
  const int before = anSettings;
  anSettings = bits;
  // A negative value means there is nothing to compare with yet, so the first reading sets the
  // baseline without an event.
  if (before < 0) return;
  static const char* const names[3] = {"sound", "music", "reminders"};
  // The XOR leaves a 1 where a setting differs: 5 to 4 gives 1, so only "sound" is reported, with
  // "on" as 0.
  for (int i = 0; i < 3; ++i)
    if (((before ^ bits) >> i) & 1)
      Track([&] { analytics.Event("setting_change", {{"setting", names[i]}, {"on", (bits >> i) & 1}}); });
}

void AnalyticsGlue::AnalyticsPause(bool pausing) {
  if (anSessionStart < 0) return;
  const float now = clock_.RealNow();
  // Only a resume resets the start time and the pick count; time spent paused is thus left out of
  // the next summary.
  if (!pausing) {
    anSessionStart = now;
    anPicks = 0;
    SyncAnalyticsUser();
    return;
  }
  // Halves go to the even neighbour.
  const auto seconds = static_cast<int32_t>(std::nearbyint(static_cast<double>(now) - anSessionStart));
  Track([&] { GameServices::Analytics().Event("session_summary", {{"seconds", seconds}, {"picks", anPicks}}); });
}

}  // namespace Kestrum2D
