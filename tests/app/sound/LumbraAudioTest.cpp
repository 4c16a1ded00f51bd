/*
 * Runs the whole app frame by frame and checks that what happens in the world reaches the audio.
 * Begin brings up an unpaused blank sandbox; a test then changes the world, its counters or a
 * scripted life source, runs frames and looks at the voices. Blasts, burning and roars are read as
 * running totals, so a sound comes from a rise since the last frame, and clearing, swapping or
 * restoring a world must reset what was already heard. Other tests follow the saved switches and
 * the best chain through the files in the user data folder.
 */
#include <deque>
#include <tuple>

#include <nlohmann/json.hpp>

#include "app/AppFixture.h"
#include "app/session/SaveStore.h"

namespace Kestrum2D {
namespace {

// Stands in for the life world's queues: impacts, toys and counters set by the test.
struct ScriptedLife : LifeSounds {
  std::deque<std::tuple<std::string, float, float>> impacts;
  std::vector<ToyBody> toys;
  int roars = 0, stomps = 0;
  // Hands over the impacts in queue order and then empties the queue. The receiver must not add to
  // impacts, because growing a deque invalidates the iterators of the running loop.
  void DrainImpactEvents(const ImpactReceiver& receive) override {
    for (const auto& [kind, strength, x] : impacts) receive(kind, strength, x);
    impacts.clear();
  }
  void Toys(std::vector<ToyBody>& out) const override { out = toys; }
  // A total that only the test changes, not a list of events: the listener has to remember how
  // many it has heard.
  int Roars() const override { return roars; }
  int Stomps() const override { return stomps; }
};

struct LumbraAudioTest : AppTest {
  void Begin() {
    Start();
    lumbra->StartBlankSandbox();
    lumbra->Session().paused = false;
    Frames(2);
  }
  // One-shots active on the main voice at this moment. Older ones may still be sounding, so the
  // tests compare with a count taken just before.
  int MainShots() const { return lumbra->Feel().sound->ActiveOneShots(); }
};

TEST_F(LumbraAudioTest, RunningLifeWorldHandsOverItsImpacts) {
  Begin();
  lumbra->Session().life->QueueImpact("crash", 400, lumbra->Stage().worldView.center.x);
  Frames(1);
  EXPECT_TRUE(lumbra->Session().life->ImpactEvents().empty());
  auto& a = *lumbra->Feel().audio;
  EXPECT_EQ(a.impactVoices[0]->Clip(), a.impactClips[0][0]);  // the crash clip
}

TEST_F(LumbraAudioTest, BlastAfterClearingTheWorldIsStillHeard) {
  Begin();
  lumbra->Session().world->Explode(100, 100, 6, false);
  int before = MainShots();
  Frames(1);
  EXPECT_EQ(MainShots(), before + 1);
  lumbra->Session().world->Explode(120, 100, 6, false);
  lumbra->Session().world->Explode(140, 100, 6, false);
  Frames(1);
  EXPECT_EQ(MainShots(), before + 2) << "one blast sound for the frame's blasts";

  Lumbra::ClearSandbox(*lumbra->Session().world);  // Backspace: the grid's counts start again
  // One frame has to pass between the clearing and the next blast, so that the drop of the count
  // to 0 is seen and becomes the new baseline.
  Frames(1);
  before = MainShots();
  lumbra->Session().world->Explode(100, 100, 6, false);
  Frames(1);
  EXPECT_EQ(MainShots(), before + 1);
  EXPECT_GT(lumbra->Feel().juice.chainHeat, 0) << "the chain meter counts the new blast";

  // A scene swaps the grid; its blasts are heard too.
  lumbra->StartScene(5);
  lumbra->Session().paused = false;
  Frames(1);
  before = MainShots();
  lumbra->Session().world->Explode(100, 100, 6, false);
  Frames(1);
  EXPECT_EQ(MainShots(), before + 1);
}

TEST_F(LumbraAudioTest, BlastHoldsTheWorldBrieflyAndShakesIt) {
  Begin();
  lumbra->Session().world->Explode(100, 100, 6, false);
  Frames(1);
  EXPECT_TRUE(lumbra->HitStopActive());
  EXPECT_NE(lumbra->WorldShake().x, 0);
  const int tick = lumbra->Session().world->Tick;
  Frames(3);  // 0.05 s: held
  EXPECT_EQ(lumbra->Session().world->Tick, tick);
  // Held time is thrown away, not saved up; otherwise the world would rush through the missed
  // steps when the hold ends.
  EXPECT_EQ(lumbra->Session().accum, 0);
  Frames(2);
  EXPECT_GT(lumbra->Session().world->Tick, tick);
  Frames(30);  // 0.5 s: the shake has run out
  EXPECT_EQ(lumbra->WorldShake().x, 0);

  lumbra->Feel().reducedMotion = true;
  lumbra->Session().world->Explode(100, 100, 6, false);
  Frames(1);
  const int t2 = lumbra->Session().world->Tick;
  Frames(3);
  EXPECT_GT(lumbra->Session().world->Tick, t2) << "no hold under reduced motion";
  EXPECT_EQ(lumbra->WorldShake().x, 0);
  EXPECT_GT(lumbra->Feel().juice.shakeUntil, lumbra->Feel().juice.flashUntil) << "the counters are still followed";
}

TEST_F(LumbraAudioTest, RestoredWorldPlaysNothingOld) {
  Begin();
  // The counters are set without running a frame, so nothing has been heard for them when the
  // snapshot is taken.
  lumbra->Session().world->Explosions = 7;
  lumbra->Session().world->Burned = 400;
  SavedWorld saved = lumbra->Snapshot();
  lumbra->StartBlankSandbox();
  // Brings the heard counts to the blank world's zeros. Without a new baseline in Restore, the
  // jumps from 0 to 7 blasts and from 0 to 400 burned would sound as new events.
  Frames(1);
  lumbra->Restore(saved);
  lumbra->Session().paused = false;
  const int before = MainShots();
  Frames(2);
  EXPECT_EQ(MainShots(), before);
  EXPECT_EQ(lumbra->Feel().juice.chainHeat, 0);
  EXPECT_FALSE(lumbra->HitStopActive());
}

TEST_F(LumbraAudioTest, SoundSwitchesAreSavedAndMuteEverythingNextRun) {
  Begin();
  EXPECT_TRUE(lumbra->SoundEnabled());
  lumbra->ToggleMusic();
  lumbra->ToggleSound();
  const auto file = UserData() / "audio-settings.json";
  // Both switches start on, so one toggle each turns them off. The file stores the music switch
  // inverted, as musicOff.
  EXPECT_EQ(Text(file), R"({"version":1,"enabled":false,"musicOff":true})");
  EXPECT_TRUE(lumbra->Feel().sound->Mute());
  Restart();
  EXPECT_FALSE(lumbra->SoundEnabled());
  EXPECT_FALSE(lumbra->Feel().audio->musicEnabled);
  EXPECT_TRUE(lumbra->Feel().sound->Mute());
  for (auto* v : lumbra->Feel().audio->impactVoices) EXPECT_TRUE(v->Mute());
  lumbra->SetSoundEnabled(true);
  EXPECT_FALSE(lumbra->Feel().sound->Mute());

  // Review capture writes nothing.
  std::filesystem::remove(file);
  lumbra->Session().captureReview = true;
  lumbra->ToggleSound();
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LumbraAudioTest, LifeWorldImpactsToysAndRoarsAreHeard) {
  Begin();
  auto life = std::make_unique<ScriptedLife>();
  // The reference stays valid after the move, since moving a unique_ptr hands over ownership and
  // leaves the object where it is.
  ScriptedLife& l = *life;
  lumbra->Feel().lifeSounds = std::move(life);
  const float cx = lumbra->Stage().worldView.center.x;
  // The weaker glass is queued first, yet the crash must get voice 0: impacts are played by
  // strength, not by arrival.
  l.impacts = {{"glass", 0.5f, cx}, {"crash", 0.8f, cx}};
  l.toys = {{163, cx, 0, 0, 0}};
  Frames(1);
  auto& a = *lumbra->Feel().audio;
  EXPECT_EQ(a.impactVoices[0]->Clip(), a.impactClips[0][0]);
  EXPECT_EQ(a.impactVoices[1]->Clip(), a.impactClips[1][0]);
  EXPECT_TRUE(a.toyVoices[0]->IsPlaying());
  EXPECT_TRUE(l.impacts.empty());

  // Roars are heard in play, and never late for roars made while the menu was open.
  int before = MainShots();
  l.roars = 1;
  Frames(1);
  EXPECT_EQ(MainShots(), before + 1);
  lumbra->Home().menu = true;
  // Two more roars and an impact arrive while the menu is open. The roars are counted as heard
  // without a sound, so closing the menu brings nothing back.
  l.roars = 3;
  l.impacts = {{"crash", 0.8f, cx}};
  Frames(1);
  EXPECT_TRUE(l.impacts.empty()) << "drained while nothing plays";
  lumbra->Home().menu = false;
  before = MainShots();
  Frames(1);
  EXPECT_EQ(MainShots(), before);
  EXPECT_EQ(lumbra->Feel().heardRoars, 3);
}

TEST_F(LumbraAudioTest, AChainRaisesTheProfilesBestChainOutsideReviewCapture) {
  Begin();
  auto burn = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      lumbra->Session().world->Burned += 100;
      Frames(1);
    }
  };
  // Review capture has to come first, while the best is still 0: a best set by the normal run
  // could not show that review left it alone.
  for (bool review : {true, false}) {
    lumbra->Session().captureReview = review;
    burn(10);
    if (review) {
      EXPECT_EQ(lumbra->Profile().daily.chainBest, 0);
      Frames(120);  // the chain dies down
    }
  }
  const std::int32_t best = lumbra->Profile().daily.chainBest;
  EXPECT_GE(best, 300);
  Frames(1);
  // The new best is saved with the profile.
  EXPECT_EQ(nlohmann::json::parse(Text(UserData() / "daily-lab.json")).value("chainBest", 0), best);
  // A smaller chain later keeps the best.
  Frames(600);  // the chain dies down
  // Three frames burn 300 where the earlier run burned 1000, so this chain stays below the best.
  burn(3);
  EXPECT_EQ(lumbra->Profile().daily.chainBest, best);
}

TEST_F(LumbraAudioTest, PaintingAStrokeStartsItsLoop) {
  Begin();
  lumbra->SelectMaterial(static_cast<int>(Element::Sand));
  lumbra->Studio().stroke = true;
  Frames(3);
  EXPECT_TRUE(lumbra->Feel().audio->paintVoice->IsPlaying());
  EXPECT_EQ(lumbra->Feel().audio->paintVoice->Clip(), lumbra->Feel().audio->paintLoopClips[0]);
  lumbra->Studio().stroke = false;
  // About a third of a second, well over the 0.08 s that the loop needs to fade from 0.2 at 2.5 a
  // second.
  Frames(20);
  EXPECT_FALSE(lumbra->Feel().audio->paintVoice->IsPlaying());
}

TEST_F(LumbraAudioTest, ToysPlacedInTheSandboxSoundTheirLoops) {
  Begin();
  const float cx = lumbra->Stage().worldView.center.x;
  lumbra->SelectToken(Lumbra::LifeTokenOffset + 163);  // water tap
  lumbra->PlaceBody(cx, 40);
  ASSERT_EQ(lumbra->Session().life->Count(), 1);
  Frames(30);
  auto* tap = lumbra->Feel().audio->toyVoices[0];
  EXPECT_TRUE(tap->IsPlaying());
  // The tap is at the centre of the view, where the level is 1, so the volume is the loop's full
  // gain of 0.16. Half a second is ample for the fade in.
  EXPECT_NEAR(tap->Volume(), 0.16f, 0.02f);
  // The body may have moved since it was placed, so the erasing aims at its present position.
  lumbra->Session().life->Erase(lumbra->Session().life->Creatures()[0].x, lumbra->Session().life->Creatures()[0].y + 1, 4);
  Frames(30);
  EXPECT_FALSE(tap->IsPlaying());

  const int before = MainShots();
  lumbra->Session().life->Roars += 1;
  Frames(1);
  EXPECT_EQ(MainShots(), before + 1);
}

}  // namespace
}  // namespace Kestrum2D
