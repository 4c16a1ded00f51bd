#pragma once

#include <string>

#include "app/AppClock.h"
#include "engine/core/Rect.h"
#include "engine/core/Routine.h"
#include "media/ReplayRecorder.h"

namespace Engine {
class Component;
}

namespace Kestrum2D {

class HomeMenu;
class Overlays;
class SoundAndFeel;
class StageView;
class UiKit;
class WorldSession;

// What the replays ask of the app: whether a game mode holds the world.
class ReplayHost {
 public:
  virtual bool CampaignActive() const = 0;
  virtual bool PlaygroundActive() const = 0;

 protected:
  ~ReplayHost() = default;
};

// Replay clips: the recorder of the last six seconds of the world view, the "Save replay" chip
// and the save, which encodes a looping GIF on its own thread, writes it into the oldest of six
// files under UserData/clips and shares it.
//
// The chip is offered whenever the sandbox holds a clip of two frames or more, and for 4 s after
// a save with its result.
class ReplayClips {
 public:
  static constexpr int ClipFps = ReplayRecorder::Fps;
  static constexpr int ClipSeconds = ReplayRecorder::Seconds;
  static constexpr int ClipWidth = ReplayRecorder::Width;
  static constexpr int ClipSlots = 6;
  static constexpr float OfferSeconds = 8;
  static constexpr float NoteSeconds = 4;
  static constexpr const char* ShareText = "Made in Quillory #Quillory";

  // owner: the component whose routines the recorder and the saves are.
  ReplayClips(const AppClock& clock, Engine::Component& owner, WorldSession& session, const StageView& stage,
              const HomeMenu& home, SoundAndFeel& feel, Overlays& overlays, UiKit& ui, const ReplayHost& host)
      : clock_(clock),
        owner_(owner),
        session_(session),
        stage_(stage),
        home_(home),
        feel_(feel),
        overlays_(overlays),
        ui_(ui),
        host_(host) {}

  std::string ClipsDir() const;

  // --- Recording ---
  bool ClipRecording() const;
  // Starts the recorder once; it runs at the end of every frame until the app ends.
  void StartClipRecorder();
  // One end of frame of the recorder: a frame when one is due, the offer, or the clip dropped on
  // the home menu.
  void RecorderTick();
  // Draws what the world view shows into a new frame; raises when it cannot.
  void CaptureClipFrame();

  // --- The chip and the save ---
  Engine::Rect ReplayChipRect() const;
  bool ReplayOfferVisible() const;
  bool OverReplayChip(float x, float y) const;
  void ReplayChipUI();
  // Starts a save; false when one runs already or fewer than 2 frames are held.
  bool SaveReplay();

  ReplayRecorder clipFrames;
  bool clipRecorder = false;
  bool clipBusy = false;
  float clipOfferAt = -100;
  std::string clipNote;
  float clipNoteAt = -100;

 private:
  Engine::Routine ClipRecorder();
  Engine::Routine SaveRoutine();
  bool InSandbox() const;

  const AppClock& clock_;
  Engine::Component& owner_;
  WorldSession& session_;
  const StageView& stage_;
  const HomeMenu& home_;
  SoundAndFeel& feel_;
  Overlays& overlays_;
  UiKit& ui_;
  const ReplayHost& host_;
};

}  // namespace Kestrum2D
