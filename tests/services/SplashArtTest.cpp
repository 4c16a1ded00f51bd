#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "services/FirstCoinAnimation.h"
#include "services/PixelFont.h"
#include "services/SplashMark.h"
#include "engine/audio/AudioClip.h"
#include "services/SplashSting.h"

using namespace Morrowick::GameServices;

namespace {

bool Contains(const std::vector<SplashQuad>& quads, SplashQuad q) {
  return std::find(quads.begin(), quads.end(), q) != quads.end();
}

}  // namespace

TEST(SplashMarkTest, BuiltInShapesHaveTheirCellsDistancesAndLook) {
  struct Case {
    const char* shape;
    size_t rows;
    int cols, cross, cells, maxDist;
    float gap, rounding;
  };
  const Case cases[] = {
      {"chunky", 7, 6, 4, 28, 7, 0.13f, 0},
      {" Fine ", 14, 13, 8, 82, 12, 0.12f, 0},
      {"soft", 14, 13, 8, 82, 12, 0.1f, 0.18f},
      {"anything", 14, 13, 8, 82, 12, 0.1f, 0.18f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const SplashMark m = SplashMark::Create(c.shape);
    ASSERT_EQ(m.Rows.size(), c.rows);
    EXPECT_EQ(m.Cols(), c.cols);
    for (const auto& row : m.Rows) EXPECT_EQ(static_cast<int>(row.size()), c.cols);
    EXPECT_EQ(m.Cross, c.cross);
    EXPECT_EQ(static_cast<int>(m.Cells.size()), c.cells);
    EXPECT_EQ(m.MaxDist, c.maxDist);
    EXPECT_FLOAT_EQ(m.Gap, c.gap);
    EXPECT_FLOAT_EQ(m.Rounding, c.rounding);
    ASSERT_GE(m.Seed, 0);
    EXPECT_EQ(m.Cells[m.Seed].r, c.cross);
    EXPECT_EQ(m.Cells[m.Seed].c, (c.cols - 1) / 2);
    EXPECT_EQ(m.Dist[m.Seed], 0);
    EXPECT_EQ(m.From[m.Seed], -1);
    for (size_t i = 0; i < m.Cells.size(); ++i) {
      EXPECT_EQ(m.Cells[i].bar, m.Cells[i].r == c.cross);
      if (static_cast<int>(i) == m.Seed) continue;
      // Every cell is reached, one step further than the neighbour it came from.
      ASSERT_GE(m.From[i], 0) << i;
      EXPECT_EQ(m.Dist[i], m.Dist[m.From[i]] + 1);
      const auto& a = m.Cells[i];
      const auto& b = m.Cells[m.From[i]];
      EXPECT_EQ(std::abs(a.r - b.r) + std::abs(a.c - b.c), 1);
    }
  }
}

TEST(SplashMarkTest, GrowsInNeighbourOrderAndLeavesIslandsUnreached) {
  // Seed at (1, 1): right, left, down, up; the top corners are reached from below.
  const SplashMark m({"XXX", "XXX", "...", "..X"}, 1, 0, 0);
  ASSERT_EQ(m.Cells.size(), 7u);
  EXPECT_EQ(m.Seed, 4);
  EXPECT_EQ(m.Dist, (std::vector<int>{2, 1, 2, 1, 0, 1, -1}));
  EXPECT_EQ(m.From, (std::vector<int>{3, 4, 5, 4, -1, 4, -1}));
  EXPECT_EQ(m.MaxDist, 2);
  EXPECT_EQ(SplashMark({"X"}, 0, 0, 0).MaxDist, 0);
}

TEST(PixelFontTest, WidthLookupAndTypingInPlace) {
  EXPECT_EQ(PixelFont::WidthCells("ab 1"), 21);
  EXPECT_EQ(PixelFont::WidthCells(""), 0);
  EXPECT_EQ(PixelFont::WidthCells(" "), 3);
  EXPECT_TRUE(PixelFont::Has('Q'));
  EXPECT_TRUE(PixelFont::Has(' '));
  EXPECT_FALSE(PixelFont::Has('1'));
  EXPECT_FALSE(PixelFont::Has('!'));

  std::vector<SplashQuad> none, one, all;
  PixelFont::Draw(none, "ab 1", 0, 100, 50, 2, 7);
  EXPECT_TRUE(none.empty());
  PixelFont::Draw(one, "ab 1", 1, 100, 50, 2, 7);
  PixelFont::Draw(all, "ab 1", 4, 100, 50, 2, 7);
  // left = 100 - 21 * 2 / 2 = 79, top = 50 - 7 * 2 = 36; "a" row 2 is ".XXX.".
  ASSERT_FALSE(one.empty());
  EXPECT_EQ(one.front(), (SplashQuad{81, 40, 6, 2, 7}));
  // "a" is 6 runs, "b" 10 (X...X is two); the space and the digit draw nothing.
  EXPECT_EQ(one.size(), 6u);
  EXPECT_EQ(all.size(), 16u);
  EXPECT_TRUE(std::equal(one.begin(), one.end(), all.begin()));
  for (const SplashQuad& q : all) EXPECT_LT(q.x, 79 + 12 * 2);
  // Capitals draw as lower case; halves of the left edge round to even.
  std::vector<SplashQuad> upper, lower;
  PixelFont::Draw(upper, "Ab", 2, 10, 20, 1, 7);
  PixelFont::Draw(lower, "ab", 2, 10, 20, 1, 7);
  EXPECT_EQ(upper, lower);
  EXPECT_EQ(lower.front().x, 4 + 1);  // 10 - 5.5 rounds to 4; the run starts one cell in
}

TEST(FirstCoinAnimationTest, SmallFunctions) {
  for (int n = -200; n < 400; ++n) {
    const double h = FirstCoinAnimation::Hash(n);
    ASSERT_GE(h, 0.0) << n;
    ASSERT_LT(h, 1.0) << n;
  }
  const double v = std::sin(127.1 * 7 + 311.7) * 43758.5453;
  EXPECT_DOUBLE_EQ(FirstCoinAnimation::Hash(7), v - std::floor(v));
  EXPECT_DOUBLE_EQ(FirstCoinAnimation::Ease(0.5), 0.875);
  EXPECT_EQ(FirstCoinAnimation::WithAlpha(FirstCoinAnimation::Gold, 0.5) >> 24, 128u);  // 127.5 -> 128
  EXPECT_EQ(FirstCoinAnimation::WithAlpha(FirstCoinAnimation::Gold, 2) >> 24, 255u);
  EXPECT_EQ(FirstCoinAnimation::WithAlpha(FirstCoinAnimation::Gold, -1), FirstCoinAnimation::Gold & 0xFFFFFFu);

  std::vector<SplashQuad> q;
  FirstCoinAnimation::Rect(q, 0.5, 1.5, 0.2, 0.2, 1);
  EXPECT_EQ(q.back(), (SplashQuad{0, 2, 1, 1, 1}));
  q.clear();
  FirstCoinAnimation::CoinSprite(q, 0, 0, 12, 0);
  using A = FirstCoinAnimation;
  ASSERT_GE(q.size(), 6u);
  EXPECT_EQ(q[0], (SplashQuad{2, 0, 8, 2, A::GoldDark}));
  EXPECT_EQ(q[1], (SplashQuad{0, 2, 2, 2, A::GoldDark}));
  EXPECT_EQ(q[2], (SplashQuad{2, 2, 2, 2, A::Gold}));
  EXPECT_EQ(q[3], (SplashQuad{4, 2, 4, 2, A::GoldLight}));
  q.clear();
  FirstCoinAnimation::CoinSprite(q, 0, 0, 12, 2);  // the edge frame, centred
  ASSERT_EQ(q.size(), 12u);
  EXPECT_EQ(q[0], (SplashQuad{4, 0, 2, 2, A::GoldDark}));
  EXPECT_EQ(q[1], (SplashQuad{6, 0, 2, 2, A::GoldLight}));
}

TEST(FirstCoinAnimationTest, NameRushOrderAndDuration) {
  const FirstCoinAnimation named(SplashMark::Create("soft"), "  MorroWick ", true, "");
  EXPECT_EQ(named.Name(), "morrowick");
  EXPECT_NEAR(named.Duration(), 2.27, 1e-9);
  EXPECT_DOUBLE_EQ(FirstCoinAnimation(SplashMark::Create("soft"), "morrowick", false, "").Duration(), 2.0);
  EXPECT_DOUBLE_EQ(FirstCoinAnimation(SplashMark::Create("soft"), "   ", true, "").Duration(), 2.0);

  const SplashMark& m = named.Mark();
  std::vector<int> byRank(m.Cells.size() - 1, -1);
  for (size_t i = 0; i < m.Cells.size(); ++i) {
    if (static_cast<int>(i) == m.Seed) continue;
    const int r = named.Rank()[i];
    ASSERT_GE(r, 0);
    ASSERT_LT(r, static_cast<int>(byRank.size()));
    EXPECT_EQ(byRank[r], -1);
    byRank[r] = static_cast<int>(i);
  }
  auto key = [&](int i) { return m.Dist[i] + 1.5 * FirstCoinAnimation::Hash(i + 3); };
  for (size_t r = 1; r < byRank.size(); ++r) EXPECT_LE(key(byRank[r - 1]), key(byRank[r]));
}

TEST(FirstCoinAnimationTest, GoldenQuadsOnAPortraitPhone) {
  // 1080 x 1920: u = 10.8, pitch 43.2, gap 5.184, side 38.016; mark left 261.792, top 487.392.
  // The seed (8, 6) sits at (520.992, 832.992): snapped, the quad (521, 833, 38, 38).
  const FirstCoinAnimation a(SplashMark::Create("fine"), "morrowick", true, "");
  using A = FirstCoinAnimation;
  std::vector<SplashQuad> q;
  const SplashQuad seedAt{521, 833, 38, 38, 0};
  auto at = [](SplashQuad s, uint32_t colour) {
    s.color = colour;
    return s;
  };

  a.Build(q, 0.45, 1080, 1920);
  // Background, 40 stars, the seed: a burst of 8, four rings and the white flash; no other coin yet.
  EXPECT_EQ(q.size(), 1u + 40 + 8 + 4 + 1);
  EXPECT_EQ(q[0], (SplashQuad{0, 0, 1080, 1920, A::Background}));
  EXPECT_EQ(q.back(), at(seedAt, A::White));
  EXPECT_EQ(q[1].w, 9);  // ceil(0.8 u)

  a.Build(q, 1.08, 1080, 1920);
  // Rings and blinking have stopped: the seed shows its gold face.
  EXPECT_TRUE(Contains(q, at(seedAt, A::Gold)));
  EXPECT_TRUE(Contains(q, (SplashQuad{521, 833, 38, 7, A::GoldLight})));
  EXPECT_FALSE(Contains(q, at(seedAt, A::White)));

  a.Build(q, 3.0, 1080, 1920);
  EXPECT_TRUE(Contains(q, at(seedAt, A::Pink)));                    // the bar row ends pink
  EXPECT_TRUE(Contains(q, (SplashQuad{521, 487, 38, 38, A::White})));  // (0, 6) ends white

  // Typing starts strictly after 1.95 s; the name's baseline is 1227.408, cell 10, so its top is
  // 1157 and its left edge 540 - 53 * 10 / 2 = 275; "m" row 2 "XX.X." is the first run.
  auto text = [](const std::vector<SplashQuad>& quads) {
    std::vector<SplashQuad> out;
    for (const SplashQuad& s : quads)
      if (s.color == A::White && s.y >= 1157) out.push_back(s);
    return out;
  };
  a.Build(q, 1.95, 1080, 1920);
  EXPECT_TRUE(text(q).empty());
  a.Build(q, 2.0, 1080, 1920);
  const auto typed = text(q);
  ASSERT_EQ(typed.size(), 14u);
  EXPECT_EQ(typed.front(), (SplashQuad{275, 1177, 20, 10, A::White}));
}

TEST(FirstCoinAnimationTest, TinyScreensAndTinyMarksStayFinite) {
  const FirstCoinAnimation tiny(SplashMark::Create("chunky"), "m", true, "for you");
  std::vector<SplashQuad> q;
  for (double t : {0.0, 0.5, 1.0, 1.7, 2.1, 2.6}) {
    tiny.Build(q, t, 40, 60);
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q[1].w, 1);  // u is 1: stars fall back to one pixel
    for (const SplashQuad& s : q) ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && s.w >= 1 && s.h >= 1);
  }
  // Two cells: the rush divides by max(1, n - 2), so the other coin starts at 0.74 s.
  const FirstCoinAnimation two(SplashMark({"XX"}, 0, 0, 0), "", false, "");
  two.Build(q, 0.73, 200, 400);
  const size_t before = q.size();
  two.Build(q, 0.80, 200, 400);
  EXPECT_GT(q.size(), before);
  for (const SplashQuad& s : q) ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST(SplashStingTest, RendersTheFirstCoinDeterministically) {
  const std::vector<float> s = SplashSting::FirstCoin();
  ASSERT_EQ(s.size(), 64800u);
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  EXPECT_FLOAT_EQ(peak, 0.8f);
  // Silent until the first coin lands at 0.45 s.
  for (size_t i = 0; i <= 10800; ++i) ASSERT_EQ(s[i], 0.0f) << i;
  EXPECT_NE(s[10801], 0.0f);
  // The 16-bit picture of the buffer, FNV-1a.
  uint64_t hash = 1469598103934665603ull;
  for (float v : s) {
    const int16_t pcm = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
    for (int b = 0; b < 2; ++b) hash = (hash ^ ((static_cast<uint16_t>(pcm) >> (8 * b)) & 0xFF)) * 1099511628211ull;
  }
  EXPECT_EQ(hash, 6107959600725864368ull);
  EXPECT_EQ(SplashSting::FirstCoin(), s);
  const auto clip = SplashSting::FirstCoinClip();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "Morrowick Studio Sting");
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Frequency(), 24000);
}

TEST(SplashStingTest, RenderEdges) {
  using W = SplashSting::Wave;
  std::vector<SplashSting::Tone> tones;
  SplashSting::Add(tones, 440, 5.0, 0.1, W::Sine, 0.5);  // after the end: nothing
  EXPECT_EQ(SplashSting::Render(tones, 1.0), std::vector<float>(24000, 0.0f));
  SplashSting::Add(tones, 440, 0.1, 0.1, W::Triangle, 7.0);
  SplashSting::Add(tones, 660, 0.15, 0.1, W::Square, 0.0);  // a silent tone stays silent
  const auto s = SplashSting::Render(tones, 1.0);
  float peak = 0;
  for (float v : s) {
    ASSERT_TRUE(std::isfinite(v));
    peak = std::max(peak, std::abs(v));
  }
  EXPECT_FLOAT_EQ(peak, 0.8f);
  // The tone rings 0.02 s past its length, then stops.
  EXPECT_EQ(s[static_cast<size_t>(std::ceil(0.22 * 24000))], 0.0f);
}
