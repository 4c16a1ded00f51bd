/*
 * Pins the arithmetic of discovery keys and the filters on pairs and results at their boundary
 * values, through plain calls with no fixture.
 */
#include <gtest/gtest.h>

#include "progress/keys/DiscoveryRules.h"

using Kestrum2D::DiscoveryRules;

TEST(DiscoveryRules, CollectableSkipsStableAndLifeResults) {
    for (int r = 0; r <= 18; ++r) {
        const bool expected = !(r == 0 || r == 10 || r == 11 || r == 12 || r == 13);
        EXPECT_EQ(DiscoveryRules::Collectable(r), expected) << "result " << r;
    }
}

// Without the flag both codes must be at most 32: 32 with 33 fails, and 151 with 152 passes only
// when the flag is set.
TEST(DiscoveryRules, InBookNeedsAuthoredOrTwoCoreCodes) {
    EXPECT_TRUE(DiscoveryRules::InBook(2, 6, false));
    EXPECT_TRUE(DiscoveryRules::InBook(32, 32, false));
    EXPECT_FALSE(DiscoveryRules::InBook(32, 33, false));
    EXPECT_FALSE(DiscoveryRules::InBook(151, 152, false));
    EXPECT_TRUE(DiscoveryRules::InBook(151, 152, true));
}

// The packed example is 5 * 2^32 + 131078 = 21474967558.
TEST(DiscoveryRules, KeyIsOrderFreeAndPackPutsResultHigh) {
    EXPECT_EQ(DiscoveryRules::Key(2, 6), (2u << 16) | 6u);
    EXPECT_EQ(DiscoveryRules::Key(6, 2), DiscoveryRules::Key(2, 6));
    // Key checks no range: 0xFFFF packs, although ValidKey refuses codes above 999.
    EXPECT_EQ(DiscoveryRules::Key(268, 0xFFFF), (268u << 16) | 0xFFFFu);
    // Water (2) meets Lava (6) and boils (5).
    EXPECT_EQ(DiscoveryRules::Pack(DiscoveryRules::Key(2, 6), 5), 21474967558LL);
    // A key with its top bit set stays unsigned in the low half.
    EXPECT_EQ(DiscoveryRules::Pack(0xFFFF0001u, 1), (1LL << 32) | 0xFFFF0001LL);
}

TEST(DiscoveryRules, MigrateKeySplitsOldByteKeysOnly) {
    EXPECT_EQ(DiscoveryRules::MigrateKey(0x0102u), (1u << 16) | 2u);
    // The high byte is 0, so splitting gives 0 and 255 and the value stays 0xFF.
    EXPECT_EQ(DiscoveryRules::MigrateKey(0x00FFu), 0xFFu);
    EXPECT_EQ(DiscoveryRules::MigrateKey((2u << 16) | 6u), (2u << 16) | 6u);
}
