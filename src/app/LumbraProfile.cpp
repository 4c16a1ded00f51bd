#include "app/Lumbra.h"

namespace Kestrum2D {

// The player profile's file is kept by the profile store.
std::string Lumbra::DailyPath() const { return profileStore_.DailyPath(); }

void Lumbra::LoadDaily() {
  profileStore_.LoadDaily();
  progression_.Lab().RollDaily();
}

void Lumbra::SaveDaily() { profileStore_.SaveDaily(); }

// The Daily Lab and the discoveries book are kept by the progression concern.
std::string Lumbra::DiscoveryPath() const { return progression_.DiscoveryPath(); }

void Lumbra::LoadDiscoveries() { progression_.LoadDiscoveries(); }

void Lumbra::PollDiscoveries() { progression_.PollDiscoveries(); }

void Lumbra::PollDaily() { progression_.PollDaily(); }

void Lumbra::EnsureDiscoveryCatalog() { progression_.EnsureDiscoveryCatalog(*this); }

}  // namespace Kestrum2D
