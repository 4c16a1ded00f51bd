#include "app/Lumbra.h"

namespace Kestrum2D {

// The player profile's file is kept by the profile store.
std::string Lumbra::DailyPath() const { return profileStore_.DailyPath(); }

void Lumbra::LoadDaily() { profileStore_.LoadDaily(); }

void Lumbra::SaveDaily() { profileStore_.SaveDaily(); }

}  // namespace Kestrum2D
