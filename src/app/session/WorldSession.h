#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/session/BodyOutlinePass.h"
#include "app/session/SaveWriter.h"
#include "app/session/SavedWorld.h"
#include "engine/graphics/Texture2D.h"
#include "life/LifeWorld.h"
#include "render/MaterialCanvas.h"
#include "render/NativeBodies.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

// The running world: the grid, its bodies, the material canvas and body renderer that draw it,
// stepping, undo, the storage paths and the saves in flight.
class WorldSession {
 public:
  // The step plan of the current frame (process-wide).
  static inline int plannedFrame = -1;
  static inline int plannedSteps = 0;
  static inline int plannedDone = 0;

  // Storage.
  std::string root;
  std::string savePath;
  bool storageUnavailable = false;
  bool captureReview = false;  // review runs write nothing
  int progress = 0;
  float nextAutosave = 30;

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
};

}  // namespace Kestrum2D
