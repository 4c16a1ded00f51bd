#include "engine/audio/AudioMixer.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/App.h"
#include "engine/core/RunMain.h"
#include "engine/graphics/Graphics.h"

int main(int argc, char** argv) {
  // The game registers its start-up hooks and first scene here.
  auto setup = [](Engine::App& app) {
    Engine::Graphics::AttachTo(app);
    Engine::AudioMixer::AttachTo(app);
  };
  return Engine::RunMain(argc, argv, setup, Engine::CreateSdlBackend);
}
