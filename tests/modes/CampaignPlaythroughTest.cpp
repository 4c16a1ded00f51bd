// Every level can be won by playing it, and is lost when nothing is done.
#include <functional>

#include <gtest/gtest.h>

#include "CampaignPlayer.h"

namespace Kestrum2D {
namespace {

// Codes below 1000 go to Paint and Line as cell materials; those from 1000 up go to Place as whole
// objects.
constexpr int Eraser = 0, Water = 2, Stone = 3, Wood = 4, Fire = 5, Copper = 8, Snow = 15, Acid = 19, Tnt = 208,
              Potassium = 242;
constexpr int Goldfish = 1000, Honeybee = 1019, TeslaCoil = 1159, Meteor = 1160, Geyser = 1162, FreezeRay = 1167,
              Flamethrower = 1168, Magnet = 1169;

using Solution = std::function<void(CampaignPlayer&)>;

// One scripted solution per level, in room coordinates.
const Solution& SolutionFor(int id) {
  // Built once, on the first call. The position in the list is the level id, and the numbers in
  // the comments are not checked, so a new script has to go in at its own id or every later level
  // gets the wrong one.
  static const std::vector<Solution> solutions = {
      /* 0 */ [](CampaignPlayer& p) { p.Paint(Eraser, 162, 91, 3); },
      /* 1 */ [](CampaignPlayer& p) { p.Line(Water, 120, 24, 200, 24, 1); },
      /* 2 */ [](CampaignPlayer& p) {
        // The acid goes in as ten doses at the same spot, with simulated time after each so that
        // it can act before more is added.
        for (int i = 0; i < 10; ++i) {
          p.Paint(Acid, 154, 43, 3);
          p.Run(4);
        }
      },
      /* 3 */ [](CampaignPlayer& p) { p.Line(Snow, 116, 34, 204, 34, 2); },
      /* 4 */ [](CampaignPlayer& p) { p.Paint(Water, 160, 48, 4); },
      /* 5 */ [](CampaignPlayer& p) { p.Paint(Water, 150, 7, 2); p.Paint(Water, 170, 7, 2); },
      /* 6 */ [](CampaignPlayer& p) {
        // Each pass draws a 13-cell strip around its centre: x = 100 gives 94 to 106.
        for (int x : {100, 123, 196, 219}) p.Line(Water, x - 6, 7, x + 6, 7, 1);
      },
      /* 7 */ [](CampaignPlayer& p) { p.Paint(Eraser, 160, 99, 3); p.Run(6); p.Place(Goldfish, 160, 22); },
      /* 8 */ [](CampaignPlayer& p) { p.Line(Copper, 136, 79, 147, 79, 0); p.Toggle(104, 81); },
      /* 9 */ [](CampaignPlayer& p) {
        // Up, across and down again: a wire that leaves row 79 and returns to it. The segments
        // share their corner cells, so the path has no breaks, and the switch is toggled once the
        // path is complete.
        p.Line(Copper, 129, 79, 129, 96, 0);
        p.Line(Copper, 129, 96, 156, 96, 0);
        p.Line(Copper, 156, 96, 156, 79, 0);
        p.Toggle(104, 81);
      },
      /* 10 */ [](CampaignPlayer& p) {
        p.Line(Copper, 110, 79, 110, 156, 0);
        p.Line(Copper, 110, 156, 178, 156, 0);
        p.Line(Copper, 178, 156, 178, 79, 0);
        p.Toggle(104, 81);
      },
      /* 11 */ [](CampaignPlayer& p) { p.Paint(Fire, 57, 27, 1); },
      /* 12 */ [](CampaignPlayer& p) { p.Line(Wood, 131, 8, 178, 8, 1); },
      /* 13 */ [](CampaignPlayer& p) { p.Line(Eraser, 148, 14, 148, 50, 4); },
      /* 14 */ [](CampaignPlayer& p) { p.Paint(Water, 160, 32, 4); },
      /* 15 */ [](CampaignPlayer& p) {
        // The stone goes in before the charges. Each fire is centred three rows above its charge,
        // 20 to 23 and 58 to 61, and both charges are in place before either is lit.
        p.Line(Stone, 159, 18, 159, 44, 2);
        p.Paint(Tnt, 131, 20, 2);
        p.Paint(Tnt, 131, 58, 2);
        p.Paint(Fire, 131, 23, 1);
        p.Paint(Fire, 131, 61, 1);
      },
      /* 16 */ [](CampaignPlayer& p) {
        // Two parallel rows over the same span, with the snow two rows above the water.
        p.Line(Water, 62, 24, 257, 24, 0);
        p.Line(Snow, 62, 26, 257, 26, 0);
      },
      /* 17 */ [](CampaignPlayer& p) { p.Paint(Potassium, 160, 42, 1); },
      /* 18 */ [](CampaignPlayer& p) {
        for (int i = 0; i < 10; ++i) {
          p.Line(Acid, 151, 60, 163, 60, 2);
          p.Run(5);
        }
      },
      /* 19 */ [](CampaignPlayer& p) { p.Paint(Fire, 28, 27, 1); },
      /* 20 */ [](CampaignPlayer& p) { p.Place(FreezeRay, 150, 46); },
      /* 21 */ [](CampaignPlayer& p) { p.Place(Flamethrower, 125, 10); },
      /* 22 */ [](CampaignPlayer& p) { p.Place(Magnet, 160, 10); },
      /* 23 */ [](CampaignPlayer& p) { p.Place(Flamethrower, 96, 10); p.Run(8); p.Place(Magnet, 162, 10); },
      /* 24 */ [](CampaignPlayer& p) { p.Place(Geyser, 154, 72); },
      /* 25 */ [](CampaignPlayer& p) { p.Place(TeslaCoil, 200, 10); },
      /* 26 */ [](CampaignPlayer& p) { p.Place(Meteor, 154, 150); },
      /* 27 */ [](CampaignPlayer& p) { p.Place(TeslaCoil, 100, 10); p.Place(TeslaCoil, 220, 10); },
  };
  // There is no range check, so the id must be 0 to 27; a negative id would become a huge index.
  return solutions[static_cast<std::size_t>(id)];
}

// The parameter is the level id.
class CampaignPlaythrough : public testing::TestWithParam<int> {};

TEST_P(CampaignPlaythrough, ScriptedSolutionWins) {
  CampaignPlayer p(GetParam());
  SolutionFor(GetParam())(p);
  // Checked before the run plays out, so a script whose actions were charged but irrelevant shows
  // up here and not just as a lost level.
  EXPECT_TRUE(p.run.HasInput());
  p.RunToEnd();
  EXPECT_EQ(p.run.State(), CampaignState::Won)
      << "value " << p.run.Value() << " of " << p.run.Level().Target << " after " << p.run.Elapsed() << " s, "
      << p.run.Failure() << " stable " << p.last.Stable << " qualified " << p.last.QualifiedInput << " lost "
      << p.last.TargetLost << p.last.ProtectedLost;
  EXPECT_GE(p.run.Stars(), 1);
}

TEST_P(CampaignPlaythrough, DoingNothingLoses) {
  CampaignPlayer p(GetParam());
  p.RunToEnd();
  EXPECT_EQ(p.run.State(), CampaignState::Failed);
  // A run ends on the first step that reaches the limit, so it may overshoot by less than one
  // step. A level lost earlier meets the bound as well.
  EXPECT_LT(p.run.Elapsed(), p.run.TimeLimit() + CampaignPlayer::StepSeconds);
}

// The range has to match the length of the solution table, because each id indexes it directly.
INSTANTIATE_TEST_SUITE_P(EveryLevel, CampaignPlaythrough, testing::Range(0, 28));

}  // namespace
}  // namespace Kestrum2D
