#pragma once

#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "ui/StudioItems.h"

namespace Kestrum2D {

class AppClock;
class HomeMenu;
class Overlays;
class SoundAndFeel;
class StageView;
class StudioHost;
class StudioState;
class WorldSession;

// The drawer's catalogue: the query of the tab and category, the category strip, the item row
// with its stars and scroll, the search field, the collection preferences and the animated
// previews.
class Drawer {
 public:
  Drawer(StudioState& studio, const AppClock& clock, WorldSession& session, const Overlays& overlays,
         StageView& stage, HomeMenu& home, SoundAndFeel& feel, StudioHost& host)
      : studio_(studio), clock_(clock), session_(session), overlays_(overlays), stage_(stage), home_(home),
        feel_(feel), host_(host) {}

  void LoadCollectionPreferences();
  DrawerQuery Query() const;
  std::vector<int> Items() const;
  bool TokenSelected(int token) const;
  void ToggleFavourite(int token);
  void OpenPeriodicCollection();
  // The wheel and a drag over the item row scroll it.
  void DrawerScroll(Engine::Vec2 p, float wheel);
  void DrawerDrag(Engine::Vec2 p);
  void ChooseTab(int index, bool compact);
  void CategoryStrip();
  void DrawerCategoryPicture(int index, const Engine::Rect& r);
  void ItemRow();
  void SearchField(const Engine::Rect& r, float corner, float placeholderSize);
  // The species whose previews animate now.
  std::vector<int> AnimatedPreviewIds() const;
  void AnimatePreviews();

 private:
  StudioState& studio_;
  const AppClock& clock_;
  WorldSession& session_;
  const Overlays& overlays_;
  StageView& stage_;
  HomeMenu& home_;
  SoundAndFeel& feel_;
  StudioHost& host_;
};

}  // namespace Kestrum2D
