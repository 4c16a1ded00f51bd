#pragma once

#include <string>

#include "progress/DailyLab.h"
#include "progress/DiscoveryBook.h"
#include "progress/ProgressSignals.h"
#include "progress/SeasonPass.h"

namespace Engine {
class Component;
}

namespace Kestrum2D {

class AnalyticsGlue;
class Overlays;
class OverlaysHost;
class PlayerProfile;
class WorldSession;
struct WorldJuice;

// The Daily Lab, the discoveries book, the lab rank and the Lab Pass in the app: the book's file
// under the storage root, the toasts, analytics and cues they send, and the running world's
// counters they poll each frame.
class Progression {
 public:
  struct Parts {
    WorldSession& session;
    Overlays& overlays;
    const WorldJuice& juice;
    PlayerProfile& profile;
    AnalyticsGlue& analytics;
  };
  Progression(const Parts& parts, OverlaysHost& cues);
  Progression(const Progression&) = delete;
  Progression& operator=(const Progression&) = delete;

  std::string DiscoveryPath() const;
  void LoadDiscoveries();
  // Each frame after the steps: new pairs into the book, then the Daily Lab and the lab rank.
  void PollDiscoveries();
  void PollDaily();
  // Starts the catalogue build once, as a routine of the owner's (it stops with the owner).
  void EnsureDiscoveryCatalog(Engine::Component& owner);
  // The running world's counters as the Daily Lab reads them.
  DailyCounters Counters() const;

  DiscoveryBook& Book() { return book_; }
  const DiscoveryBook& Book() const { return book_; }
  DailyLab& Lab() { return lab_; }
  const DailyLab& Lab() const { return lab_; }
  SeasonPass& Pass() { return pass_; }
  const SeasonPass& Pass() const { return pass_; }

 private:
  Parts parts_;
  ProgressSignals signals_;
  SeasonPass pass_;
  DiscoveryBook book_;
  DailyLab lab_;
};

}  // namespace Kestrum2D
