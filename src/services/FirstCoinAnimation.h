#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/SplashMark.h"
#include "services/SplashQuad.h"

namespace Morrowick::GameServices {

// One frame of the studio splash as coloured rectangles, a pure function of time: stars, a
// first coin landing on the seed, the rush of the others, the flip wave, sparkles and the
// typed name.
class FirstCoinAnimation {
 public:
  static constexpr double Land = 0.45, Rush = 0.74, RushSpan = 0.5, Fly = 0.34;
  static constexpr double FlipAt = 1.62, FlipSpan = 0.28, End = 1.95, TypeSeconds = 0.03;
  static constexpr uint32_t Background = SplashRgba(21, 15, 52);
  static constexpr uint32_t Gold = SplashRgba(247, 201, 72);
  static constexpr uint32_t GoldLight = SplashRgba(255, 241, 168);
  static constexpr uint32_t GoldDark = SplashRgba(181, 101, 13);
  static constexpr uint32_t White = SplashRgba(255, 255, 255);
  static constexpr uint32_t Pink = SplashRgba(255, 93, 143);
  static constexpr uint32_t Champagne = SplashRgba(243, 217, 164);

  FirstCoinAnimation(SplashMark mark, std::string_view studioName, bool showName, std::string_view dedication);

  double Duration() const;
  uint32_t BackgroundColor() const { return Background; }
  // Clears quads and fills them with the frame at time t for a W x H screen.
  void Build(std::vector<SplashQuad>& quads, double t, double W, double H) const;

  const SplashMark& Mark() const { return m_Mark; }
  const std::string& Name() const { return m_Name; }
  bool ShowsName() const { return m_ShowName; }
  const std::vector<int>& Rank() const { return m_Rank; }

  // Fractional part (x - floor(x)) of a sine hash, in double precision: always in [0, 1).
  static double Hash(double n);
  static double Ease(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
  static uint32_t WithAlpha(uint32_t colour, double a);
  static void Rect(std::vector<SplashQuad>& quads, double x, double y, double w, double h, uint32_t colour);
  static void CoinSprite(std::vector<SplashQuad>& quads, double x, double y, double s, int frame);

 private:
  void Pixel(std::vector<SplashQuad>& quads, double x, double y, double s, uint32_t colour) const;
  void GoldFace(std::vector<SplashQuad>& quads, double e, double y, double w, double s) const;

  SplashMark m_Mark;
  bool m_ShowName = false;
  std::string m_Name;
  std::string m_Dedication;
  std::vector<int> m_Rank;
};

}  // namespace Morrowick::GameServices
