/*
 * Drives the rules of one level attempt with made-up observations, so no grid or creatures are
 * needed. An action or a first step takes the run from ready to running, and each step then passes
 * in an observation and a duration until the run is won or failed. The tests cover the hold timer,
 * stars, losses, the time limit with its single continue, hard mode, action budgets and material
 * stock. Act comes first where a win is wanted, because a run without relevant input cannot be
 * won.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "modes/campaign/CampaignCatalog.h"
#include "modes/campaign/CampaignRun.h"

namespace Kestrum2D {
namespace {

// Forty steps make one second. The step counts below depend on this: a hold of 2 s is 80 steps.
constexpr float Dt = 0.025f;

// The arguments are value, stable, target lost, protected lost and qualified input. Met passes on
// all of them, and Short differs in its value alone.
const CampaignObservation Met(1000, true, false, false, true);
const CampaignObservation Short(0, true, false, false, true);

CampaignRun RunOf(int id, bool hard = false) { return CampaignRun(CampaignCatalog::Get(id), hard); }

// Charges one relevant action with the level's first tool.
void Act(CampaignRun& run) { ASSERT_TRUE(run.RecordAction(run.Level().Tools[0], true, true)); }

TEST(CampaignRun, NullLevelIsRefused) { EXPECT_THROW(CampaignRun(nullptr, false), std::invalid_argument); }

TEST(CampaignRun, HoldWinsOnTheEightiethQualifyingStep) {
  CampaignRun run = RunOf(0);  // hold 2 s
  Act(run);
  // 79 steps hold for 1.975 s, just under the 2 s needed.
  for (int i = 0; i < 79; ++i) run.Step(Met, Dt);
  EXPECT_EQ(run.State(), CampaignState::Running);
  run.Step(Met, Dt);
  EXPECT_EQ(run.State(), CampaignState::Won);
  EXPECT_EQ(run.Stars(), 3);
}

TEST(CampaignRun, BreakInTheHoldStartsItAgain) {
  CampaignRun run = RunOf(0);
  Act(run);
  // This banks 1.5 s of the hold, and a single short step wipes it out.
  for (int i = 0; i < 60; ++i) run.Step(Met, Dt);
  run.Step(Short, Dt);
  EXPECT_EQ(run.StableTime(), 0);
  // Unqualified input, unstable goal: each resets it too.
  run.Step(CampaignObservation(1000, true, false, false, false), Dt);
  EXPECT_EQ(run.StableTime(), 0);
  run.Step(CampaignObservation(1000, false, false, false, true), Dt);
  EXPECT_EQ(run.StableTime(), 0);
  EXPECT_FALSE(run.ObjectiveStable());
  // A full 80 steps are needed again. If any earlier time had survived, the run would be won
  // before this loop ends.
  for (int i = 0; i < 79; ++i) run.Step(Met, Dt);
  EXPECT_EQ(run.State(), CampaignState::Running);
  run.Step(Met, Dt);
  EXPECT_EQ(run.State(), CampaignState::Won);
}

TEST(CampaignRun, NoRelevantInputNeverWins) {
  CampaignRun run = RunOf(12);  // hold 0
  // The action is charged, but its last argument marks it as irrelevant, so meeting the target
  // with no hold still does not win.
  ASSERT_TRUE(run.RecordAction(4, true, false));
  run.Step(Met, Dt);
  EXPECT_FALSE(run.InputSatisfied());
  EXPECT_EQ(run.State(), CampaignState::Running);
  // Relevance can also arrive later, as long as an action has been charged before.
  run.Witness(true);
  run.Step(Met, Dt);
  EXPECT_EQ(run.State(), CampaignState::Won);
}

TEST(CampaignRun, ZeroHoldWinsOnTheFirstStepThatMeetsTheTarget) {
  CampaignRun run = RunOf(13);
  Act(run);
  // One below the target of 248. With no hold time, the step that reaches 248 wins at once.
  run.Step(CampaignObservation(247, true, false, false, true), Dt);
  EXPECT_EQ(run.State(), CampaignState::Running);
  run.Step(CampaignObservation(248, true, false, false, true), Dt);
  EXPECT_EQ(run.State(), CampaignState::Won);
  EXPECT_EQ(run.Value(), 248);
}

// Stars by time and actions on level 0: silver 24 s, gold 15 s, gold moves 4, hold 2 s.
TEST(CampaignRun, StarsBySecondsAndActions) {
  struct Case {
    float waitSeconds;
    int actions;
    int stars;
  };
  // The 2 s hold counts towards the time. Waiting 12 s wins at about 14 s, inside gold's 15; 14 s
  // gives 16 and silver; 21 s gives 23, still under 24; 23 s gives 25 and one star. A fifth action
  // costs gold however fast the win is.
  for (const Case& c : std::vector<Case>{{0, 1, 3}, {0, 4, 3}, {0, 5, 2}, {12, 4, 3}, {14, 1, 2}, {21, 1, 2},
                                         {23, 1, 1}, {30, 1, 1}}) {
    CampaignRun run = RunOf(0);
    for (int i = 0; i < c.actions; ++i) Act(run);
    // Rounded, since a quotient a hair below a whole number would lose a step if it were cut.
    for (int i = 0, n = static_cast<int>(std::lround(c.waitSeconds / Dt)); i < n; ++i) run.Step(Short, Dt);
    while (!run.Finished()) run.Step(Met, Dt);
    EXPECT_EQ(run.State(), CampaignState::Won) << c.waitSeconds;
    EXPECT_EQ(run.Stars(), c.stars) << c.waitSeconds << " s, " << c.actions << " actions";
  }
}

TEST(CampaignRun, LossesFailWithTheLevelsText) {
  // Either kind of loss ends the run on that step, whatever the value. It is not a time-out, so no
  // continue is offered.
  for (const CampaignObservation& lost : {CampaignObservation(1000, true, true, false, true),
                                          CampaignObservation(1000, true, false, true, true)}) {
    CampaignRun run = RunOf(4);
    Act(run);
    run.Step(lost, Dt);
    EXPECT_EQ(run.State(), CampaignState::Failed);
    EXPECT_EQ(run.Failure(), "The rescue target was lost. Retry and cool the fire sooner.");
    EXPECT_FALSE(run.TimedOut());
    EXPECT_FALSE(run.CanContinue());
    EXPECT_FALSE(run.Continue(2, 15));
  }
}

TEST(CampaignRun, TimeOutAndOneContinue) {
  CampaignRun run = RunOf(0);
  Act(run);
  while (!run.Finished()) run.Step(Short, Dt);
  EXPECT_EQ(run.State(), CampaignState::Failed);
  EXPECT_TRUE(run.TimedOut());
  // The limit is noticed at the end of a step, so the tolerance is one step of 0.025 s plus
  // rounding.
  EXPECT_NEAR(run.Elapsed(), 45, 0.03f);
  EXPECT_EQ(run.Failure(), "Time ran out. Retry and try a different approach.");
  EXPECT_TRUE(run.CanContinue());
  // No extra time, or a negative number of actions, is refused. The refusal does not use up the
  // continue, which is granted below.
  EXPECT_FALSE(run.Continue(2, 0));
  EXPECT_FALSE(run.Continue(-1, 15));
  const float elapsed = run.Elapsed();
  ASSERT_TRUE(run.Continue(2, 15));
  EXPECT_EQ(run.State(), CampaignState::Running);
  EXPECT_EQ(run.Failure(), "");
  // The level's 8 actions plus 2. The limit grows in the same way, 45 + 15 = 60 s, while the
  // elapsed time carries on from where it stopped.
  EXPECT_EQ(run.Budget(), 10);
  EXPECT_FLOAT_EQ(run.TimeLimit(), 60);
  EXPECT_EQ(run.Elapsed(), elapsed);
  // One continue per run: it is refused while the run is going and again after the second
  // time-out.
  EXPECT_FALSE(run.Continue(2, 15));
  while (!run.Finished()) run.Step(Short, Dt);
  EXPECT_TRUE(run.TimedOut());
  EXPECT_NEAR(run.Elapsed(), 60, 0.05f);
  EXPECT_FALSE(run.CanContinue());
  EXPECT_FALSE(run.Continue(2, 15));
}

TEST(CampaignRun, BonusActionsDoNotLoosenGold) {
  CampaignRun run = RunOf(0);
  Act(run);
  while (!run.Finished()) run.Step(Short, Dt);
  ASSERT_TRUE(run.Continue(2, 15));
  // The win comes after the silver time anyway; the gold test still reads the level's moves.
  while (!run.Finished()) run.Step(Met, Dt);
  // The win comes at about 47 s, far past silver's 24 s, so the bonus time does not buy a better
  // rating.
  EXPECT_EQ(run.Stars(), 1);
}

TEST(CampaignRun, WinBeforeTimeOutOnTheSameStep) {
  CampaignRun run = RunOf(0);
  Act(run);
  // Short steps until the 80th qualifying step after them is the first to reach the 45 s limit.
  auto elapsedAfter = [](int steps) {
    // Adds the step again and again as float, so rounding builds up as it would over real steps; a
    // plain product could cross 45 s at another count.
    float e = 0;
    for (int i = 0; i < steps; ++i) e += Dt;
    return e;
  };
  int wait = 0;
  while (elapsedAfter(wait + 80) < 45.0f) ++wait;
  // Proves the setup: the step before the last is still under the limit, so the hold and the limit
  // are reached on the same step.
  ASSERT_LT(elapsedAfter(wait + 79), 45.0f);
  for (int i = 0; i < wait; ++i) run.Step(Short, Dt);
  for (int i = 0; i < 80 && !run.Finished(); ++i) run.Step(Met, Dt);
  EXPECT_EQ(run.State(), CampaignState::Won);
  EXPECT_GE(run.Elapsed(), run.TimeLimit());
}

TEST(CampaignRun, HardMode) {
  CampaignRun run = RunOf(0, true);
  // Hard mode turns the gold move count into the budget and the silver time into the limit.
  EXPECT_EQ(run.Budget(), 4);
  EXPECT_FLOAT_EQ(run.TimeLimit(), 24);
  for (int i = 0; i < 4; ++i) Act(run);
  EXPECT_EQ(run.RemainingActions(), 0);
  EXPECT_FALSE(run.CanUse(2));
  // Over budget, the action is refused and not counted, but the run goes on until time runs out.
  EXPECT_FALSE(run.RecordAction(2, true, true));
  EXPECT_EQ(run.Actions(), 4);
  while (!run.Finished()) run.Step(Short, Dt);
  EXPECT_EQ(run.Failure(), "Hard mode time ran out. Retry, or switch hard mode off.");
  EXPECT_NEAR(run.Elapsed(), 24, 0.03f);
}

TEST(CampaignRun, ActionsAndWitness) {
  CampaignRun run = RunOf(0);
  EXPECT_EQ(run.State(), CampaignState::Ready);
  run.Witness(true);  // nothing charged yet
  EXPECT_FALSE(run.HasInput());
  EXPECT_FALSE(run.RecordAction(2, false, true));
  EXPECT_FALSE(run.RecordAction(19, true, true));  // not a tool of the level
  EXPECT_EQ(run.Actions(), 0);
  EXPECT_EQ(run.State(), CampaignState::Ready);
  // An irrelevant action still starts the run and uses budget, yet gives no input.
  EXPECT_TRUE(run.RecordAction(2, true, false));
  EXPECT_EQ(run.State(), CampaignState::Running);
  EXPECT_FALSE(run.HasInput());
  EXPECT_TRUE(run.RecordAction(2, true, true));
  // Input stays set once earned; this irrelevant action does not clear it. Three charges leave 8 -
  // 3 = 5.
  EXPECT_TRUE(run.RecordAction(2, true, false));
  EXPECT_TRUE(run.HasInput());
  EXPECT_EQ(run.Actions(), 3);
  EXPECT_EQ(run.RemainingActions(), 5);
  // A null reason is replaced by a default text. The first failure stands, so the later call
  // changes nothing.
  run.Fail(nullptr);
  EXPECT_EQ(run.Failure(), "Retry this experiment.");
  EXPECT_FALSE(run.CanUse(2));
  run.Fail("later");
  EXPECT_EQ(run.Failure(), "Retry this experiment.");
}

TEST(CampaignRun, MaterialAllowance) {
  CampaignRun run = RunOf(8);  // Copper 80
  EXPECT_EQ(run.RemainingStock(8), 80);
  // -1 means the material has no limit.
  EXPECT_EQ(run.RemainingStock(29), -1);
  EXPECT_FALSE(run.CanSpendStock(8, 81));
  EXPECT_FALSE(run.CanSpendStock(8, -1));
  try {
    run.SpendStock(8, 81);
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Campaign material allowance exceeded");
  }
  // The refused spend took nothing, so the full 80 can still be spent as 30 + 50.
  EXPECT_EQ(run.SpentStock(8), 0);
  run.SpendStock(8, 30);
  run.SpendStock(8, 50);
  EXPECT_EQ(run.RemainingStock(8), 0);
  // Spending nothing is allowed even when the stock is empty.
  EXPECT_TRUE(run.CanSpendStock(8, 0));
  EXPECT_THROW(run.SpendStock(8, 1), std::logic_error);
  run.SpendStock(29, 500);  // unlimited: never recorded
  EXPECT_EQ(run.SpentStock(29), 0);
  run.SpendStock(1159, 5);
  EXPECT_EQ(run.SpentStock(1159), 0);
}

TEST(CampaignRun, BadStepDurations) {
  // A negative duration or NaN could never reach the limit properly, and infinity would pass it at
  // once.
  for (float dt : {-0.025f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    CampaignRun run = RunOf(0);
    try {
      run.Step(Met, dt);
      ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "simulationSeconds");
    }
    // The duration is checked before anything changes, so the run has not even started.
    EXPECT_EQ(run.State(), CampaignState::Ready);
    EXPECT_EQ(run.Elapsed(), 0);
    run.Fail("done");
    EXPECT_NO_THROW(run.Step(Met, dt));  // a finished run ignores the step first
  }
}

TEST(CampaignRun, NegativeValuesReadAsZeroAndReviewWin) {
  CampaignRun run = RunOf(1);
  // A step starts a ready run without an action, and the -5 is stored as 0.
  run.Step(CampaignObservation(-5, false, false, false, false), Dt);
  EXPECT_EQ(run.Value(), 0);
  EXPECT_EQ(run.State(), CampaignState::Running);
  // Wins at once with the given stars, without input or target. The step that follows leaves the
  // result alone.
  run.ReviewWin(2);
  EXPECT_EQ(run.State(), CampaignState::Won);
  EXPECT_EQ(run.Stars(), 2);
  run.Step(Short, Dt);
  EXPECT_EQ(run.State(), CampaignState::Won);
}

}  // namespace
}  // namespace Kestrum2D
