#include "app/Lumbra.h"
#include "app/ScenePresets.h"
#include "app/StarterWorlds.h"
#include "engine/core/App.h"
#include "life/vehicles/DynamicProps.h"
#include "render/MaterialCanvas.h"

namespace Kestrum2D {

void Lumbra::StartScene(int p) {
  if (!ScenePresets::Valid(p)) return;
  SetViewMode(false);
  // A running campaign level ends here with the game modes.
  undo = Snapshot();
  Preset(p);
  menu = false;
  activeExperiment = -1;
  sessionStarted = true;
  AdaptCanvas(true);

  const int W = world->Width(), H = world->Height();
  StarterWorlds builder(*world, [this](const BodyPlacement& b) { return SpawnBody(b); }, DynamicProps::IsVehicle);
  if (p == ScenePresets::Gallery) {
    PopulateGallery();
  } else if (p == 3) {
    worldView.overview = false;
    worldView.floorAnchored = true;
    worldView.zoom = ScenePresets::ShowcaseZoom(3, W, H);
    worldView.center = {static_cast<float>(W) * 0.5f, worldView.HalfY()};
    worldView.ClampView();
  } else if (p == 0) {
    ClearCarried();
    StarterWorlds::GardenTargets targets = builder.BuildStarterGarden();
    gardenWater = targets.water;
    gardenFire = targets.fire;
    gardenAcid = targets.acid;
    gardenGuidePhase = 0;
    gardenStartedAt = Now();
    worldView.overview = false;
    worldView.floorAnchored = true;
    worldView.zoom = 1.4f;
    Layout();
  } else if (p >= 9) {
    ClearCarried();
    builder.BuildMoreScene(p);
  }
  habitatParts = 0;
  pendingFlowerId = 0;
  circuitTouched = false;
  pollinationBaseline = 0;  // the life world's pollination count once it exists
  Note(ScenePresets::Hint(p));
}

void Lumbra::Preset(int p) {
  // The running playground and its pending tool are dropped here with the game modes.
  SandWorld::Configure(ScenePresets::PresetWidth, ScenePresets::PresetHeight);
  world = std::make_unique<SandWorld>();
  if (view && (view->Width() != world->Width() || view->Height() != world->Height())) ReplaceCanvas();
  playback = 1;
  worldView.overview = false;
  worldView.floorAnchored = true;
  worldView.zoom = 1;
  scene = p;
  // Every body goes and the life counters start again (the life world joins here).
  ClearCarried();
  selectedLife = -1;
  ScenePresets::Layout(
      *world, p, [this](const BodyPlacement& b) { return SpawnBody(b); },
      [this](int type, int x, int y) { return PlaceDevice(type, x, y); });

  const ScenePresets::Setup setup = ScenePresets::SetupOf(p);
  cursor = setup.cursor;
  selected = static_cast<std::uint16_t>(setup.selected);
  tab = setup.tab;
  category = 0;
  paused = setup.paused;
  brush = setup.brush;
  keyboard = false;
  power = false;
  collection = 2;
  chemicalGroup = 0;
  query.clear();
  expanded = false;
  paintActions = 0;
  periodicOpen = false;
  experimentsOpen = false;
  scroll = 0;
  catScroll = 0;
  if (p == ScenePresets::Gallery) {
    galleryPage = 0;
    PopulateGallery();
  }
  if (p == 7 || p == 8) life->Habitat(*world, p - 7);
}

void Lumbra::StartBlankSandbox() {
  StartScene(ScenePresets::BlankSandbox);
  ClearSandbox(*world);
  ClearCarried();
  collection = 2;
  selectedLife = -1;
  tab = 0;
  paused = false;
  playback = 1;
  brush = 4;
  selected = Code(Element::Sand);
  periodicOpen = false;
  experimentsOpen = false;
  gardenGuidePhase = 3;
  query.clear();
  worldView.overview = true;
  worldView.zoom = 1;
  paintActions = 0;
  scroll = 0;
  catScroll = 0;
  if (bodies) bodies->Render(*world, Bodies(), clock, false);
  if (view) {
    view->Garden = false;
    view->Draw(*world, true, 0);
  }
  quickStartDismissed = false;
  phoneViewFrames = 4;
  Note("Choose an item below, then draw anywhere");
}

void Lumbra::StartExperiment(int index) {
  // The guided experiments start here with the progression.
  (void)index;
}

}  // namespace Kestrum2D
