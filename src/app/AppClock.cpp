/*
 * Both clocks read the bound app, so Bind must come before either call.
 */
#include "app/AppClock.h"

#include "engine/core/App.h"

namespace Kestrum2D {

float AppClock::Now() const { return static_cast<float>(app_->UnscaledTime()); }

float AppClock::RealNow() const { return static_cast<float>(app_->RealtimeSinceStartup()); }

}  // namespace Kestrum2D
