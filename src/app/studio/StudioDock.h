/*
 * Declares an immediate-mode drawer that keeps no state of its own, only references to the objects
 * it reads and changes. UiFrameState has to run before DrawerUI in a frame, because the drawing
 * goes by the layout it fills in. The other methods are pieces of that drawing or the actions
 * behind its buttons.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Rect.h"
#include "engine/graphics/Color.h"

namespace Kestrum2D {

// Forward declarations are enough here because these types appear only as references.
class AppClock;
class Guides;
class HomeMenu;
class Overlays;
class SoundAndFeel;
class StageView;
class StudioHost;
class StudioState;
class WorldSession;

// The drawer's frame: its tabs, the header buttons, the control rows, the scene settings and
// the view controls, laid out from the kit's state of the frame.
class StudioDock {
 public:
  // Nothing is copied or owned, so every object passed in must outlive the dock.
  StudioDock(StudioState& studio, const AppClock& clock, WorldSession& session, Overlays& overlays,
             StageView& stage, const HomeMenu& home, Guides& guides, const SoundAndFeel& feel, StudioHost& host)
      : studio_(studio), clock_(clock), session_(session), overlays_(overlays), stage_(stage), home_(home),
        guides_(guides), feel_(feel), host_(host) {}

  // The kit's state of the frame, filled from the app's.
  void UiFrameState();
  void DrawerUI();
  bool DockButton(const Engine::Rect& r, std::string_view glyph, std::string_view title, bool active,
                  bool showLabel);
  static std::string DockKey(const Engine::Rect& r, std::string_view glyph, std::string_view title);
  static Engine::Color DockAccent(std::string_view glyph);
  void HeaderButton(int which, const Engine::Rect& r, bool showLabel);
  void CompactHeader();
  void SlimHeader();
  void ButtonRow();
  void ToggleDrawerTools();
  void StudioControls(float y);
  void CompactStudioControls();
  void ControlAction(int button);
  void ClearWorld();
  void SettingsRow(float y, float x, float width, float rowHeight);
  void SceneSettingControl(const Engine::Rect& r, int setting, bool titled);
  void ViewControlRow(float x, float y, float width, float height);
  void CompactCurrentTool();
  std::string SceneSettingTitle(int setting) const;
  std::string SceneSettingValue(int setting) const;
  static std::string_view SceneSettingGlyph(int setting);
  // A negative direction asks about the minus button, any other about plus.
  bool SceneSettingEnabled(int setting, int direction) const;
  void AdjustSceneSetting(int setting, int direction);

 private:
  StudioState& studio_;
  const AppClock& clock_;
  WorldSession& session_;
  Overlays& overlays_;
  StageView& stage_;
  // Read only: the dock takes the menu and the tap suppression from it, and goes home through
  // host_.
  const HomeMenu& home_;
  Guides& guides_;
  const SoundAndFeel& feel_;
  StudioHost& host_;
};

}  // namespace Kestrum2D
