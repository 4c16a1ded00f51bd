/*
 * Attaches the UI system and queues three callbacks by start-up stage: the first resets static
 * state and registers the sinks and the advert provider, the next initialises the services before
 * the first scene, and the last starts the splash after it.
 */
#include "app/services/ServicesStartup.h"

#include "engine/core/App.h"
#include "engine/ui/UiSystem.h"
#include "services/AnalyticsSdkSink.h"
#include "services/CrashReportSdkSink.h"
#include "services/GameServices.h"
#include "services/MobileAdsProvider.h"
#include "services/ServicesRunner.h"
#include "services/StudioSplash.h"

namespace Kestrum2D {

void ServicesStartup::Install(Engine::App& app) {
  using namespace Morrowick::GameServices;
  Engine::UiSystem::AttachTo(app);
  app.OnStartup(Engine::StartupStage::Registration, [](Engine::App&) {
    // Resets come before the registrations, so these are added to fresh statics.
    ServicesRunner::ResetStatics();
    GameServices::ResetStatics();
    StudioSplash::ResetStatics();
    AnalyticsSdkSink::Register();
    CrashReportSdkSink::Register();
    MobileAdsProvider::Register();
  });
  app.OnStartup(Engine::StartupStage::BeforeFirstScene, [](Engine::App&) { GameServices::AutoInitialize(); });
  app.OnStartup(Engine::StartupStage::AfterFirstScene, [](Engine::App&) { StudioSplash::AutoStart(); });
}

}  // namespace Kestrum2D
