// A saved world file: the record's text, then the grid restore and the refit it goes through
// on load, then the text written back.
#include <cstdint>
#include <exception>

#include "FuzzInput.h"
#include "app/session/CanvasResize.h"
#include "app/session/SavedWorld.h"
#include "world/SandWorld.h"

using namespace Kestrum2D;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SavedWorld s;
  try {
    s = SavedWorld::FromJson(FuzzInput::Text(data, size));
  } catch (const std::exception&) {
    return 0;
  }
  // Small worlds only: a large one is the same code, slower.
  if (s.width < 160 || s.height < 120 || s.width > 200 || s.height > 160) return 0;
  try {
    SandWorld::Configure(s.width, s.height);
    SandWorld world;
    world.Restore(s);
    for (int k = 0; k < 4; ++k) world.Step();
    SavedWorld again(world.Save(s.scene, s.power, s.progress));
    again.creatures = s.creatures;
    again.playground = s.playground;
    SavedWorld::FromJson(again.ToJson());
    CanvasResize::Reframe(s, 64, 48, false);
  } catch (const std::exception&) {
  }
  SandWorld::Configure(320, 300);
  return 0;
}
