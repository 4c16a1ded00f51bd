/*
 * Forwards the component's services and analytics calls to analytics_, which was given references
 * to the session, stage, studio, home menu, guides, sound and profile and so needs no state passed
 * in.
 */
#include "app/Lumbra.h"

namespace Kestrum2D {

// The services and the analytics glue do their work in AnalyticsGlue.
bool Lumbra::StoreGame() const { return analytics_.StoreGame(); }

bool Lumbra::CampaignActive() const { return analytics_.CampaignActive(); }

bool Lumbra::PlaygroundActive() const { return analytics_.PlaygroundActive(); }

void Lumbra::InitServices() { analytics_.InitServices(); }

void Lumbra::Track(const std::function<void()>& call) { analytics_.Track(call); }

// Static on both sides, so a screen number can be named without a running component.
std::string Lumbra::AnalyticsScreenName(int screen) { return AnalyticsGlue::AnalyticsScreenName(screen); }

std::string Lumbra::CampaignStarsBand(int stars) { return AnalyticsGlue::CampaignStarsBand(stars); }

void Lumbra::SyncAnalyticsUser() { analytics_.SyncAnalyticsUser(); }

void Lumbra::AnalyticsTick() { analytics_.AnalyticsTick(); }

void Lumbra::AnalyticsPause(bool pausing) { analytics_.AnalyticsPause(pausing); }

}  // namespace Kestrum2D
