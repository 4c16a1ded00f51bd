/*
 * Turns a time in seconds into the list of rectangles for that moment of the splash. The
 * constructor fixes the order in which the coins fly, and Build works out the rest from the time
 * and screen size, keeping nothing between frames, so frames can be asked for in any order.
 * Scatter comes from Hash, which gives the same value for the same input, so nothing jumps from
 * frame to frame. Later quads are meant to cover earlier ones, so the order of the calls matters.
 */
#include "services/FirstCoinAnimation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/Numbers.h"
#include "services/PixelFont.h"
#include "services/ServicesText.h"

namespace Morrowick::GameServices {

namespace {

constexpr double Pi = std::numbers::pi;

// Three frames of a spinning coin ("o" dark edge, "g" gold, "h" highlight).
const std::array<std::array<const char*, 6>, 3> CoinFrames = {{
    {".oooo.", "oghhgo", "oghggo", "ohgggo", "oggggo", ".oooo."},
    {".oo.", "ohgo", "ohgo", "oggo", "oggo", ".oo."},
    {"oh", "oh", "oh", "oh", "oh", "oh"},
}};

struct Point {
  double x = 0, y = 0;
};

Point Bezier(Point s, Point m, Point e, double b) {
  const double a = 1 - b;
  return {a * a * s.x + 2 * a * b * m.x + b * b * e.x, a * a * s.y + 2 * a * b * m.y + b * b * e.y};
}

double Round(double v) { return Engine::RoundHalfEven(v); }

}  // namespace

FirstCoinAnimation::FirstCoinAnimation(SplashMark mark, std::string_view studioName, bool showName,
                                       std::string_view dedication)
    : m_Mark(std::move(mark)),
      m_Name(ServicesText::TrimLower(studioName)),
      m_Dedication(ServicesText::TrimLower(dedication)) {
  // Set in the body because m_ShowName is declared before m_Name and would be initialised before
  // the name exists.
  m_ShowName = showName && !m_Name.empty();
  const int n = static_cast<int>(m_Mark.Cells.size());
  std::vector<int> order;
  std::vector<double> key(n);
  for (int i = 0; i < n; ++i) {
    // Near cells go first, with a jitter below 1.5. Cells one step apart in distance can swap
    // places, but a cell two steps further out always comes later.
    key[i] = m_Mark.Dist[i] + 1.5 * Hash(i + 3);
    if (i != m_Mark.Seed) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key[a] < key[b]; });
  // The seed keeps -1, as it flies on its own schedule; the other cells get 0 to n - 2.
  m_Rank.assign(n, -1);
  for (int place = 0; place < static_cast<int>(order.size()); ++place) m_Rank[order[place]] = place;
}

double FirstCoinAnimation::Duration() const {
  return m_ShowName ? End + TypeSeconds * static_cast<double>(m_Name.size()) + 0.05 : 2.0;
}

double FirstCoinAnimation::Hash(double n) {
  const double v = std::sin(127.1 * n + 311.7) * 43758.5453;
  return v - std::floor(v);
}

// Replaces the top byte and leaves the colour bits alone. 0.5 gives 127.5, which rounds to the
// even 128; values outside 0 to 1 are clamped.
uint32_t FirstCoinAnimation::WithAlpha(uint32_t colour, double a) {
  const double alpha = std::clamp(Round(a * 255), 0.0, 255.0);
  return (colour & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
}

void FirstCoinAnimation::Rect(std::vector<SplashQuad>& quads, double x, double y, double w, double h,
                              uint32_t colour) {
  // Edges are rounded, not sizes, so neighbours meet without a gap: 0 to 3.4 and 3.4 to 6.8 become
  // 0 to 3 and 3 to 7. The minimum of one pixel keeps thin shapes visible.
  const double x0 = Round(x), y0 = Round(y), x1 = Round(x + w), y1 = Round(y + h);
  quads.push_back({static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(std::max(1.0, x1 - x0)),
                   static_cast<float>(std::max(1.0, y1 - y0)), colour});
}

void FirstCoinAnimation::Pixel(std::vector<SplashQuad>& quads, double x, double y, double s, uint32_t colour) const {
  const double a = s * m_Mark.Rounding;
  // Two crossed bars leave out the four corners: with s = 20 and a = 2 they are 16 x 20 and 20 x
  // 16. They overlap in the middle, so a translucent colour would show twice there. Smaller
  // corners are not worth a second quad.
  if (a >= 1.5) {
    Rect(quads, x + a, y, s - 2 * a, s, colour);
    Rect(quads, x, y + a, s, s - 2 * a, colour);
  } else {
    Rect(quads, x, y, s, s, colour);
  }
}

void FirstCoinAnimation::GoldFace(std::vector<SplashQuad>& quads, double e, double y, double w, double s) const {
  Rect(quads, e, y, w, s, Gold);
  Rect(quads, e, y, w, 0.18 * s, GoldLight);
  Rect(quads, e, y + 0.82 * s, w, 0.18 * s, GoldDark);
}

void FirstCoinAnimation::CoinSprite(std::vector<SplashQuad>& quads, double x, double y, double s, int frame) {
  const auto& rows = CoinFrames[static_cast<size_t>(std::clamp(frame, 0, 2))];
  const double e = s / 6;
  for (int r = 0; r < 6; ++r) {
    const std::string_view row = rows[r];
    const int n = static_cast<int>(row.size());
    // Centres the narrower frames in the six-cell square: four columns start one cell in, two
    // columns start two cells in.
    const double x0 = x + e * (6 - n) / 2;
    // Each run of equal letters becomes one quad, so ".oooo." costs a single rectangle four cells
    // wide.
    for (int a = 0; a < n;) {
      int b = a;
      while (b < n && row[b] == row[a]) ++b;
      const char ch = row[a];
      if (ch != '.') Rect(quads, x0 + e * a, y + e * r, e * (b - a), e, ch == 'h' ? GoldLight : ch == 'o' ? GoldDark : Gold);
      a = b;
    }
  }
}

void FirstCoinAnimation::Build(std::vector<SplashQuad>& quads, double t, double W, double H) const {
  quads.clear();
  // The layout unit, a hundredth of the width of the largest 9:16 area by height, capped by the
  // screen width. 1080 x 1920 gives 10.8 and 1920 x 1080 gives 6.075.
  const double u = std::max(1.0, std::min(H * 9 / 16, W) / 100);
  auto snap = [u](double v) { return u * Round(v / u); };
  const int cols = std::max(1, m_Mark.Cols());
  const double p = u * (m_ShowName ? 52 : 62) / cols;
  const double g = m_Mark.Gap * p;
  const double s = p - g;
  // The last column has no gap after it, so one gap is taken off; the height below works the same
  // way.
  const double mw = cols * p - g;
  const double mh = static_cast<double>(m_Mark.Rows.size()) * p - g;
  const double left = W / 2 - mw / 2;
  const double top = H * (m_ShowName ? 0.41 : 0.44) - mh / 2;
  const double cx = W / 2, cy = top + mh / 2;

  Rect(quads, 0, 0, W, H, Background);

  const double star = std::max(1.0, std::ceil(0.8 * u));
  for (int k = 0; k < 40; ++k) {
    // The twinkle runs from 0.3 to 1 and the star's own brightness from 0.25 to 0.75, so alpha
    // stays between 0.075 and 0.75.
    const double a = (0.7 * std::abs(std::sin(1.7 * k + 2.5 * t)) + 0.3) * (0.25 + 0.5 * Hash(k + 9));
    Rect(quads, snap(W * Hash(k)), snap(H * Hash(k + 50)), star, star, WithAlpha(White, a));
  }

  const int n = static_cast<int>(m_Mark.Cells.size());
  // Keeps the division below away from zero when the mark is a single cell.
  const double flipScale = m_Mark.MaxDist >= 2 ? m_Mark.MaxDist : 1;
  const double spark = std::ceil(0.9 * u);
  for (int i = 0; i < n; ++i) {
    const SplashMark::Cell& cell = m_Mark.Cells[i];
    const double x = left + cell.c * p, y = top + cell.r * p;
    const bool seed = i == m_Mark.Seed;
    // The last of the n - 1 coins has rank n - 2 and starts at 0.74 + 0.5 = 1.24, landing at 1.58,
    // just before the flip wave at 1.62. The max covers marks of one or two cells.
    const double start = seed ? 0 : Rush + m_Rank[i] * RushSpan / std::max(1, n - 2);
    const double land = seed ? Land : start + Fly;
    if (t < start) continue;

    if (t < land) {
      Point from, mid;
      if (seed) {
        from = {1.1 * W, -12 * u};
        mid = {0.75 * W, top - 20 * u};
      } else {
        const double theta = 2 * Pi * Hash(i + 1);
        from = {cx + 80 * u * std::cos(theta), cy + 120 * u * std::sin(theta)};
        // The control point lies above the higher end, so the coin flies in an arc.
        mid = {(x + from.x) / 2, std::min(y, from.y) - 30 * u};
      }
      auto at = [&](double P) {
        // Both curves start fast and slow down at the end; halfway in time the seed has covered
        // 0.75 of its path and the others 0.875.
        const double b = seed ? 1 - (1 - P) * (1 - P) : 1 - (1 - P) * (1 - P) * (1 - P);
        return Bezier(from, mid, {x, y}, b);
      };
      const double P = (t - start) / (land - start);
      const int trail = seed ? 6 : 4;
      for (int j = 1; j <= trail; ++j) {
        const double Pj = P - 0.07 * j;
        // Later ghosts lie further back still, so none of them has left the start either.
        if (Pj <= 0) break;
        const Point q = at(Pj);
        const double side = std::ceil(std::max(0.7 * u, s * (0.42 - 0.06 * j)));
        Rect(quads, snap(q.x + s / 2 - side / 2), snap(q.y + s / 2 - side / 2), side, side,
             WithAlpha(Gold, 0.55 * (1 - j / 7.0)));
      }
      const Point q = at(P);
      static constexpr int Spin[4] = {0, 1, 2, 1};
      // Sixteen steps a second make one spin last a quarter of a second; adding i puts
      // neighbouring coins out of step.
      const long long step = static_cast<long long>(std::floor(i + 16 * t));
      CoinSprite(quads, snap(q.x), snap(q.y), s, Spin[((step % 4) + 4) % 4]);
      continue;
    }

    const double age = t - land;
    if (age < 0.28) {
      const double beta = 1 - age / 0.28;
      const int K = seed ? 8 : 5;
      for (int j = 0; j < K; ++j) {
        const double phi = 2 * Pi * Hash(5 * i + j);
        // The sparks shoot out fast and slow down, up to 11 units for the seed and 8 for the
        // others, while beta fades them.
        const double rho = u * (1 - beta * beta * beta) * (K * Hash(i + 9 * j) + 3);
        Rect(quads, snap(x + s / 2 + rho * std::cos(phi)), snap(y + s / 2 + rho * std::sin(phi)), spark, spark,
             WithAlpha(j % 2 ? White : Gold, beta));
      }
    }
    if (seed && t < 1.08) {
      // A square ring grows and fades anew every 0.16 seconds. The 0.45 here and in the blink
      // below equals Land, so the three must change together.
      const double phase = std::fmod(t - 0.45, 0.16) / 0.16;
      const double D = 4.5 * u * phase;
      const double w = std::max(1.0, u / 2);
      const double L = s + 2 * D;
      const uint32_t ring = WithAlpha(Gold, 0.7 * (1 - phase));
      Rect(quads, x - D, y - D, L, w, ring);
      Rect(quads, x - D, y + s + D - w, L, w, ring);
      Rect(quads, x - D, y - D, w, L, ring);
      Rect(quads, x + s + D - w, y - D, w, L, ring);
    }
    // White in every second slot of 0.08 seconds after landing, first from 0.53 to 0.61.
    const bool blink = seed && t < 1.08 && static_cast<long long>(std::floor((t - 0.45) / 0.08)) % 2 == 1;
    if (age < 0.06 || blink) {
      Pixel(quads, x, y, s, White);
      continue;
    }
    const uint32_t final = cell.bar ? Pink : White;
    // The wave spreads from the seed at 1.62 to the farthest cell at 1.90. With MaxDist 4, a cell
    // at distance 2 flips at 1.76.
    const double f = FlipAt + FlipSpan * std::max(0, m_Mark.Dist[i]) / flipScale;
    if (t < f) {
      GoldFace(quads, x, y, s, s);
    } else if (t < f + 0.14) {
      const double q = (t - f) / 0.14;
      const double w = std::max(1.0, std::abs(std::cos(Pi * q)) * s);
      const double edge = x + (s - w) / 2;
      // The face changes colour at q = 0.5, where it is at its narrowest, so the swap is not seen.
      if (q < 0.5) GoldFace(quads, edge, y, w, s);
      else Rect(quads, edge, y, w, s, final);
    } else {
      Pixel(quads, x, y, s, final);
    }
  }

  if (t > 1.85 && t < 2.55) {
    // Position as a fraction of the mark's size, then the delay. The last one ends at 1.85 + 0.34
    // + 0.35 = 2.54, inside the window tested above.
    static constexpr double Sparkles[4][3] = {{-0.08, 0.1, 0}, {1.06, 0.3, 0.12}, {0.92, 0.95, 0.24}, {0.05, 0.78, 0.34}};
    const double z = std::ceil(0.9 * u);
    for (const auto& sp : Sparkles) {
      const double life = std::clamp((t - 1.85 - sp[2]) / 0.35, 0.0, 1.0);
      if (!(life > 0 && life < 1)) continue;
      // The arms grow to two blocks and shrink back, since 2.4 rounds to 2.
      const int arm = static_cast<int>(Round(2.4 * std::sin(Pi * life)));
      const double X = snap(left + sp[0] * mw), Y = snap(top + sp[1] * mh);
      Rect(quads, X, Y, z, z, White);
      for (int step = 1; step <= arm; ++step) {
        Rect(quads, X + step * z, Y, z, z, GoldLight);
        Rect(quads, X - step * z, Y, z, z, GoldLight);
        Rect(quads, X, Y + step * z, z, z, GoldLight);
        Rect(quads, X, Y - step * z, z, z, GoldLight);
      }
    }
  }

  if (t > End) {
    // One more letter every 0.03 seconds: at t = 2.11 it is 0.16 / 0.03, so five letters.
    const int typed = static_cast<int>(std::floor((t - End) / TypeSeconds));
    const float small = static_cast<float>(std::max(1.0, Round(0.5 * u)));
    if (m_ShowName) {
      const float cell = static_cast<float>(std::max(1.0, Round(0.9 * u)));
      const double baseline = top + mh + 13 * u;
      PixelFont::Draw(quads, m_Name, typed, static_cast<float>(cx), static_cast<float>(baseline), cell, White);
      // Under a name the dedication waits for the last letter and then appears whole; without a
      // name it is typed itself.
      if (typed >= static_cast<int>(m_Name.size()) && !m_Dedication.empty())
        PixelFont::Draw(quads, m_Dedication, static_cast<int>(m_Dedication.size()), static_cast<float>(cx),
                        static_cast<float>(baseline + 9 * u), small, Champagne);
    } else if (!m_Dedication.empty()) {
      PixelFont::Draw(quads, m_Dedication, typed, static_cast<float>(cx), static_cast<float>(top + mh + 10 * u), small,
                      Champagne);
    }
  }
}

}  // namespace Morrowick::GameServices
