#include "app/session/FramePacing.h"
#include "app/Lumbra.h"
#include "app/services/ServicesStartup.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/App.h"
#include "engine/core/RunMain.h"
#include "engine/graphics/Graphics.h"
#include "engine/gui/GuiDriver.h"

int main(int argc, char** argv) {
  auto setup = [](Engine::App& app) {
    Engine::Graphics::AttachTo(app);
    Engine::AudioMixer::AttachTo(app);
    Engine::GuiDriver::AttachTo(app);
    Kestrum2D::ServicesStartup::Install(app);
    app.SetFirstScene([](Engine::App& a) { a.Create<Kestrum2D::Lumbra>("Lumbra"); });
    app.OnStartup(Engine::StartupStage::AfterFirstScene, [](Engine::App&) { Kestrum2D::FramePacing::Apply(); });
  };
  return Engine::RunMain(argc, argv, setup, Engine::CreateSdlBackend);
}
