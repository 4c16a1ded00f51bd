/*
 * Keeps a rolling clip of the world view and turns it into a shared file on request. An endless
 * routine ticks at the end of each frame and captures when the recorder says a frame is due. The
 * chip calls SaveReplay, which starts a second routine that borrows the frames, waits for the
 * encoder, writes the file and shares it. clipBusy keeps the two apart: while it is set, no frame
 * is captured and no other save starts.
 */
#include "app/replays/ReplayClips.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>

#include "app/home/HomeMenu.h"
#include "app/overlays/Overlays.h"
#include "app/session/FramePacing.h"
#include "app/session/WorldSession.h"
#include "app/sound/SoundAndFeel.h"
#include "app/view/StageView.h"
#include "app/worlds/WorldThumbnail.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "media/PictureFile.h"
#include "media/ReplaySave.h"
#include "media/ShareBridge.h"
#include "ui/UiKit.h"
#include "ui/UiPalette.h"

namespace Kestrum2D {

using Engine::Rect;

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

std::string ReplayClips::ClipsDir() const {
  return (std::filesystem::path(session_.root) / "UserData" / "clips").string();
}

// ----------------------------------------------------------------------------------- record

bool ReplayClips::InSandbox() const { return !host_.CampaignActive() && !host_.PlaygroundActive() && !home_.menu; }

bool ReplayClips::ClipRecording() const {
  // A pause, a review capture or reduced motion stops new frames, but those already held stay and
  // can still be saved.
  return InSandbox() && !session_.paused && session_.world && session_.view && !session_.captureReview &&
         !feel_.reducedMotion;
}

void ReplayClips::StartClipRecorder() {
  if (clipRecorder) return;
  // The flag is never cleared here, so later calls do nothing.
  clipRecorder = true;
  owner_.StartRoutine(ClipRecorder());
}

Engine::Routine ReplayClips::ClipRecorder() {
  for (;;) {
    co_await Engine::EndOfFrame();
    RecorderTick();
  }
}

void ReplayClips::RecorderTick() {
  const float now = clock_.Now();
  if (ClipRecording() && !clipBusy) {
    if (clipFrames.Due(now)) {
      // An exception leaving this tick would end the recorder's routine, so a failed capture costs
      // just its own frame.
      try {
        CaptureClipFrame();
      } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("Replay frame skipped: ") + e.what());
      }
    }
  } else if (home_.menu) {
    clipFrames.Clear();
  }
  // The offer: a clip worth saving is held in the sandbox.
  if (InSandbox() && clipFrames.Count() >= 2) clipOfferAt = now;
}

// Needs a world, which RecorderTick ensures by asking ClipRecording first.
void ReplayClips::CaptureClipFrame() {
  const SandWorld& world = *session_.world;
  const WorldView& view = stage_.worldView;
  const float W = static_cast<float>(world.Width()), H = static_cast<float>(world.Height());
  // The visible part is taken as fractions of the world, cut at its edges. A centre at 100 with a
  // half width of 50 in a world 400 wide gives 0.125 to 0.375, so u is 0.25.
  const float x0 = Clamp01((view.center.x - view.HalfX()) / W), x1 = Clamp01((view.center.x + view.HalfX()) / W);
  const float y0 = Clamp01((view.center.y - view.HalfY()) / H), y1 = Clamp01((view.center.y + view.HalfY()) / H);
  const float u = x1 - x0, v = y1 - y0;
  const int h = ReplayRecorder::FrameHeight(u, v, world.Width(), world.Height());
  WorldThumbnail(session_).DrawCells(clipFrames.Target(h), Rect(x0, y0, u, v));
  // Reached only when the drawing succeeded, so a frame that raised is not kept.
  clipFrames.Keep();
}

// ------------------------------------------------------------------------------------- chip

Rect ReplayClips::ReplayChipRect() const {
  const UiLayout& l = ui_.layout;
  return {l.UIW - l.safeRight - 170 - 12, l.safeTop + 60, 170, 40};
}

bool ReplayClips::ReplayOfferVisible() const {
  if (!InSandbox()) return false;
  const float now = clock_.Now();
  // RecorderTick renews clipOfferAt on each tick that holds a clip, so the 8 s count from the last
  // such tick.
  return now - clipOfferAt < OfferSeconds || clipBusy || now - clipNoteAt < NoteSeconds;
}

bool ReplayClips::OverReplayChip(float x, float y) const {
  const Rect r = ReplayChipRect();
  // The right and bottom edges lie outside the chip.
  return ReplayOfferVisible() && x >= r.x && x < r.xMax() && y >= r.y && y < r.yMax();
}

void ReplayClips::ReplayChipUI() {
  if (!ReplayOfferVisible()) return;
  const float now = clock_.Now();
  const bool noted = now - clipNoteAt < NoteSeconds;
  const std::string label = clipBusy ? "Saving replay\u2026" : noted ? clipNote : "Save replay";
  const Engine::Color b = UiPalette::toyBerry;
  // Keeps 30% of the distance from white: 0.5 becomes 0.85, and 1 stays 1.
  const auto pale = [](float c) { return 1 + (c - 1) * 0.3f; };
  const Rect r = ReplayChipRect();
  const Rect face = ui_.UiFace(r, "replay-save", {pale(b.r), pale(b.g), pale(b.b), pale(b.a)}, false, -1);
  ui_.Glyph("Camera", Rect(face.x + 10, face.Center().y - 9, 18, 18), b);
  ui_.Caption(Rect(face.x + 34, face.y, face.width - 38, face.height), label, 12, true, ui_.homeInk,
              Engine::TextAnchor::MiddleLeft);
  // While the chip says "Saving" or shows a result, taps on it start nothing.
  if (!clipBusy && !noted && ui_.UiHit(r, "replay-save")) SaveReplay();
}

// ------------------------------------------------------------------------------------- save

bool ReplayClips::SaveReplay() {
  if (clipBusy || clipFrames.Count() < 2) return false;
  // Set before the routine starts, so the recorder is already at rest when the frames are lent.
  clipBusy = true;
  owner_.StartRoutine(SaveRoutine());
  return true;
}

Engine::Routine ReplayClips::SaveRoutine() {
  // The recorder rests while the save runs, so the save borrows its frames instead of a copy.
  auto save = std::make_unique<ReplaySave>(clipFrames.Lend(), ClipWidth, clipFrames.Height());
  while (!save->Done()) co_await Engine::NextFrame();
  // The frames go back before any file work, so a failed write cannot lose them.
  clipFrames.Return(save->TakeFrames());
  std::string failure = save->Failure();
  std::string path;
  if (failure.empty() && !save->Bytes().empty()) {
    try {
      const std::string dir = ClipsDir();
      Engine::Files::CreateDirectories(Engine::Files::Path(dir));
      // The new clip replaces the one in the oldest slot.
      path = ReplaySave::SlotPath(dir, ReplaySave::OldestSlot(dir));
      WritePictureFile(path, save->Bytes());
      BrowserPersistence::Flush(false);
    } catch (const std::exception& e) {
      failure = e.what();
      // An empty path marks failure below, so one set before the write failed must be cleared.
      path.clear();
    }
  }
  save.reset();
  clipBusy = false;
  clipNoteAt = clock_.Now();
  // Also reached when the encoder reported no failure but gave no bytes; the logged reason is then
  // empty.
  if (path.empty()) {
    Engine::Log::Warning("Replay could not be saved: " + failure);
    clipNote = "Replay not saved";
    co_return;
  }
  feel_.PlayCue(feel_.ToyboxClip("snap"), 0.55f);
  const std::string message = ShareBridge::Share(ShareText, path, "image/gif");
  clipNote = "Replay saved";
  // Whatever sharing answers, the chip still says the replay is saved, because the file is already
  // written.
  if (!message.empty()) overlays_.Note(message);
}

}  // namespace Kestrum2D
