// Worlds in and out: the world session builds and writes records; restoring one also resets
// the view, the studio, the sounds and the guides here.
#include <algorithm>

#include "app/Lumbra.h"
#include "app/scenes/SpeciesGallery.h"
#include "app/session/SavedRecords.h"
#include "app/studio/Brush.h"
#include "engine/core/Log.h"

namespace Kestrum2D {

using Engine::Log;

WorldSession::Extras Lumbra::RecordExtras() const { return {studio_.brush, gallery_.galleryPage}; }

SavedWorld Lumbra::Snapshot() const { return session_.Snapshot(RecordExtras()); }

void Lumbra::Backup() { session_.Backup(RecordExtras()); }

WorldSession::PreparedWorld Lumbra::PrepareRestore(const SavedWorld& s) const {
  return session_.PrepareRestore(s, SnapshotCanvasAspect(s));
}

void Lumbra::CommitRestore(WorldSession::PreparedWorld prepared) {
  const SavedWorld& s = prepared.record;
  session_.CommitWorld(prepared);

  stage_.worldView.overview = true;
  stage_.worldView.zoom = 1;
  stage_.worldView.center = {session_.world->Width() / 2.0f, session_.world->Height() / 2.0f};
  RebaseSounds();  // a restore plays no old reactions, blasts or roars

  session_.scene = s.scene;
  studio_.brush = s.brushRadius <= 0 ? 4 : std::min(s.brushRadius, Brush::MaxRadius);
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
  session_.DrawNow();
}

void Lumbra::Restore(const SavedWorld& s) { CommitRestore(PrepareRestore(s)); }

bool Lumbra::LoadWorld(const std::string& path) {
  // While a campaign level runs: "Return to the sandbox before loading a world".
  session_.undo = Snapshot();
  SaveStore::ReadReport report;
  try {
    WorldSession::PreparedWorld prepared = SaveStore::Read<WorldSession::PreparedWorld>(
        path, SavedRecords::World,
        [this](const std::string& text) { return PrepareRestore(SavedWorld::FromJson(text)); }, &report);
    CommitRestore(std::move(prepared));
  } catch (const std::exception& e) {
    Log::Warning(std::string("Saved world rejected: ") + e.what() + " (" + SaveStore::Reason(e) + ")");
    overlays_.modal = "The saved world could not be read. Your current world is unchanged.";
    return false;
  }
  if (report.fromBackup && !report.currentError.empty()) {
    // The newest file was damaged: say so, and that the world open is the one saved before it.
    Log::Warning("Latest saved world " + path + " unreadable (" + report.currentError + "); opened its previous version");
    Note(path == session_.ResumePath() ? "The latest autosave could not be read \xC2\xB7 the one before it is open"
                                       : "The latest save could not be read \xC2\xB7 the one before it is open");
    return true;
  }
  Note("World restored \xC2\xB7 paused");
  return true;
}

void Lumbra::Autosave(bool acknowledge) {
  QueueAutosave(acknowledge);
  SettleSaves(true);
}

void Lumbra::QueueAutosave(bool acknowledge) { session_.QueueAutosave(acknowledge, RecordExtras()); }

void Lumbra::SettleSaves(bool wait) { session_.SettleSaves(wait); }

bool Lumbra::HasResume() const { return session_.HasResume(); }

bool Lumbra::HasSavedWorld() const { return session_.HasSavedWorld(); }

void Lumbra::ResumeWorld() {
  if (!HasResume()) {
    StartBlankSandbox();
    return;
  }
  if (!LoadWorld(session_.ResumeSource())) return;
  session_.paused = false;  // a playground run would wait paused for its first tool
  session_.nextAutosave = Now() + AutosaveSeconds;
}

void Lumbra::Save() { session_.Save(RecordExtras()); }

void Lumbra::Load() {
  if (SaveStore::Exists(session_.savePath)) LoadWorld(session_.savePath);
  else Note("No saved world yet");
}

}  // namespace Kestrum2D
