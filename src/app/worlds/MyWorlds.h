#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/AppClock.h"
#include "app/session/SavedWorld.h"
#include "app/worlds/CreationIndex.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/graphics/Texture2D.h"

namespace Engine {
class Gui;
}

namespace Kestrum2D {

class HomeMenu;
class Overlays;
class SoundAndFeel;
class UiKit;
class WorldSession;
class WorldView;

// What My worlds asks of the app: the record of the running world, and a kept world loaded in
// its place (which resets the view, the studio and the guides too).
class MyWorldsHost {
 public:
  virtual SavedWorld Snapshot() const = 0;
  virtual bool LoadWorld(const std::string& path) = 0;

 protected:
  ~MyWorldsHost() = default;
};

// My worlds: the ring of kept worlds with their pictures, and the snap that keeps one.
class MyWorlds {
 public:
  static constexpr int ThumbWidth = 240;
  static constexpr float SnapFlashSeconds = 0.3f;

  // ui: the studio's interface kit, which draws the page and the snap chip.
  MyWorlds(const AppClock& clock, WorldSession& session, Overlays& overlays, SoundAndFeel& feel, HomeMenu& home,
           UiKit& ui, MyWorldsHost& host)
      : clock_(clock), session_(session), overlays_(overlays), feel_(feel), home_(home), ui_(ui), host_(host) {}

  // --- Files ---
  std::string CreationsDir() const;
  std::string CreationIndexPath() const;
  std::string CreationWorld(int slot) const;
  std::string CreationThumb(int slot) const;
  void LoadCreations();
  int CreationCount();
  // Loads the creation at list position `index` (0 the newest), paused; false when there is none
  // or it could not be read.
  bool LoadCreation(int index);
  const Engine::Texture2D* CreationTexture(int slot);

  // --- Snap ---
  // Keeps the running world and its picture in the next slot of the ring.
  bool SnapWorld();
  Engine::Rect SnapChip(const WorldView& view) const;
  bool OverSnapChip(Engine::Vec2 p, const WorldView& view) const;
  void SnapChipUI(const WorldView& view);
  void SnapFlashUI(const WorldView& view);

  // --- Page ---
  void OpenCreations();
  static int CreationColumns(float width);
  float CreationsPageHeight(float width);
  void CreationsPage(float x, float y, float width);
  std::string CreationLabel(int index) const;
  void ShareCreation(int slot);
  Engine::Rect MyWorldsButton() const;
  void MyWorldsButtonUI();
  void CreationsHomeUI(Engine::Gui& gui);
  void CreationsKeys();

  std::optional<CreationIndex> creations;  // loaded on first use
  std::string creationsOverride;           // a folder in place of UserData/creations
  std::map<int, std::shared_ptr<Engine::Texture2D>> creationThumbs;
  bool snapBusy = false;
  float snapFlashAt = -10;

 private:
  // One tile of the page; true when it was tapped, which ends the page.
  bool CreationTile(int index, const Engine::Rect& tile);

  const AppClock& clock_;
  WorldSession& session_;
  Overlays& overlays_;
  SoundAndFeel& feel_;
  HomeMenu& home_;
  UiKit& ui_;
  MyWorldsHost& host_;
};

}  // namespace Kestrum2D
