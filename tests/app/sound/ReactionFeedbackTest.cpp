/*
 * Polls a ReactionFeedback against a SandWorld whose ticks, marks and counters are set by hand.
 * Poll compares the world's totals and its latest mark with what was heard before, and reports a
 * blast, a reaction sound or neither. Sounds are spaced out in seconds, while the age of a mark is
 * measured in world ticks, so the tests move the two separately.
 */
#include <gtest/gtest.h>

#include "app/sound/ReactionFeedback.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

using Sound = ReactionFeedback::Sound;

struct ReactionFeedbackTest : ::testing::Test {
  void SetUp() override { SandWorld::Configure(320, 300); }
  void Mark(int type, int tick) {
    w.Tick = tick;
    // The x follows from the tick, so a position tells which mark it came from: tick 204 gives
    // 214.
    w.MarkReaction(type, 10 + tick, 20);
  }
  SandWorld w;
  ReactionFeedback f;
};

TEST_F(ReactionFeedbackTest, EachTypeHasItsSoundAndSoundsAreSpacedOut) {
  struct Case {
    int type;
    Sound sound;
  };
  const Case cases[] = {{1, Sound::Splash}, {2, Sound::Fizz}, {3, Sound::Crackle}, {7, Sound::Crackle}};
  float now = 10;
  int tick = 100;
  for (const Case& c : cases) {
    Mark(c.type, tick);
    EXPECT_EQ(f.Poll(w, now, false).reaction, c.sound) << c.type;
    EXPECT_EQ(f.Poll(w, now + 0.01f, false).reaction, Sound::None) << "a mark is heard once";
    now += 1;
    tick += 10;
  }
  // Two reactions in frames 0.1 s apart: both enter the ring, only the first is heard.
  Mark(1, 200);
  EXPECT_EQ(f.Poll(w, 20.0f, false).reaction, Sound::Splash);
  const int slot = f.reactionSlot;
  Mark(2, 204);
  EXPECT_EQ(f.Poll(w, 20.1f, false).reaction, Sound::None);
  EXPECT_EQ(f.reactionSlot, (slot + 1) % 4);
  EXPECT_EQ(f.reactionKinds[f.reactionSlot], 2);
  EXPECT_FLOAT_EQ(f.reactionTimes[f.reactionSlot], 20.1f);
  EXPECT_EQ(f.reactionPoint.x, 214);
  EXPECT_EQ(f.reactionPicture, 2);
  Mark(3, 210);
  // The mark at 20.1 was recorded but made no sound, so the wait still counts from 20.0 and has
  // ended by 20.25.
  EXPECT_EQ(f.Poll(w, 20.25f, false).reaction, Sound::Crackle);  // 0.24 s after the last sound
}

TEST_F(ReactionFeedbackTest, BlastHoldsReactionsBackButStillRecordsThem) {
  w.Explosions = 1;
  Mark(2, 50);
  auto heard = f.Poll(w, 5, false);
  EXPECT_TRUE(heard.blast);
  EXPECT_EQ(heard.reaction, Sound::None);
  EXPECT_EQ(f.heardReactionTick, 50);
  // A blast at 5 keeps reactions silent for 0.36 s: the mark at 5.3 is too early, the one at 5.37
  // is heard.
  EXPECT_FLOAT_EQ(f.nextReactionSound, 5.36f);
  Mark(2, 60);
  EXPECT_EQ(f.Poll(w, 5.3f, false).reaction, Sound::None);
  Mark(2, 70);
  EXPECT_EQ(f.Poll(w, 5.37f, false).reaction, Sound::Fizz);
  EXPECT_FALSE(f.Poll(w, 6, false).blast) << "a count heard once";
}

TEST_F(ReactionFeedbackTest, OldMarksAndBlockedFramesAreNeverHeardLater) {
  Mark(1, 40);
  w.Tick = 43;  // three steps old
  EXPECT_EQ(f.Poll(w, 1, false).reaction, Sound::None);
  EXPECT_EQ(f.heardReactionTick, -100);

  Mark(1, 80);
  w.Explosions = 2;
  w.Cooled = 9;
  // A blocked poll leaves the heard values untouched. The blast total therefore still counts as
  // new afterwards, while the mark has grown too old: 83 - 80 is more than 2.
  EXPECT_FALSE(f.Poll(w, 2, true).blast);  // menu open or paused
  EXPECT_EQ(f.heardCooled, 0);
  EXPECT_EQ(f.heardReactionTick, -100);
  w.Tick = 83;  // aged past 2 steps meanwhile
  auto heard = f.Poll(w, 3, false);
  EXPECT_TRUE(heard.blast);  // the count still rose since it was last heard
  EXPECT_EQ(heard.reaction, Sound::None);
  EXPECT_EQ(f.heardCooled, 9);
}

TEST_F(ReactionFeedbackTest, ClearedWorldIsANewBaselineSoItsBlastsAreHeard) {
  w.Explosions = 5;
  Mark(3, 300);
  EXPECT_TRUE(f.Poll(w, 1, false).blast);
  w.Clear();  // counts and ticks start again
  // This poll sees the total fall from 5 to 0 and takes it as the baseline, so the later 1 counts
  // as a rise.
  EXPECT_FALSE(f.Poll(w, 2, false).blast);
  EXPECT_EQ(f.heardExplosions, 0);
  w.Explosions = 1;
  Mark(3, 4);
  auto heard = f.Poll(w, 3, false);
  EXPECT_TRUE(heard.blast);
  EXPECT_EQ(f.heardReactionTick, 4) << "the new world's mark is recorded";

  // A restore takes the restored world's counters: nothing old plays.
  SandWorld restored;
  restored.Explosions = 40;
  restored.Tick = 500;
  restored.MarkReaction(1, 1, 1);
  // The mark is as fresh as it can be and 40 is above the count heard so far, so only this call
  // keeps both silent.
  f.Rebase(restored);
  heard = f.Poll(restored, 10, false);
  EXPECT_FALSE(heard.blast);
  EXPECT_EQ(heard.reaction, Sound::None);
}

}  // namespace
}  // namespace Kestrum2D
