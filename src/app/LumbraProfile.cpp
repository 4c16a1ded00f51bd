#include "app/Lumbra.h"
#include "progress/keys/DiscoveryRules.h"

namespace Kestrum2D {

// The player profile's file is kept by the profile store.

void Lumbra::LoadDaily() {
  profileStore_.LoadDaily();
  progression_.Lab().RollDaily();
}

void Lumbra::SaveDaily() { profileStore_.SaveDaily(); }

// The Daily Lab and the discoveries book are kept by the progression concern.

void Lumbra::LoadDiscoveries() { progression_.LoadDiscoveries(); }

void Lumbra::PollDiscoveries() { progression_.PollDiscoveries(); }

void Lumbra::PollDaily() { progression_.PollDaily(); }

void Lumbra::EnsureDiscoveryCatalog() { progression_.EnsureDiscoveryCatalog(*this); }

std::string Lumbra::DiscoveryTitle(int key) const {
  return TokenName(DiscoveryRules::Low(key)) + " + " + TokenName(DiscoveryRules::High(key));
}

std::int32_t Lumbra::TodayChallenge() { return progression_.Lab().TodayChallenge(); }

void Lumbra::DailyChallengeWon(std::int32_t id) { progression_.Lab().DailyChallengeWon(id); }

void Lumbra::AwardPassXp(int xp, const char* source) { progression_.Pass().AwardPassXp(xp, source); }

}  // namespace Kestrum2D
