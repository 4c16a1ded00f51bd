/*
 * Fills a world with small stone cups, each holding one pair of materials, and checks that letting
 * quiet chunks sleep does not alter the outcome. ShelfPairs gathers the pairs from the authored
 * tables and the samples, Shelf builds the cups, and the two tests step the world, one with the
 * sleep verifier on and one comparing hashes with sleep on and off. The switches are static
 * members of SandWorld, set before the local world is built.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "WorldFixture.h"
#include "world/AuthoredReactionTable.h"
#include "world/Element.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

using enum Element;

// Every authored pairing and every featured sample with its partners, one pair per stone cup:
// two cells of the first beside two cells of the second.
std::vector<std::pair<int, int>> ShelfPairs() {
  std::vector<std::pair<int, int>> pairs;
  for (const AuthoredRow& row : AuthoredReactionTable::LavaQuench())
    for (Element p : row.partners.View()) pairs.emplace_back(Code(p), Code(Lava));
  for (const AuthoredRow& row : AuthoredReactionTable::Water())
    for (Element p : row.partners.View()) pairs.emplace_back(Code(Water), Code(p));
  pairs.emplace_back(Code(SaltWater), AuthoredReactionTable::IronSample);
  for (const AuthoredRow& row : AuthoredReactionTable::Flame())
    for (Element p : row.partners.View()) pairs.emplace_back(Code(row.flame == FlameKind::Lava ? Lava : Fire), Code(p));
  for (const AuthoredPair& row : AuthoredReactionTable::Pairs())
    for (Element first : row.first.View()) {
      // An empty second list gives the inner loop nothing to add, so the material meets stone
      // instead of dropping off the shelf.
      if (row.second.count == 0) pairs.emplace_back(Code(first), Code(Stone));
      for (Element second : row.second.View()) pairs.emplace_back(Code(first), Code(second));
    }
  for (int sample : {33, 38, 44, 47, 48, 49})
    for (Element partner : {Water, Fire, Lava}) pairs.emplace_back(sample, Code(partner));
  return pairs;
}

void Shelf(SandWorld& w) {
  const std::vector<std::pair<int, int>> pairs = ShelfPairs();
  std::size_t k = 0;
  // A cup is 6 wide and takes 7 rows with its free top row. A world 320 wide and 300 high holds 53
  // * 42 = 2226 of them.
  for (int y = 0; y + 6 < w.Height() && k < pairs.size(); y += 7)
    for (int x = 0; x + 6 <= w.Width() && k < pairs.size(); x += 6, ++k) {
      w.Rect(x, y, 6, 1, Stone);
      w.Rect(x, y + 1, 1, 5, Stone);
      w.Rect(x + 5, y + 1, 1, 5, Stone);
      w.Rect(x + 1, y + 1, 2, 1, pairs[k].first);
      w.Rect(x + 3, y + 1, 2, 1, pairs[k].second);
    }
  ASSERT_EQ(k, pairs.size()) << "the shelf does not fit the world";
}

class ContactSleep : public WorldTest {};

TEST_F(ContactSleep, ReactingPairsNeverSleepWhileTheyCanStillChange) {
  SandWorld::Configure(320, 300);
  SandWorld::VerifySleep = true;
  SandWorld w;
  Shelf(w);
  int slept = 0;
  for (int t = 0; t < 400; ++t) {
    w.Step();
    slept = std::max(slept, w.SleepingChunks());
  }
  // Without a chunk that slept, zero violations would prove nothing.
  EXPECT_GT(slept, 0);
  EXPECT_EQ(SandWorld::SleepViolations, 0) << Violations();
}

TEST_F(ContactSleep, SleepingLeavesTheChemistryUnchanged) {
  SandWorld::Configure(320, 300);
  std::int64_t hashes[2][3];
  for (int pass = 0; pass < 2; ++pass) {
    SandWorld::DisableSleep = pass == 1;
    SandWorld w;
    Shelf(w);
    for (int k = 0; k < 3; ++k) {
      for (int t = 0; t < 150; ++t) w.Step();
      hashes[pass][k] = w.Hash();
    }
  }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(hashes[0][k], hashes[1][k]) << "after " << (k + 1) * 150 << " ticks";
}

}  // namespace
}  // namespace Kestrum2D
