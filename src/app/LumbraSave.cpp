#include <algorithm>
#include <cmath>

#include "app/FramePacing.h"
#include "app/Lumbra.h"
#include "app/SaveStore.h"
#include "app/SpeciesGallery.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {

using Engine::Log;

// ------------------------------------------------------------------------------------ capture

SavedWorld Lumbra::Snapshot() const {
  SavedWorld s(world->Save(scene, power, progress));
  s.creatures = life->Snapshot();
  s.lifeStats = life->SaveStats();
  s.brushRadius = brush;
  s.playback = playback;
  s.galleryPage = galleryPage;
  s.hasPlayground = false;  // a running playground saves its run here
  return s;
}

void Lumbra::Backup() { undo = Snapshot(); }

// ------------------------------------------------------------------------------------ restore

Lumbra::PreparedWorld Lumbra::PrepareRestore(const SavedWorld& original) const {
  // A running campaign level ends here first.
  const int oldW = SandWorld::W;
  const int oldH = SandWorld::H;
  PreparedWorld prepared;
  SavedWorld fitted;
  try {
    SandWorld::Configure(original.width, original.height);
    prepared.world = std::make_unique<SandWorld>();
    prepared.world->Restore(original);
    // A sound record is refitted to the screen; one that cannot be is refused here.
    fitted = FitRecord(original);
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

void Lumbra::CommitRestore(PreparedWorld prepared) {
  const SavedWorld& s = prepared.record;
  SandWorld::Configure(prepared.world->Width(), prepared.world->Height());
  world = std::move(prepared.world);
  life = std::move(prepared.life);
  // The playground run takes its place here.
  if (view) ReplaceCanvas();
  carried = SavedWorld();

  worldView.overview = true;
  worldView.zoom = 1;
  worldView.center = {world->Width() / 2.0f, world->Height() / 2.0f};
  RebaseSounds();  // a restore plays no old reactions, blasts or roars

  scene = s.scene;
  brush = s.brushRadius <= 0 ? 4 : std::min(s.brushRadius, 24);
  playback = s.playback > 0 ? std::clamp(s.playback, 0.1f, 4.0f) : 1.0f;  // NaN fails "> 0"
  power = s.power;
  progress |= s.progress;
  galleryPage = SpeciesGallery::ClampPage(s.galleryPage);

  activeExperiment = -1;
  menu = false;
  paused = true;
  sessionStarted = true;
  paintActions = 1;
  gardenGuidePhase = 3;
  habitatParts = 0;
  stroke = false;
  previous = false;
  connected = world->Circuits.PoweredLamps > 0;
  pendingFlowerId = 0;
  circuitTouched = false;
  pollinationBaseline = 0;
  if (bodies) bodies->Render(*world, Bodies(), clock, false);
  if (view) view->Draw(*world, true, 0);
}

void Lumbra::Restore(const SavedWorld& s) { CommitRestore(PrepareRestore(s)); }

// ------------------------------------------------------------------------------------- files

bool Lumbra::LoadWorld(const std::string& path) {
  // While a campaign level runs: "Return to the sandbox before loading a world".
  undo = Snapshot();
  try {
    PreparedWorld prepared = SaveStore::Read<PreparedWorld>(
        path, [this](const std::string& text) { return PrepareRestore(SavedWorld::FromJson(text)); });
    CommitRestore(std::move(prepared));
  } catch (const std::exception& e) {
    Log::Warning(std::string("Saved world rejected: ") + e.what());
    modal = "The saved world could not be read. Your current world is unchanged.";
    return false;
  }
  Note("World restored \xC2\xB7 paused");
  return true;
}

void Lumbra::Autosave(bool acknowledge) {
  QueueAutosave(acknowledge);
  SettleSaves(true);
}

void Lumbra::QueueAutosave(bool acknowledge) {
  if (captureReview || !sessionStarted) {
    // Playground progress is saved here with the game modes.
    BrowserPersistence::Flush(false);
    return;
  }
  // The copy is taken here; the text is made and written by the save writer.
  saveWriter->Submit(ResumePath(), Snapshot(), acknowledge);
}

void Lumbra::SettleSaves(bool wait) {
  if (wait) saveWriter->Wait();
  for (const SaveWriter::Done& done : saveWriter->Finished()) {
    if (done.ok) {
      BrowserPersistence::Flush(done.acknowledge);
      storageUnavailable = false;
    } else {
      // The player is told once per run of failures; the notice alone is drawn nowhere.
      if (!storageUnavailable) modal = "Could not save on this device";
      storageUnavailable = true;
      Log::Warning("Autosave failed: " + done.error);
      if (done.acknowledge) BrowserPersistence::ReportFailure();
      Note("Could not save on this device");
    }
    // Playground progress is saved here with the game modes.
  }
}

bool Lumbra::HasResume() const { return SaveStore::Exists(ResumePath()) || SaveStore::Exists(savePath); }

bool Lumbra::HasSavedWorld() const { return SaveStore::Exists(savePath); }

void Lumbra::ResumeWorld() {
  if (!HasResume()) {
    StartBlankSandbox();
    return;
  }
  std::string path = SaveStore::Exists(ResumePath()) ? ResumePath() : savePath;
  if (!LoadWorld(path)) return;
  paused = false;  // a playground run would wait paused for its first tool
  nextAutosave = Now() + AutosaveSeconds;
}

void Lumbra::Save() {
  if (captureReview) return;
  // While a campaign level runs: "Challenge progress is saved automatically".
  try {
    SaveStore::Write(savePath, Snapshot().ToJson(), SaveWriter::WorldReadable);
  } catch (const std::exception&) {
    storageUnavailable = true;
    modal = "Could not save this world. Please check available device storage.";
    return;
  }
  BrowserPersistence::Flush(false);
  storageUnavailable = false;
  Note("World saved on this device");
}

void Lumbra::Load() {
  if (SaveStore::Exists(savePath)) LoadWorld(savePath);
  else Note("No saved world yet");
}

}  // namespace Kestrum2D
