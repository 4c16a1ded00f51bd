#include "engine/core/App.h"
#include "engine/core/RunMain.h"

int main(int argc, char** argv) {
  // The game registers its start-up hooks and first scene here.
  auto setup = [](Engine::App&) {};
  return Engine::RunMain(argc, argv, setup);
}
