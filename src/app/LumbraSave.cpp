#include <algorithm>
#include <cmath>

#include "app/session/FramePacing.h"
#include "app/Lumbra.h"
#include "app/session/SaveStore.h"
#include "app/scenes/SpeciesGallery.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {

using Engine::Log;

// ------------------------------------------------------------------------------------ capture

SavedWorld Lumbra::Snapshot() const {
  SavedWorld s(session_.world->Save(session_.scene, session_.power, session_.progress));
  s.creatures = session_.life->Snapshot();
  s.lifeStats = session_.life->SaveStats();
  s.brushRadius = studio_.brush;
  s.playback = session_.playback;
  s.galleryPage = gallery_.galleryPage;
  s.hasPlayground = false;  // a running playground saves its run here
  return s;
}

void Lumbra::Backup() { session_.undo = Snapshot(); }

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
  session_.world = std::move(prepared.world);
  session_.life = std::move(prepared.life);
  // The playground run takes its place here.
  if (session_.view) ReplaceCanvas();
  session_.carried = SavedWorld();

  stage_.worldView.overview = true;
  stage_.worldView.zoom = 1;
  stage_.worldView.center = {session_.world->Width() / 2.0f, session_.world->Height() / 2.0f};
  RebaseSounds();  // a restore plays no old reactions, blasts or roars

  session_.scene = s.scene;
  studio_.brush = s.brushRadius <= 0 ? 4 : std::min(s.brushRadius, 24);
  session_.playback = s.playback > 0 ? std::clamp(s.playback, 0.1f, 4.0f) : 1.0f;  // NaN fails "> 0"
  session_.power = s.power;
  session_.progress |= s.progress;
  gallery_.galleryPage = SpeciesGallery::ClampPage(s.galleryPage);

  guides_.activeExperiment = -1;
  home_.menu = false;
  session_.paused = true;
  session_.sessionStarted = true;
  session_.paintActions = 1;
  guides_.gardenGuidePhase = 3;
  guides_.habitatParts = 0;
  studio_.stroke = false;
  studio_.previous = false;
  session_.connected = session_.world->Circuits.PoweredLamps > 0;
  guides_.pendingFlowerId = 0;
  guides_.circuitTouched = false;
  guides_.pollinationBaseline = 0;
  if (session_.bodies) session_.bodies->Render(*session_.world, Bodies(), session_.clock, false);
  if (session_.view) session_.view->Draw(*session_.world, true, 0);
}

void Lumbra::Restore(const SavedWorld& s) { CommitRestore(PrepareRestore(s)); }

// ------------------------------------------------------------------------------------- files

bool Lumbra::LoadWorld(const std::string& path) {
  // While a campaign level runs: "Return to the sandbox before loading a world".
  session_.undo = Snapshot();
  try {
    PreparedWorld prepared = SaveStore::Read<PreparedWorld>(
        path, [this](const std::string& text) { return PrepareRestore(SavedWorld::FromJson(text)); });
    CommitRestore(std::move(prepared));
  } catch (const std::exception& e) {
    Log::Warning(std::string("Saved world rejected: ") + e.what());
    overlays_.modal = "The saved world could not be read. Your current world is unchanged.";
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
  if (session_.captureReview || !session_.sessionStarted) {
    // Playground progress is saved here with the game modes.
    BrowserPersistence::Flush(false);
    return;
  }
  // The copy is taken here; the text is made and written by the save writer.
  session_.saveWriter->Submit(ResumePath(), Snapshot(), acknowledge);
}

void Lumbra::SettleSaves(bool wait) {
  if (wait) session_.saveWriter->Wait();
  for (const SaveWriter::Done& done : session_.saveWriter->Finished()) {
    if (done.ok) {
      BrowserPersistence::Flush(done.acknowledge);
      session_.storageUnavailable = false;
    } else {
      // The player is told once per run of failures; the notice alone is drawn nowhere.
      if (!session_.storageUnavailable) overlays_.modal = "Could not save on this device";
      session_.storageUnavailable = true;
      Log::Warning("Autosave failed: " + done.error);
      if (done.acknowledge) BrowserPersistence::ReportFailure();
      Note("Could not save on this device");
    }
    // Playground progress is saved here with the game modes.
  }
}

bool Lumbra::HasResume() const { return SaveStore::Exists(ResumePath()) || SaveStore::Exists(session_.savePath); }

bool Lumbra::HasSavedWorld() const { return SaveStore::Exists(session_.savePath); }

void Lumbra::ResumeWorld() {
  if (!HasResume()) {
    StartBlankSandbox();
    return;
  }
  std::string path = SaveStore::Exists(ResumePath()) ? ResumePath() : session_.savePath;
  if (!LoadWorld(path)) return;
  session_.paused = false;  // a playground run would wait paused for its first tool
  session_.nextAutosave = Now() + AutosaveSeconds;
}

void Lumbra::Save() {
  if (session_.captureReview) return;
  // While a campaign level runs: "Challenge progress is saved automatically".
  try {
    SaveStore::Write(session_.savePath, Snapshot().ToJson(), SaveWriter::WorldReadable);
  } catch (const std::exception&) {
    session_.storageUnavailable = true;
    overlays_.modal = "Could not save this world. Please check available device storage.";
    return;
  }
  BrowserPersistence::Flush(false);
  session_.storageUnavailable = false;
  Note("World saved on this device");
}

void Lumbra::Load() {
  if (SaveStore::Exists(session_.savePath)) LoadWorld(session_.savePath);
  else Note("No saved world yet");
}

}  // namespace Kestrum2D
