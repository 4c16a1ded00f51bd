#include <cmath>
#include <exception>

#include "app/GameAudio.h"
#include "app/Lumbra.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "services/GameServices.h"

namespace Kestrum2D {

using Morrowick::GameServices::GameServices;

const char* const Lumbra::AnalyticsPages[10] = {"home",    "home_1",        "settings", "rooms",     "playground_home",
                                                "discovery_book", "home_6", "creations", "star_shop", "lab_pass"};

bool Lumbra::StoreGame() const { return GetApp().IsPhone() || mobilePreview; }

// Campaign runs and playground runs join here with the game modes.
bool Lumbra::CampaignActive() const { return false; }
bool Lumbra::PlaygroundActive() const { return false; }
int Lumbra::AnalyticsVehicle() const { return -1; }
std::string Lumbra::AnalyticsVehicleName(int vehicle) const { return TokenName(LifeTokenOffset + vehicle); }

void Lumbra::InitServices() {
  try {
    mobilePreview = GetApp().HasArgument("-mobilePreview");
    servicesHook = std::make_shared<const int>(0);
    std::weak_ptr<const int> hook = servicesHook;
    GameServices::Ads().Showing.Add([this, hook](bool showing) {
      if (hook.expired() || !showing) return;
      // A full-screen advert holds the world and ends any drag or stroke; it stays paused after.
      paused = true;
      viewDragging = false;
      rightPanning = false;
      stroke = false;
      previous = false;
    });
    servicesReady = true;
    // Interstitials are left to the configured pacing (off unless the configuration turns it on);
    // they are not switched off here, so a paced "level_end" interstitial can still show.
    if (StoreGame() && profile.daily.ageAsked) GameServices::Consent().RequestIfNeeded();
  } catch (const std::exception& e) {
    servicesReady = false;
    Engine::Log::Warning(std::string("Game services unavailable: ") + e.what());
  }
}

void Lumbra::Track(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    std::string what = e.what();
    for (const auto& seen : trackErrorsLogged)
      if (seen == what) return;
    if (trackErrorsLogged.size() < 32) trackErrorsLogged.push_back(what);
    Engine::Log::Warning("Analytics call failed: " + what);
  } catch (...) {
    // Not an exception type we can describe; the game goes on.
  }
}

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

int Lumbra::AnalyticsScreen() const {
  if (menu) return homePage;
  if (TutorialActive()) return 30;
  if (CampaignActive()) return 31;
  if (PlaygroundActive()) return 32;
  return 33;
}

int Lumbra::AnalyticsSettingsBits() const {
  const bool music = audio && audio->musicEnabled;
  return (SoundEnabled() ? 1 : 0) | (music ? 2 : 0) | (profile.daily.reminders ? 4 : 0);
}

void Lumbra::SyncAnalyticsUser() {
  Track([this] {
    auto& analytics = GameServices::Analytics();
    analytics.SetUserProperty("edition", std::string(StoreGame() ? "mobile" : "desktop"));
    // The campaign's star total joins here with the campaign progress record.
    analytics.SetUserProperty("campaign_stars", CampaignStarsBand(0));
    analytics.SetUserProperty("daily_streak", std::to_string(profile.daily.streak));
  });
}

void Lumbra::AnalyticsTick() {
  const bool first = anSessionStart < 0;
  if (first) {
    anSessionStart = RealNow();
    SyncAnalyticsUser();
  }
  auto& analytics = GameServices::Analytics();

  const int screen = AnalyticsScreen();
  if (screen != anScreen) {
    anScreen = screen;
    Track([&] { analytics.Screen(AnalyticsScreenName(screen)); });
  }

  const int token = SelectedToken();
  if (token != anToken) {
    const int before = anToken;
    anToken = token;
    if (!first && before != -2 && !menu && !TutorialActive()) {
      ++anPicks;
      Track([&] { analytics.SelectContent(token >= LifeTokenOffset ? "animal" : "material", TokenName(token)); });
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

  if (tutorialStep != anTutorial) {
    const int before = anTutorial;
    anTutorial = tutorialStep;
    if (before < 0 && tutorialStep >= 0) Track([&] { analytics.TutorialBegin(); });
    else if (before >= 0 && tutorialStep < 0)
      Track([&] { analytics.Event("tutorial_complete", {{"last_step", before}}); });
  }

  const int bits = AnalyticsSettingsBits();
  if (bits != anSettings) {
    const int before = anSettings;
    anSettings = bits;
    if (before >= 0) {
      static const char* const names[3] = {"sound", "music", "reminders"};
      for (int i = 0; i < 3; ++i)
        if (((before ^ bits) >> i) & 1)
          Track([&] { analytics.Event("setting_change", {{"setting", names[i]}, {"on", (bits >> i) & 1}}); });
    }
  }
}

void Lumbra::AnalyticsPause(bool pausing) {
  if (anSessionStart < 0) return;
  const float now = RealNow();
  if (!pausing) {
    anSessionStart = now;
    anPicks = 0;
    SyncAnalyticsUser();
    return;
  }
  // Halves go to the even neighbour.
  const auto seconds = static_cast<int32_t>(std::nearbyint(static_cast<double>(now) - anSessionStart));
  Track([&] {
    GameServices::Analytics().Event("session_summary", {{"seconds", seconds}, {"picks", anPicks}});
  });
}

}  // namespace Kestrum2D
