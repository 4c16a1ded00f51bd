/*
 * Connects the discovery book, the daily lab and the season pass to the app. All three are built
 * with one shared signals_ object, and the constructor body then fills its callbacks, which lead
 * to the toasts, notices, cues and analytics. LoadDiscoveries gives the book its path and file
 * access before loading. After that the two polls pass it the running world and pass the lab a
 * snapshot of the world's counters.
 */
#include "app/guides/Progression.h"

#include <filesystem>
#include <vector>

#include "app/guides/RecordStore.h"
#include "app/overlays/Overlays.h"
#include "app/overlays/OverlaysHost.h"
#include "app/services/AnalyticsGlue.h"
#include "app/session/SavedRecords.h"
#include "app/session/WorldSession.h"
#include "app/sound/WorldJuice.h"
#include "engine/core/Component.h"
#include "progress/DiscoveryCatalog.h"
#include "progress/PlayerProfile.h"
#include "services/GameServices.h"

namespace Kestrum2D {

namespace {
constexpr double CatalogSliceSeconds = 0.004;
constexpr float ClaimCueGain = 0.55f;
}  // namespace

Progression::Progression(const Parts& parts, OverlaysHost& cues)
    : parts_(parts), pass_(parts.profile, signals_), book_(pass_, signals_), lab_(parts.profile, book_, pass_, signals_) {
  // The callbacks hold references to the overlays, cues and analytics, so these must outlive every
  // call through signals_.
  Overlays& overlays = parts_.overlays;
  signals_.toast = [&overlays](int code) { overlays.discoveryToasts.Push(code); };
  signals_.toastsWaiting = [&overlays] { return overlays.discoveryToasts.pending.size(); };
  signals_.note = [&overlays](const std::string& text) { overlays.Note(text); };
  signals_.sparkle = [&cues] { cues.PlayCue(cues.ToyboxClip("sparkle"), ClaimCueGain); };
  AnalyticsGlue& analytics = parts_.analytics;
  signals_.track = [&analytics](const std::string& event, const ProgressSignals::Params& params) {
    // The argument list is built inside the inner lambda, so it costs nothing unless Track runs
    // it. The lambda refers to event and params by reference and is valid only during this call.
    analytics.Track([&] {
      std::vector<Morrowick::GameServices::AnalyticsArgument> args;
      for (const auto& [name, value] : params) args.push_back({name, value});
      Morrowick::GameServices::GameServices::Analytics().Event(event, args);
    });
  };
  // These are pointers to the live flags, so a later change to either flag is seen through
  // signals_.
  signals_.reviewCapture = &parts_.session.captureReview;
  signals_.toastCapture = &overlays.discoveryToastCapture;
}

std::string Progression::DiscoveryPath() const {
  return (std::filesystem::path(parts_.session.root) / "UserData" / "discoveries.json").string();
}

void Progression::LoadDiscoveries() {
  book_.path = DiscoveryPath();
  book_.files = StoreFiles<DiscoverySave>(SavedRecords::Discoveries);
  book_.Load();
}

void Progression::PollDiscoveries() {
  if (parts_.session.world) book_.Poll(*parts_.session.world);
}

// Without a world or its life the matching counters keep their defaults. The grid and life
// pointers are borrowed from the session and must not be kept past its world.
DailyCounters Progression::Counters() const {
  DailyCounters c;
  const SandWorld* grid = parts_.session.world.get();
  const LifeWorld* life = parts_.session.life.get();
  c.grid = grid;
  c.life = life;
  if (grid != nullptr) {
    c.explosions = grid->Explosions;
    c.cooled = grid->Cooled;
    c.burned = grid->Burned;
    c.grown = grid->Grown;
    c.corroded = grid->Corroded;
    c.launched = grid->Fireworks.Launched;
    c.burst = grid->Fireworks.Burst;
    c.poweredLamps = grid->Circuits.PoweredLamps;
  }
  if (life != nullptr) {
    c.pollinated = life->Pollinated;
    c.extinguished = life->Extinguished;
    c.chases = life->Chases;
    c.eaten = life->Eaten;
  }
  // The campaign stars and the completed playgrounds join here with their progress records.
  c.chainTotal = parts_.juice.chainTotal;
  return c;
}

void Progression::PollDaily() { lab_.PollDaily(Counters()); }

void Progression::EnsureDiscoveryCatalog(Engine::Component& owner) {
  // A false answer means there is no build to start, so repeated calls are harmless.
  if (!book_.BeginCatalog()) return;
  DiscoveryBook& book = book_;
  owner.StartRoutine(DiscoveryCatalog::Enumerate(book_.discoveryCatalog, CatalogSliceSeconds,
                                                 [&book] { book.CatalogDone(); }));
}

}  // namespace Kestrum2D
