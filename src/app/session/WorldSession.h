#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppClock.h"
#include "app/overlays/Overlays.h"
#include "app/session/BodyOutlinePass.h"
#include "app/session/SaveStore.h"
#include "app/session/SaveWriter.h"
#include "app/session/SavedWorld.h"
#include "app/session/BodyPlacement.h"
#include "engine/graphics/Texture2D.h"
#include "life/LifeWorld.h"
#include "render/MaterialCanvas.h"
#include "render/NativeBodies.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

class WorldView;

// The running world: the grid, its bodies, the material canvas and body renderer that draw it,
// stepping, undo, the storage paths and the saves in flight.
class WorldSession {
 public:
  static constexpr float AutosaveSeconds = 30;

  // The step plan of the current frame (process-wide).
  static inline int plannedFrame = -1;
  static inline int plannedSteps = 0;
  static inline int plannedDone = 0;

  // What a record carries besides the grid and the bodies, taken from the studio and gallery.
  struct Extras {
    int brush = 4;
    int galleryPage = 0;
  };

  // A record checked and built into new world objects, not yet in place.
  struct PreparedWorld {
    std::unique_ptr<SandWorld> world;
    std::unique_ptr<LifeWorld> life;
    SavedWorld record;  // the record's fields besides the grid and the bodies
  };

  WorldSession(const AppClock& clock, Overlays& overlays) : clock_(clock), overlays_(overlays) {}

  // --- Storage ---
  // Phones and the browser keep files in the persistent data folder; desktop uses the first
  // folder holding "AGENTS.md" from the app's data folder upwards, else the persistent folder.
  static std::filesystem::path ChooseRoot(bool desktop, const std::filesystem::path& dataFolder,
                                          const std::filesystem::path& persistentFolder);
  void PrepareStorage(bool diagnostics);
  std::string UserFile(const std::string& name) const;
  std::string ProgressPath() const;
  std::string ResumePath() const;
  void LoadProgress();
  void SaveText(const std::string& path, const std::string& text, const RecordKind& kind);

  // --- The world objects ---
  // Creates the grid, the canvas and the body renderer of the first world.
  void Create();
  void Dispose();
  // A new material canvas for the current world, keeping the heat view.
  void ReplaceCanvas();
  // An empty grid of the scene presets' size and an empty life layer.
  void NewPresetWorld(int scene);
  void ClearLife();
  // The playground record kept from the last restore goes with the bodies.
  void ClearCarried();
  bool SpawnBody(const BodyPlacement& body);
  // The species placed at a cell, with its notice.
  void PlaceBody(int species, float x, float y);
  void EraseBodies(float x, float y, int brush);
  bool PlaceDevice(int type, int x, int y);
  static std::unique_ptr<SandWorld> BuildWorld(const SavedWorld& record);

  // --- Bodies ---
  BodySet Bodies() const;
  // Hash of everything that changes how the bodies look.
  std::int64_t BodyInputs(int selectedLife) const;
  void RebuildGeometry();
  // The paced body render of a frame; geometry: the frame's steps rebuilt the collision geometry.
  void RenderBodies(bool geometry, int selectedLife);
  // Both layers drawn once for the world as it stands (after a restore or a new scene).
  void DrawNow();
  RgbaF OutlineInk() const;
  void OutlineBodies(int frame);
  // used (when given) becomes the boxes outside which the texture is transparent.
  std::shared_ptr<Engine::Texture2D> OutlinedBodies(std::vector<PixelPainter::Box>* used) const;

  // --- Stepping ---
  int MaxStepsPerFrame() const;
  int SimulationSteps(float& accumulator, float frameTime, float speed);
  void PlanFrameSteps(int count);
  bool GeometryDue();
  // One fixed step of the grid and the bodies; true when it rebuilt the collision geometry.
  bool StepSimulation(const WorldView& view);
  // Creatures that walk out of the visible part of the grid turn back.
  void KeepCreaturesOnScreen(const WorldView& view);
  // The scene goal of the first scenes; true when it was met just now.
  bool CheckSceneGoal();

  // --- Records ---
  SavedWorld Snapshot(const Extras& extras) const;
  void Backup(const Extras& extras) { undo = Snapshot(extras); }
  // The record refitted to a canvas of the aspect (itself before the first refit).
  SavedWorld FitRecord(const SavedWorld& saved, float aspect) const;
  // How many canvas areas wide the grid of a scene is.
  static int CanvasSpan(int scene);
  // Builds new world objects from a record; raises and changes nothing when it is not valid.
  PreparedWorld PrepareRestore(const SavedWorld& s, float aspect) const;
  // Puts prepared world objects in place, paused; the record's fields are left to the caller.
  void CommitWorld(PreparedWorld& prepared);
  // Refits the grid to a canvas of the aspect: the cells the world moved right, or nothing when
  // the world was kept as it is.
  std::optional<int> Refit(float aspect, int span, bool preset, const Extras& extras);
  // Whether the screen differs from the one the grid was fitted to; marks it as fitted.
  bool TakeScreen(int width, int height, bool force);

  // --- Saving ---
  // Hands a copy of the world to the save writer and returns at once (the timed autosave).
  void QueueAutosave(bool acknowledge, const Extras& extras);
  // Handles the background saves that have finished; with wait, every queued one first.
  void SettleSaves(bool wait);
  // The timed autosave, when it is due.
  void AutosaveTick(bool running, const Extras& extras);
  void Save(const Extras& extras);
  bool HasSavedWorld() const;
  bool HasResume() const;
  // The record to resume: the resume file, else the saved world.
  std::string ResumeSource() const;

  // Storage.
  std::string root;
  std::string savePath;
  bool storageUnavailable = false;
  bool captureReview = false;  // review runs write nothing
  int progress = 0;
  float nextAutosave = AutosaveSeconds;

  // The world objects.
  std::optional<SavedWorld> undo;
  std::unique_ptr<SandWorld> world;
  // The bodies of the running world; never null once the component woke.
  std::unique_ptr<LifeWorld> life = std::make_unique<LifeWorld>();
  std::unique_ptr<MaterialCanvas> view;
  std::unique_ptr<NativeBodies> bodies;
  std::shared_ptr<Engine::Texture2D> waterIcon;
  BodyOutlinePass outline;
  // The playground of the last restored record, kept as read until its layer owns it (see
  // SavedWorld).
  SavedWorld carried;
  std::unique_ptr<SaveWriter> saveWriter = std::make_unique<SaveWriter>();

  // Stepping.
  bool paused = false;
  bool sessionStarted = false;
  int scene = 0;
  float playback = 1;
  int paintActions = 0;
  float clock = 0;
  float accum = 0;
  float geometryClock = -1;
  float bodiesAt = 0;
  float bodiesIdleAt = 0;
  std::int64_t bodiesInputs = 0;
  bool power = false;
  bool connected = false;

  // The screen the grid was last fitted to.
  int canvasWidth = 0;
  int canvasHeight = 0;
  bool canvasExpanded = false;
  bool canvasPlayground = false;

 private:
  const AppClock& clock_;
  Overlays& overlays_;
};

}  // namespace Kestrum2D
