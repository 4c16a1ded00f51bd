/*
 * Checks the season pass from its reward table up to claiming. The table tests call PassRules
 * directly. The others set passXp in the profile by hand or award it, then compare the claim
 * lists, star balance and recorded signals that pass leaves behind.
 */
#include <gtest/gtest.h>

#include "progress/ProgressFixture.h"
#include "progress/StarShopItems.h"

namespace Kestrum2D {
namespace {

TEST(PassRules, TiersAndRewards) {
  // A tier takes 100 XP, rounded down and held within 0 to 30: 2999 gives 29, while 5000 still
  // gives 30.
  const struct {
    int xp, tiers;
  } reached[] = {{-10, 0}, {0, 0}, {99, 0}, {100, 1}, {2999, 29}, {3000, 30}, {5000, 30}};
  for (const auto& r : reached) EXPECT_EQ(PassRules::TierOf(r.xp), r.tiers) << r.xp;

  const struct {
    int tier;
    int free;
    const char* premiumKind;
    int premium;
  } rows[] = {{0, 5, "stars", 15},  {1, 8, "stars", 15}, {4, 25, "item", 9},   {9, 25, "stars", 40},
              {14, 25, "item", 10}, {19, 25, "stars", 40}, {28, 5, "stars", 15}, {29, 25, "item", 11}};
  for (const auto& r : rows) {
    EXPECT_EQ(PassRules::Free(r.tier).Value, r.free) << r.tier;
    EXPECT_EQ(PassRules::Premium(r.tier).Kind, r.premiumKind) << r.tier;
    EXPECT_EQ(PassRules::Premium(r.tier).Value, r.premium) << r.tier;
  }
  // The totals catch a wrong value in tiers the rows above skip. Three tiers give items, so the
  // other 27 make up the 480 premium stars.
  int freeStars = 0, premiumStars = 0, items = 0;
  for (int t = 0; t < PassRules::Tiers; ++t) {
    freeStars += PassRules::Free(t).Value;
    if (PassRules::Premium(t).Stars()) premiumStars += PassRules::Premium(t).Value;
    else ++items;
  }
  EXPECT_EQ(freeStars, 306);
  EXPECT_EQ(premiumStars, 480);
  EXPECT_EQ(items, 3);
}

struct PassCase : ::testing::Test, ProgressFixture {};

TEST_F(PassCase, XpIsCappedWithOneToastPerAward) {
  pass.AwardPassXp(0, "none");
  pass.AwardPassXp(-5, "none");
  EXPECT_FALSE(profile.dirty);
  pass.AwardPassXp(250, "gift");  // two tiers at once, one toast
  EXPECT_EQ(toasts, (std::vector<int>{-700}));
  // From 2990 an award of 40 is cut to 3000 and still reaches tier 30, hence the second toast. At
  // the cap nothing more is reached, so no toast follows.
  profile.daily.passXp = 2990;
  pass.AwardPassXp(40, "daily_task");
  EXPECT_EQ(profile.daily.passXp, 3000);
  EXPECT_EQ(toasts.size(), 2u);
  pass.AwardPassXp(40, "daily_task");
  // The largest int added to 3000 would overflow a plain int sum.
  pass.AwardPassXp(2147483647, "daily_task");
  EXPECT_EQ(profile.daily.passXp, 3000);
  EXPECT_EQ(toasts.size(), 2u);
  EXPECT_TRUE(profile.dirty);
  EXPECT_EQ(disk.writes, 0);  // the frame's poll writes it
}

TEST_F(PassCase, ClaimsPayOnceForReachedTiers) {
  profile.daily.passXp = 99;
  EXPECT_EQ(pass.PassUnclaimed(), 0);
  EXPECT_FALSE(pass.ClaimPass(false, 0));
  // 300 XP reaches tiers 0, 1 and 2 on both tracks, which makes six claims.
  profile.daily.passXp = 300;
  EXPECT_EQ(pass.PassUnclaimed(), 6);

  EXPECT_TRUE(pass.ClaimPass(false, 1));
  EXPECT_FALSE(pass.ClaimPass(false, 1));
  EXPECT_FALSE(pass.ClaimPass(true, 3));  // not reached
  EXPECT_FALSE(pass.ClaimPass(true, -1));
  EXPECT_EQ(profile.daily.giftStars, 8);
  EXPECT_EQ(notes, (std::vector<std::string>{"+8 stars"}));
  EXPECT_EQ(events, (std::vector<std::string>{"pass_claim tier=1 premium=0"}));
  EXPECT_EQ(sparkles, 1);
  EXPECT_TRUE(pass.PassClaimed(false, 1));
  EXPECT_FALSE(pass.PassClaimed(true, 1));
  EXPECT_EQ(pass.PassUnclaimed(), 5);

  pass.ClaimAllPass();
  EXPECT_EQ(pass.PassUnclaimed(), 0);
  // The lists keep claim order: tier 1 was taken by hand, then claiming all appended 0 and 2.
  EXPECT_EQ(profile.daily.passFree, (std::vector<std::int32_t>{1, 0, 2}));
  EXPECT_EQ(profile.daily.passPrem, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(profile.daily.giftStars, 8 + 5 + 5 + 3 * 15);
}

TEST_F(PassCase, ItemRewardsGrantTheOutlineEvenWhenOwned) {
  profile.daily.passXp = 1500;
  EXPECT_TRUE(pass.ClaimPass(true, 4));
  EXPECT_EQ(profile.daily.owned, (std::vector<std::int32_t>{9}));
  EXPECT_EQ(notes.back(), "Neon outline unlocked");
  // With item 10 already owned, tier 14 still counts as claimed and sends its note, but the item
  // isn't listed twice.
  profile.daily.owned = {10};
  EXPECT_TRUE(pass.ClaimPass(true, 14));
  EXPECT_EQ(profile.daily.owned, (std::vector<std::int32_t>{10}));
  EXPECT_EQ(notes.back(), "Sunset outline unlocked");
  EXPECT_EQ(profile.daily.passPrem, (std::vector<std::int32_t>{4, 14}));
  EXPECT_EQ(StarShopItems::Name(11), "Galaxy outline");
  EXPECT_EQ(StarShopItems::Name(12), "");
}

}  // namespace
}  // namespace Kestrum2D
