/*
 * Runs the life of one sandbox session: it picks the storage folder, owns the grid, the bodies and
 * the canvas, steps and draws them, and moves whole worlds to and from saved records. A frame
 * first plans its steps, then runs each one through StepSimulation, and body rendering is
 * throttled on its own timers. Loading happens in two stages, so a bad record is refused before
 * the live world is touched. The grid size is static state of SandWorld, so it has to be
 * configured before a grid is made and put back when a load is abandoned.
 */
#include "app/session/WorldSession.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "app/session/CanvasResize.h"
#include "app/session/FramePacing.h"
#include "app/session/ProgressNumber.h"
#include "app/session/SavedRecords.h"
#include "app/session/StepPlanner.h"
#include "app/scenes/ScenePresets.h"
#include "app/view/WorldView.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "models/kit/BodyModels.h"
#include "render/BodyOutlineShader.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {

namespace fs = std::filesystem;
using Engine::Files;
using Engine::Log;

namespace {

// The raw bit pattern lets the hash below notice the smallest change in a float, even 0 turning
// into -0.
std::int64_t Bits(float v) { return static_cast<std::int64_t>(std::bit_cast<std::int32_t>(v)); }

}  // namespace

// ------------------------------------------------------------------------------------ storage

fs::path WorldSession::ChooseRoot(bool desktop, const fs::path& dataFolder, const fs::path& persistentFolder) {
  // On desktop the search climbs from the data folder to the nearest parent that holds AGENTS.md.
  // Other platforms, an empty path, a failed path lookup and a climb without a match all end at
  // the persistent folder.
  if (!desktop || dataFolder.empty()) return persistentFolder;
  std::error_code error;
  fs::path folder = fs::absolute(dataFolder, error);
  if (error) return persistentFolder;
  folder = folder.lexically_normal();
  while (true) {
    if (Files::Exists(folder / "AGENTS.md")) return folder;
    fs::path parent = folder.parent_path();
    // At the top of the file system a path is its own parent, so without this test the loop would
    // never end.
    if (parent.empty() || parent == folder) break;
    folder = parent;
  }
  return persistentFolder;
}

// A folder that cannot be created only raises a flag and a log line. The save path is set either
// way, so later code can use it without asking whether storage works.
void WorldSession::PrepareStorage(bool diagnostics) {
  try {
    Files::CreateDirectories(fs::path(root) / "UserData");
    if (diagnostics) Files::CreateDirectories(fs::path(root) / "Evidence");
  } catch (const std::exception& e) {
    storageUnavailable = true;
    Log::Warning(std::string("Local storage unavailable: ") + e.what());
  }
  savePath = UserFile("mobile-experiment.json");
}

std::string WorldSession::UserFile(const std::string& name) const { return (fs::path(root) / "UserData" / name).string(); }

std::string WorldSession::ProgressPath() const { return UserFile("mobile-progress.txt"); }

std::string WorldSession::ResumePath() const { return UserFile("mobile-last-session.json"); }

void WorldSession::LoadProgress() {
  // Read through the store so that a write cut short falls back to the previous bits.
  if (!SaveStore::Exists(ProgressPath())) return;
  try {
    // Throwing from the parser is how bad text is reported to the store as a failed read rather
    // than as a valid zero.
    progress = SaveStore::Read<int>(ProgressPath(), SavedRecords::Progress, [](const std::string& text) {
      int value = 0;
      if (!ReadProgressNumber(text, value)) throw std::invalid_argument("Invalid progress");
      return value;
    });
  } catch (const std::exception&) {
    // A missing file leaves progress as it was, while one that cannot be read starts again with no
    // discoveries.
    progress = 0;
  }
}

// Failures stop here and become a flag and a note, so callers carry on as if the write had
// succeeded. During a capture review nothing is written.
void WorldSession::SaveText(const std::string& path, const std::string& text, const RecordKind& kind) {
  if (captureReview) return;
  try {
    SaveStore::Write(path, text, kind);
  } catch (const std::exception& e) {
    storageUnavailable = true;
    Log::Warning(std::string("Local save failed: ") + e.what());
    overlays_.Note("Could not save on this device");
  }
}

// ------------------------------------------------------------------------------ world objects

void WorldSession::Create() {
  // The grid comes first because the body renderer takes its size from it, and the icon is in turn
  // made from that renderer.
  world = std::make_unique<SandWorld>();
  BodyModels::Install();
  bodies = std::make_unique<NativeBodies>(world->Width(), world->Height());
  waterIcon = BodyModels::MakeWaterIcon(*bodies);
  // The app is looked up on each call instead of being captured, so the function holds no pointer
  // that could outlive it. Without an app the time is 0.
  NativeBodies::ElapsedSeconds = [] {
    const Engine::App* current = Engine::App::Current();
    return current ? current->Time() : 0.0;
  };
  BodyOutlineShader::Register();
  view = std::make_unique<MaterialCanvas>();
}

void WorldSession::Dispose() {
  if (view) view->Dispose();
  outline.Release();
}

// Call this after the new world is in place, since the size is read from it. The heat setting is
// the one thing carried over from the old canvas.
void WorldSession::ReplaceCanvas() {
  bool heat = view && view->Heat;
  if (view) view->Dispose();
  view = std::make_unique<MaterialCanvas>(world->Width(), world->Height());
  view->Heat = heat;
}

void WorldSession::NewPresetWorld(int presetScene) {
  // The constructor takes no size, so the static one must be set before the grid is made.
  SandWorld::Configure(ScenePresets::PresetWidth, ScenePresets::PresetHeight);
  world = std::make_unique<SandWorld>();
  if (view && (view->Width() != world->Width() || view->Height() != world->Height())) ReplaceCanvas();
  playback = 1;
  scene = presetScene;
  // Every body goes and the life counters start again.
  ClearCarried();
}

void WorldSession::ClearLife() {
  life->Restore(nullptr, *world);
  life->RestoreStats(nullptr);
}

void WorldSession::ClearCarried() {
  carried = SavedWorld();
  ClearLife();
}

// Success is judged by the body count, and the new body is then taken from the end of the list. A
// direction of any size becomes 1 or -1, so -5 gives -1; a zero direction or a growth of zero or
// less keeps what Spawn chose.
bool WorldSession::SpawnBody(const BodyPlacement& body) {
  if (!LifeWorld::ValidSpecies(body.species)) return false;
  const int before = life->Count();
  life->Spawn(body.species, body.x, body.y, *world);
  if (life->Count() == before) return false;
  CreatureState& c = life->Creatures().back();
  if (body.direction != 0) c.direction = body.direction > 0 ? 1.0f : -1.0f;
  if (body.growth > 0) c.growth = body.growth;
  return true;
}

void WorldSession::PlaceBody(int species, float x, float y) {
  if (!LifeWorld::ValidSpecies(species)) return;
  const std::string name(LifeWorld::SpeciesOf(species).Name);
  // Turning is tried before adding, so a second tap on a toy flips it instead of stacking another
  // one on the same spot.
  if (life->FlipNearbyToy(species, x, y) != 0) {
    overlays_.Note(name + " turned around");
    return;
  }
  const int before = life->Count();
  std::string text = life->Spawn(species, x, y, *world);
  const bool added = life->Count() > before;
  if (added && LifeWorld::AimsInward(species)) text += " \u00b7 tap it again to turn it around";
  if (!text.empty()) overlays_.Note(text);
  // The guided experiments and the campaign hear of an added body here.
}

void WorldSession::EraseBodies(float x, float y, int brush) { life->Erase(x, y, static_cast<float>(brush)); }

bool WorldSession::PlaceDevice(int type, int x, int y) { return world->Circuits.Place(*world, type, x, y); }

// On success the record's size stays configured, so the caller is expected to install the returned
// grid. On failure the old size is put back before the error goes on.
std::unique_ptr<SandWorld> WorldSession::BuildWorld(const SavedWorld& record) {
  const int oldW = SandWorld::W, oldH = SandWorld::H;
  try {
    SandWorld::Configure(record.width, record.height);
    auto grid = std::make_unique<SandWorld>();
    grid->Restore(record);
    return grid;
  } catch (...) {
    SandWorld::Configure(oldW, oldH);
    throw;
  }
}

// ------------------------------------------------------------------------------------- bodies

BodySet WorldSession::Bodies() const {
  if (!life) return {};
  const LifeWorld& bodiesOf = *life;
  return {&bodiesOf, bodiesOf.Creatures()};
}

// Condenses what the body picture depends on into one number, so RenderBodies can tell an
// unchanged scene without comparing bodies. Multiplying by 31 makes order count: starting from 0,
// the values 1 then 2 give 33, while 2 then 1 give 63.
std::int64_t WorldSession::BodyInputs(int selectedLife) const {
  // 64-bit wrapping arithmetic, done unsigned.
  auto h = static_cast<std::uint64_t>(static_cast<std::int64_t>(world->Tick) * 1000003 + Bits(clock));
  auto mix = [&h](std::int64_t v) { h = h * 31u + static_cast<std::uint64_t>(v); };
  const BodySet set = Bodies();
  mix(paintActions);
  mix(selectedLife);
  mix(world->Explosions);
  mix(static_cast<std::int64_t>(world->Circuits.Devices.size()));
  mix(static_cast<std::int64_t>(world->Fireworks.Particles.size()));
  mix(static_cast<std::int64_t>(set.bodies.size()));
  for (const CreatureState& c : set.bodies) {
    mix(c.id), mix(c.species), mix(c.action), mix(c.reaction);
    mix(Bits(c.x)), mix(Bits(c.y)), mix(Bits(c.direction)), mix(Bits(c.growth)), mix(Bits(c.health));
  }
  return static_cast<std::int64_t>(h);
}

void WorldSession::RebuildGeometry() {
  if (bodies && world) bodies->UpdateCollisionGeometry(*world, Bodies());
}

// Two limits apply. Nothing is drawn until 1/30 s after the last render, and an unchanged scene
// waits 0.1 s. A geometry request skips the second limit but not the first.
void WorldSession::RenderBodies(bool geometry, int selectedLife) {
  if (!bodies || !world) return;
  const float now = clock_.Now();
  if (now <= bodiesAt) return;
  const std::int64_t inputs = BodyInputs(selectedLife);
  if (!geometry && inputs == bodiesInputs && now < bodiesIdleAt) return;
  bodiesInputs = inputs;
  bodiesAt = now + 1.0f / 30.0f;
  // A render at 2.0 s allows the next after about 2.033 s if something changed, or from 2.1 s if
  // nothing did, which keeps time-driven drawing moving.
  bodiesIdleAt = now + 0.1f;
  bodies->Render(*world, Bodies(), clock, geometry);
}

// Draws at once, past the limits of RenderBodies, and leaves its timers and stored hash alone. A
// world must exist.
void WorldSession::DrawNow() {
  if (bodies) bodies->Render(*world, Bodies(), clock, false);
  if (view) view->Draw(*world, true, 0);
}

RgbaF WorldSession::OutlineInk() const {
  // The campaign run, the playground and the profile's outline cosmetic join here.
  return BodyOutlinePass::Ink(false, 0, false, clock_.Now());
}

void WorldSession::OutlineBodies(int frame) {
  if (!bodies || !world) return;
  outline.Run(bodies->DisplayTexture(), world->Width(), OutlineInk(), frame, &bodies->DisplayBoxes());
}

std::shared_ptr<Engine::Texture2D> WorldSession::OutlinedBodies(std::vector<PixelPainter::Box>* used) const {
  if (!bodies) return nullptr;
  if (used) *used = bodies->DisplayBoxes();
  return outline.Outlined(bodies->DisplayTexture(), used);
}

// ----------------------------------------------------------------------------------- stepping

int WorldSession::MaxStepsPerFrame() const { return StepPlanner::MaxStepsPerFrame(clock_.App().IsPhone()); }

// Call this once per frame before stepping: it also records the plan that GeometryDue counts
// against.
int WorldSession::SimulationSteps(float& accumulator, float frameTime, float speed) {
  int n = StepPlanner::Steps(accumulator, frameTime, speed, MaxStepsPerFrame());
  PlanFrameSteps(n);
  return n;
}

void WorldSession::PlanFrameSteps(int count) {
  plannedFrame = static_cast<int>(clock_.App().FrameCount());
  plannedSteps = count;
  plannedDone = 0;
}

bool WorldSession::GeometryDue() {
  // The planner works on a copy. Only the count of finished steps changes there, so it is the only
  // value copied back.
  StepPlanner::Plan plan{plannedFrame, plannedSteps, plannedDone};
  StepPlanner::GeometryState state;
  state.frame = static_cast<int>(clock_.App().FrameCount());
  state.bodies = life->Count();
  state.phone = clock_.App().IsPhone();
  state.now = clock_.Now();
  state.bodiesAt = bodiesAt;
  state.clock = clock;
  state.geometryClock = geometryClock;
  bool due = StepPlanner::GeometryDue(plan, state);
  plannedDone = plan.done;
  return due;
}

// The grid moves first, so bodies react to its new state, and they are pulled back on screen
// before their geometry is rebuilt. Returns whether this step rebuilt it.
bool WorldSession::StepSimulation(const WorldView& shown) {
  // A finished campaign run or playground holds the world still here.
  world->Step();
  life->Step(*world, StepPlanner::StepSeconds);
  KeepCreaturesOnScreen(shown);
  // Asked before the clock advances, because the planner adds the step's length itself.
  bool geometry = GeometryDue();
  clock += StepPlanner::StepSeconds;
  if (geometry) {
    RebuildGeometry();
    geometryClock = clock;
  }
  // The campaign run and the playground tick here.
  return geometry;
}

// Turns walking bodies back at the sides of the visible workspace and holds them under its top
// edge.
void WorldSession::KeepCreaturesOnScreen(const WorldView& shown) {
  if (captureReview || shown.field.width < 1 || shown.field.height < 1) return;
  const Engine::Rect free = shown.ViewWorkspace();
  // Opposite corners are converted and then sorted with min and max, so it does not matter which
  // way the screen and grid axes run.
  const Engine::Vec2 a = shown.Cell({free.x, free.yMax()});
  const Engine::Vec2 b = shown.Cell({free.xMax(), free.y});
  const float W = static_cast<float>(world->Width()), H = static_cast<float>(world->Height());
  const float left = std::max(0.0f, std::min(a.x, b.x));
  const float right = std::min(W, std::max(a.x, b.x));
  const float top = std::min(H, std::max(a.y, b.y));
  // A strip under 8 cells is too narrow for a margin on both sides.
  if (right - left < 8) return;
  const float limit = 0.3f * (right - left);
  for (CreatureState& c : life->Creatures()) {
    const Species& sp = LifeWorld::SpeciesOf(c);
    if (c.health <= 0 || c.trapped || sp.Speed() <= 0 || LifeWorld::Is(c.species, SpeciesCategory::Plants)) continue;
    // A body already beyond a side is left where it is; otherwise narrowing the view would drag it
    // across the world.
    if (c.x < left || c.x > right) continue;
    const float size = std::max(2.0f, sp.Height() * std::max(c.growth, 0.2f));
    // A body 10 cells tall wants a margin of 9, but in a view 20 cells wide the limit is 6, which
    // leaves room between the two margins.
    float margin = 0.9f * size;
    if (margin < 3) margin = 3;
    else if (margin > limit) margin = limit;
    if (c.x < left + margin) {
      c.x = left + margin;
      c.direction = 1;
    } else if (c.x > right - margin) {
      c.x = right - margin;
      c.direction = -1;
    }
    // With the top at 100 and a size of 10, a body between 94 and 110 is set to 94 and loses its
    // upward speed. One higher than that is left alone.
    if (c.y > top - 0.6f * size && c.y < top + size) {
      c.y = std::max(0.0f, top - 0.6f * size);
      c.vy = std::min(c.vy, 0.0f);
    }
  }
}

bool WorldSession::CheckSceneGoal() {
  bool met = false;
  switch (scene) {
    case 0: met = paintActions >= 1 && world->Tick > 80; break;
    case 1: met = world->Cooled > 99; break;
    case 2: met = power; break;
    default: break;
  }
  // Progress holds one bit per scene, so a goal counts once: scene 2 turns 1 into 5. Other scenes
  // never set met, so the shift stays within 0 to 2.
  if (!met || (progress & (1 << scene)) != 0) return false;
  progress |= 1 << scene;
  SaveText(ProgressPath(), std::to_string(progress), SavedRecords::Progress);
  overlays_.Note("Discovery recorded");
  return true;
}

// ------------------------------------------------------------------------------------ records

SavedWorld WorldSession::Snapshot(const Extras& extras) const {
  SavedWorld s(world->Save(scene, power, progress));
  s.creatures = life->Snapshot();
  s.lifeStats = life->SaveStats();
  s.brushRadius = extras.brush;
  s.playback = playback;
  s.galleryPage = extras.galleryPage;
  s.hasPlayground = false;  // a running playground saves its run here
  return s;
}

int WorldSession::CanvasSpan(int ofScene) {
  // Campaign levels and playgrounds use 1; the animal gallery too, so every shelf is in view.
  return ofScene == ScenePresets::Gallery ? 1 : CanvasResize::SandboxSpan;
}

SavedWorld WorldSession::FitRecord(const SavedWorld& saved, float aspect) const {
  if (canvasWidth <= 0) return saved;  // nothing laid out yet: the world keeps its own size
  CanvasResize::Size size = CanvasResize::FitDimensions(saved, aspect, CanvasSpan(saved.scene));
  return CanvasResize::Reframe(saved, size.width, size.height, false);
}

// Builds the grid and bodies beside the live ones and changes no member, so a refusal costs the
// player nothing. CommitWorld installs the result.
WorldSession::PreparedWorld WorldSession::PrepareRestore(const SavedWorld& original, float aspect) const {
  // A running campaign level ends here first.
  const int oldW = SandWorld::W;
  const int oldH = SandWorld::H;
  PreparedWorld prepared;
  SavedWorld fitted;
  try {
    // The record is first restored at its own size, so damage shows up before any refitting. A
    // second grid is made only if the fitted size differs.
    SandWorld::Configure(original.width, original.height);
    prepared.world = std::make_unique<SandWorld>();
    prepared.world->Restore(original);
    // A sound record is refitted to the screen; one that cannot be is refused here.
    fitted = FitRecord(original, aspect);
    if (fitted.width != original.width || fitted.height != original.height) {
      SandWorld::Configure(fitted.width, fitted.height);
      prepared.world = std::make_unique<SandWorld>();
      prepared.world->Restore(fitted);
    }
    const SavedWorld& s = fitted;
    // The bodies go into a new life world; a refused body refuses the whole record.
    prepared.life = std::make_unique<LifeWorld>();
    prepared.life->Restore(&s.creatures, *prepared.world);
    prepared.life->RestoreStats(&s.lifeStats);
    if (s.hasPlayground) {
      // Playground runs are restored here with the game modes; this build has none to run.
      throw InvalidDataError("Invalid playground run");
    }
  } catch (const std::out_of_range&) {
    SandWorld::Configure(oldW, oldH);
    throw InvalidDataError("Invalid save");
  } catch (...) {
    SandWorld::Configure(oldW, oldH);
    throw;
  }
  // The old world is still the live one until the commit, so its size must be in force again.
  SandWorld::Configure(oldW, oldH);
  // The grid's arrays now live in the new world; keep only the rest of the record.
  const SavedWorld& s = fitted;
  SavedWorld& r = prepared.record;
  r.scene = s.scene;
  r.power = s.power;
  r.progress = s.progress;
  r.galleryPage = s.galleryPage;
  r.playback = s.playback;
  r.brushRadius = s.brushRadius;
  return prepared;
}

// The static size follows the new grid before that grid is moved into place, and the canvas is
// replaced after it. Scene, power and playback stay in the prepared record for the caller to
// apply.
void WorldSession::CommitWorld(PreparedWorld& prepared) {
  SandWorld::Configure(prepared.world->Width(), prepared.world->Height());
  world = std::move(prepared.world);
  life = std::move(prepared.life);
  // The playground run takes its place here.
  if (view) ReplaceCanvas();
  carried = SavedWorld();
}

// Returns true when the caller should refit the world. Both canvas flags are cleared here, so each
// can trigger this only once.
bool WorldSession::TakeScreen(int width, int height, bool force) {
  // Campaign levels (expanded or not) and playgrounds join the change test here.
  if (!force && width == canvasWidth && height == canvasHeight && !canvasExpanded && !canvasPlayground) return false;
  // Remember the screen first: a world that cannot be refitted is kept as it is and not tried
  // again every frame.
  canvasWidth = width;
  canvasHeight = height;
  canvasExpanded = false;
  canvasPlayground = false;
  return true;
}

// An empty result means the refit failed. A shift of 0 is a success in which nothing has to move
// sideways.
std::optional<int> WorldSession::Refit(float aspect, int span, bool preset, const Extras& extras) {
  const SavedWorld source = Snapshot(extras);
  int shift = 0;
  try {
    CanvasResize::Size size = CanvasResize::FitDimensions(source, aspect, span);
    SavedWorld record = CanvasResize::Reframe(source, size.width, size.height, preset);
    shift = CanvasResize::Shift(source.width, size.width);
    // The new grid is filled before it replaces the old one, so a failure keeps the world.
    std::unique_ptr<SandWorld> grid = BuildWorld(record);
    // The bodies move into the same life world; a refusal keeps them and the grid.
    life->Restore(&record.creatures, *grid);
    world = std::move(grid);
  } catch (const std::exception& e) {
    Log::Warning(std::string("Canvas refit kept the world: ") + e.what());
    return std::nullopt;
  }
  ReplaceCanvas();
  // Unspent time from before the refit is dropped, so it adds no steps afterwards.
  accum = 0;
  return shift;
}

// ------------------------------------------------------------------------------------- saving

void WorldSession::QueueAutosave(bool acknowledge, const Extras& extras) {
  if (captureReview || !sessionStarted) {
    // Playground progress is saved here with the game modes.
    BrowserPersistence::Flush(false);
    return;
  }
  // The copy is taken here; the text is made and written by the save writer.
  saveWriter->Submit(ResumePath(), Snapshot(extras), acknowledge);
}

// Applies the outcomes of finished background saves to the session. Waiting first makes sure that
// submitted saves are among them.
void WorldSession::SettleSaves(bool wait) {
  if (wait) saveWriter->Wait();
  for (const SaveWriter::Done& done : saveWriter->Finished()) {
    if (done.ok) {
      BrowserPersistence::Flush(done.acknowledge);
      storageUnavailable = false;
    } else {
      // The player is told once per run of failures; the notice alone is drawn nowhere.
      if (!storageUnavailable) overlays_.modal = "Could not save on this device";
      // Set after the test above, so failed, failed, saved, failed raises the dialog twice but the
      // note three times.
      storageUnavailable = true;
      Log::Warning("Autosave failed: " + done.error);
      if (done.acknowledge) BrowserPersistence::ReportFailure();
      overlays_.Note("Could not save on this device");
    }
    // Playground progress is saved here with the game modes.
  }
}

void WorldSession::AutosaveTick(bool running, const Extras& extras) {
  if (!sessionStarted || !running) return;
  float now = clock_.Now();
  if (now < nextAutosave) return;
  // Counting from now rather than from the missed deadline means a long pause leads to one save,
  // not several.
  nextAutosave = now + AutosaveSeconds;
  QueueAutosave(false, extras);
}

// Unlike the autosave, the text is made and written before this returns, so the message shown
// reflects the real outcome.
void WorldSession::Save(const Extras& extras) {
  if (captureReview) return;
  // While a campaign level runs: "Challenge progress is saved automatically".
  try {
    SaveStore::Write(savePath, Snapshot(extras).ToJson(), SavedRecords::World);
  } catch (const std::exception&) {
    storageUnavailable = true;
    overlays_.modal = "Could not save this world. Please check available device storage.";
    return;
  }
  BrowserPersistence::Flush(false);
  storageUnavailable = false;
  overlays_.Note("World saved on this device");
}

bool WorldSession::HasResume() const { return SaveStore::Exists(ResumePath()) || SaveStore::Exists(savePath); }

bool WorldSession::HasSavedWorld() const { return SaveStore::Exists(savePath); }

// The autosave wins over the manual slot. The slot's path is returned even if that file does not
// exist, so ask HasResume first.
std::string WorldSession::ResumeSource() const { return SaveStore::Exists(ResumePath()) ? ResumePath() : savePath; }

}  // namespace Kestrum2D
