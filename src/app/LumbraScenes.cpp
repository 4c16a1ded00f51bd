/*
 * Switches the app to one of the built-in scenes. StartScene checks the number, keeps a snapshot
 * for undo and calls Preset, which makes a new SandWorld, lays the scene out and resets the tools;
 * StartScene then adds what some scenes need on top, such as the garden with its guide targets.
 * StartBlankSandbox takes the same path and then empties the result. Later steps overwrite fields
 * that earlier ones set, so their order decides the final state.
 */
#include "app/Lumbra.h"
#include "app/scenes/ScenePresets.h"
#include "app/scenes/StarterWorlds.h"
#include "engine/core/App.h"
#include "life/vehicles/DynamicProps.h"
#include "render/MaterialCanvas.h"

namespace Kestrum2D {

// A number that isn't valid returns before anything changes, so the running world and its undo
// snapshot stay.
void Lumbra::StartScene(int p) {
  if (!ScenePresets::Valid(p)) return;
  SetViewMode(false);
  // A running campaign level ends here with the game modes.
  session_.undo = Snapshot();
  // Preset replaces the world, so the snapshot above has to be taken first.
  Preset(p);
  home_.menu = false;
  guides_.activeExperiment = -1;
  session_.sessionStarted = true;
  AdaptCanvas(true);

  const int W = session_.world->Width(), H = session_.world->Height();
  // The builder keeps to the world Preset has just made; built any earlier it would refer to the
  // one that was replaced.
  StarterWorlds builder(*session_.world, [this](const BodyPlacement& b) { return SpawnBody(b); }, DynamicProps::IsVehicle);
  if (p == ScenePresets::Gallery) {
    PopulateGallery();
  } else if (p == 3) {
    stage_.worldView.overview = false;
    stage_.worldView.floorAnchored = true;
    stage_.worldView.zoom = ScenePresets::ShowcaseZoom(3, W, H);
    stage_.worldView.center = {static_cast<float>(W) * 0.5f, stage_.worldView.HalfY()};
    stage_.worldView.ClampView();
  } else if (p == 0) {
    // Preset's layout can already have spawned bodies through SpawnBody; they go before the garden
    // places its own.
    ClearCarried();
    StarterWorlds::GardenTargets targets = builder.BuildStarterGarden();
    guides_.gardenWater = targets.water;
    guides_.gardenFire = targets.fire;
    guides_.gardenAcid = targets.acid;
    guides_.gardenGuidePhase = 0;
    guides_.gardenStartedAt = Now();
    stage_.worldView.overview = false;
    stage_.worldView.floorAnchored = true;
    stage_.worldView.zoom = 1.4f;
    Layout();
  } else if (p >= 9) {
    ClearCarried();
    builder.BuildMoreScene(p);
  }
  guides_.habitatParts = 0;
  guides_.pendingFlowerId = 0;
  guides_.circuitTouched = false;
  guides_.pollinationBaseline = 0;  // the life world's pollination count once it exists
  Note(ScenePresets::Hint(p));
}

void Lumbra::Preset(int p) {
  // The running playground and its pending tool are dropped here with the game modes.
  SandWorld::Configure(ScenePresets::PresetWidth, ScenePresets::PresetHeight);
  // The constructor takes no size, so the static Configure call has to come before it.
  session_.world = std::make_unique<SandWorld>();
  // The canvas is kept when its size still fits, and replaced only on a mismatch.
  if (session_.view && (session_.view->Width() != session_.world->Width() || session_.view->Height() != session_.world->Height())) ReplaceCanvas();
  session_.playback = 1;
  stage_.worldView.overview = false;
  stage_.worldView.floorAnchored = true;
  stage_.worldView.zoom = 1;
  session_.scene = p;
  // Every body goes and the life counters start again (the life world joins here).
  ClearCarried();
  studio_.selectedLife = -1;
  ScenePresets::Layout(
      *session_.world, p, [this](const BodyPlacement& b) { return SpawnBody(b); },
      [this](int type, int x, int y) { return PlaceDevice(type, x, y); });

  const ScenePresets::Setup setup = ScenePresets::SetupOf(p);
  studio_.cursor = setup.cursor;
  studio_.selected = static_cast<std::uint16_t>(setup.selected);
  studio_.tab = setup.tab;
  studio_.category = 0;
  session_.paused = setup.paused;
  studio_.brush = setup.brush;
  studio_.keyboard = false;
  session_.power = false;
  studio_.collection = 2;
  studio_.chemicalGroup = 0;
  studio_.query.clear();
  studio_.expanded = false;
  session_.paintActions = 0;
  studio_.periodicOpen = false;
  studio_.experimentsOpen = false;
  studio_.scroll = 0;
  studio_.catScroll = 0;
  if (p == ScenePresets::Gallery) {
    gallery_.galleryPage = 0;
    PopulateGallery();
  }
  // Scene 7 asks for habitat 0 and scene 8 for habitat 1. This follows the layout and
  // ClearCarried, which would otherwise work on top of the habitat.
  if (p == 7 || p == 8) session_.life->Habitat(*session_.world, p - 7);
}

void Lumbra::StartBlankSandbox() {
  StartScene(ScenePresets::BlankSandbox);
  // StartScene has laid out and configured a whole scene by now; from here on its contents go and
  // its tool and view settings are overwritten.
  ClearSandbox(*session_.world);
  ClearCarried();
  studio_.collection = 2;
  studio_.selectedLife = -1;
  studio_.tab = 0;
  session_.paused = false;
  session_.playback = 1;
  studio_.brush = 4;
  studio_.selected = Code(Element::Sand);
  studio_.periodicOpen = false;
  studio_.experimentsOpen = false;
  guides_.gardenGuidePhase = 3;
  studio_.query.clear();
  stage_.worldView.overview = true;
  stage_.worldView.zoom = 1;
  session_.paintActions = 0;
  studio_.scroll = 0;
  studio_.catScroll = 0;
  // The bodies are rendered with the world before the view draws it. Either object may be absent.
  if (session_.bodies) session_.bodies->Render(*session_.world, Bodies(), session_.clock, false);
  if (session_.view) {
    session_.view->Garden = false;
    session_.view->Draw(*session_.world, true, 0);
  }
  studio_.quickStartDismissed = false;
  stage_.phoneViewFrames = 4;
  Note("Choose an item below, then draw anywhere");
}

void Lumbra::StartExperiment(int index) {
  // The guided experiments start here with the progression.
  (void)index;
}

}  // namespace Kestrum2D
