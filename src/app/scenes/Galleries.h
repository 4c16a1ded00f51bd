#pragma once

#include <string_view>

#include "app/AppClock.h"
#include "app/session/SavedWorld.h"
#include "engine/core/Vec2.h"

namespace Kestrum2D {

class HomeMenu;
class StageView;
class StudioState;
class WorldSession;

// What the gallery needs from the operations still on the main component.
class GalleryHost {
 public:
  virtual SavedWorld Snapshot() const = 0;
  virtual void RebaseSounds() = 0;

 protected:
  ~GalleryHost() = default;
};

// The species gallery scene: the page on its shelves, turning it, and its navigation panel.
class Galleries {
 public:
  struct Parts {
    WorldSession& session;
    StageView& stage;
    StudioState& studio;
    const HomeMenu& home;
  };

  Galleries(const AppClock& clock, GalleryHost& host, Parts parts) : clock_(clock), host_(host), parts_(parts) {}

  static int GalleryPageCount();
  static Engine::Vec2 GalleryPosition(int slot, int width, int height);
  void PopulateGallery();
  // One page back (-1) or on (+1), keeping the page left as the undo state; false at either end.
  bool TurnGalleryPage(int direction);
  void GalleryNavigation();
  bool OverGalleryNavigation(float px, float py) const;
  bool Button(std::string_view icon, float x, float y, float width, float height, bool active);
  void GalleryKeys();

  int galleryPage = 0;

 private:
  const AppClock& clock_;
  GalleryHost& host_;
  Parts parts_;
};

}  // namespace Kestrum2D
