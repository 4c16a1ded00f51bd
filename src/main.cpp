/*
 * Starts the program: main hands its arguments, the shared Setup and a backend factory chosen at
 * compile time to Engine::RunMain. Setup attaches the engine modules and installs the services,
 * then registers what creates the first scene.
 */
#include "app/session/FramePacing.h"
#include "app/Lumbra.h"
#include "app/services/ServicesStartup.h"
#include "engine/audio/AudioMixer.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebBackend.h"
#else
#include "engine/backend/sdl/SdlBackend.h"
#endif
#include "engine/core/App.h"
#include "engine/core/RunMain.h"
#include "engine/graphics/Graphics.h"
#include "engine/gui/GuiDriver.h"

namespace {

void Setup(Engine::App& app) {
  Engine::Graphics::AttachTo(app);
  Engine::AudioMixer::AttachTo(app);
  Engine::GuiDriver::AttachTo(app);
  Kestrum2D::ServicesStartup::Install(app);
  app.SetFirstScene([](Engine::App& a) { a.Create<Kestrum2D::Lumbra>("Lumbra"); });
  // Registered for the stage after the first scene, so frame pacing is applied later and not while
  // Setup itself runs.
  app.OnStartup(Engine::StartupStage::AfterFirstScene, [](Engine::App&) { Kestrum2D::FramePacing::Apply(); });
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The page gives the command line (wasm names a main with arguments otherwise).
int main() { return Engine::RunMain(Engine::PageArguments(), Setup, Engine::CreateWebBackend); }
#else
int main(int argc, char** argv) { return Engine::RunMain(argc, argv, Setup, Engine::CreateSdlBackend); }
#endif
