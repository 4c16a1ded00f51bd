#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppClock.h"

namespace Morrowick::GameServices {
class AnalyticsService;
}

namespace Kestrum2D {

class Guides;
class HomeMenu;
class PlayerProfile;
class SoundAndFeel;
class StageView;
class StudioState;
class WorldSession;

// What the analytics glue needs from the operations still on the main component.
class AnalyticsHost {
 public:
  virtual bool SoundEnabled() const = 0;
  virtual int SelectedToken() const = 0;

 protected:
  ~AnalyticsHost() = default;
};

// The game services and the analytics glue: starts the services, and reports each change of
// screen, tool, vehicle, tutorial and settings once, and the session summary on pause.
class AnalyticsGlue {
 public:
  struct Parts {
    WorldSession& session;
    StageView& stage;
    StudioState& studio;
    const HomeMenu& home;
    const Guides& guides;
    const SoundAndFeel& feel;
    const PlayerProfile& profile;
  };

  AnalyticsGlue(const AppClock& clock, AnalyticsHost& host, Parts parts) : clock_(clock), host_(host), parts_(parts) {}

  bool StoreGame() const;
  bool CampaignActive() const;
  bool PlaygroundActive() const;
  void InitServices();
  // Runs an analytics call; its errors never reach the game (each distinct one is logged once).
  void Track(const std::function<void()>& call);
  void AnalyticsTick();
  void SyncAnalyticsUser();
  static std::string AnalyticsScreenName(int screen);
  static std::string CampaignStarsBand(int stars);
  int AnalyticsScreen() const;
  int AnalyticsSettingsBits() const;
  // The playground's garage vehicle (an index into the garage list), -1 without one, and its name.
  int AnalyticsVehicle() const;
  static std::string AnalyticsVehicleName(int vehicle);
  void AnalyticsPause(bool pausing);

  float anSessionStart = -1;
  int anScreen = -2;
  int anToken = -2;
  int anVehicle = -2;
  int anTutorial = -1;
  int anSettings = -1;
  int anPicks = 0;
  bool mobilePreview = false;
  bool servicesReady = false;
  std::vector<std::string> trackErrorsLogged;
  std::shared_ptr<const int> servicesHook;  // listeners given to the services hold it weakly

 private:
  static const char* const AnalyticsPages[10];

  bool TutorialActive() const;

  // Each change of the tool and the vehicle counts as a pick.
  void TrackPicks(Morrowick::GameServices::AnalyticsService& analytics, bool first);
  void TrackTutorial(Morrowick::GameServices::AnalyticsService& analytics);
  void TrackSettings(Morrowick::GameServices::AnalyticsService& analytics);

  const AppClock& clock_;
  AnalyticsHost& host_;
  Parts parts_;
};

}  // namespace Kestrum2D
