#pragma once

#include <string>

#include "app/AppClock.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "ui/ToastQueue.h"

namespace Kestrum2D {

class Guides;
class HomeMenu;
class OverlaysHost;
class PlayerProfile;
class SoundAndFeel;
class StudioState;
class WorldSession;

// What is drawn over the world: the modal card, the periodic table card, the live notice, the
// discovery toasts and the world's fade-in.
class Overlays {
 public:
  static constexpr float NoticeSeconds = 3;

  Overlays(const AppClock& clock, StudioState& studio, const WorldSession& session, const HomeMenu& home,
           const Guides& guides, const SoundAndFeel& feel, const PlayerProfile& profile, OverlaysHost& host)
      : clock_(clock), studio_(studio), session_(session), home_(home), guides_(guides), feel_(feel),
        profile_(profile), host_(host) {}

  // The live notice, shown for NoticeSeconds.
  void Note(const std::string& text);

  void Modal();
  // The live notice as a line above the drawer, so that every placement and refusal is answered.
  void NoticeUI();
  void PeriodicTableUI();
  void DiscoveryToastUI();
  Engine::Rect DiscoveryToastRect() const;
  void PlayToastCue(int code);
  void WorldFadeUI();

  std::string modal;
  Engine::Vec2 modalScroll;
  std::string notice;
  float noticeUntil = 0;
  ToastQueue discoveryToasts;
  bool discoveryToastCapture = false;

 private:
  void PeriodicFooter(float x, float fy, float W);

  const AppClock& clock_;
  StudioState& studio_;
  const WorldSession& session_;
  const HomeMenu& home_;
  const Guides& guides_;
  const SoundAndFeel& feel_;
  const PlayerProfile& profile_;
  OverlaysHost& host_;
};

}  // namespace Kestrum2D
