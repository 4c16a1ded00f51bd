// Garden plants (kinds 0..12) and garden animals (kinds 0..11).
#include <cmath>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
// The unnamed namespace gives this source file its own constants, so Pi and White do not clash at
// link time with those in CoreSpecies.cpp.
constexpr float Pi = 3.1415927f;
constexpr RgbaF White{1, 1, 1, 1};
constexpr RgbaF Black{0, 0, 0, 1};
}  // namespace

void BodyModels::GardenPlant(int kind) {
  // Adding kind shifts the sway by one radian per kind, so different plants do not move in step. s
  // stays between -5 and 5, and most cases use just a fraction of it.
  float s = 5 * std::sin(0.35f * phase + kind);
  RgbaF green = C(0.20f + 0.02f * (kind % 3), 0.48f + 0.04f * (kind % 4), 0.18f);
  switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 12: {
      // Kinds 0 and 1 are a single large flower, kind 2 is a group of five, and kinds 3 and 12 are
      // groups of four.
      int m = kind <= 1 ? 1 : (kind == 2 ? 5 : 4);
      RgbaF petal = kind == 0   ? C(0.85f, 0.18f, 0.28f)
                    : kind == 1 ? C(0.95f, 0.50f, 0.28f)
                    : kind == 2 ? White
                    : kind == 3 ? C(0.55f, 0.39f, 0.77f)
                                : C(0.30f, 0.43f, 0.84f);
      RgbaF centre = C(0.96f, 0.72f, 0.18f);
      for (int i = 0; i < m; ++i) {
        // This centres the group on x 0. Four flowers stand at -27, -9, 9 and 27. Dividing by 2.0f
        // matters: an integer division would turn 1.5 into 1 and push the group to the right.
        float x0 = 18 * (i - (m - 1) / 2.0f);
        float h = kind == 0 ? 58.0f : kind == 1 ? 47.0f : (i % 2 == 0 ? 35.0f : 45.0f);
        Vec2 head{x0 + 0.4f * s, h};
        L(green, 3, x0, 0, head.x, head.y);
        P(green, x0, 0.35f * h, x0 - 14, 0.58f * h, x0 - 3, 0.62f * h);
        for (int j = 0; j < 8; ++j) {
          float ang = Pi * j / 4;
          Oval(petal, head.x + 8 * std::cos(ang), head.y + 8 * std::sin(ang), 4, 5);
        }
        Oval(centre, head.x, head.y, 4, 4);
      }
      break;
    }
    case 4: {
      float c = 0.2f * s;
      P(green, -13, 0, -17, 60, -8, 83 + c, 4, 79 + c, 9, 55, 18, 44 + c, 14, 0);
      RgbaF spine = C(0.77f, 0.68f, 0.37f);
      for (int n = 0; n < 7; ++n) {
        float x = -11.0f + 4 * n, y = 21.0f + 7 * n;
        L(spine, 2, x, y - 3, x - 10, y);
      }
      break;
    }
    // Kinds 5 and 11 have the same shapes and colours. They differ just in timing, because kind is
    // part of the sway angle.
    case 5:
    case 11:
      Oval(C(0.25f, 0.58f, 0.31f), 0, 14, 44, 13);
      Oval(C(0.86f, 0.50f, 0.69f), s, 20, 10, 8);
      break;
    case 6:
    case 7: {
      L(C(0.40f, 0.25f, 0.13f), 7, 0, 0, s, 83);
      for (int n = 0; n < 17; ++n) {
        // Leaves wind outwards in a spiral, from radius 12 at n = 0 to 40 at n = 16. The height is
        // flattened by 0.55, so the crown is wider than it is tall. Its centre moves with s, as
        // the trunk top does.
        float ang = 2.4f * n, rho = 12 + 7 * std::sqrt(static_cast<float>(n));
        Oval(C(0.20f + 0.03f * (n % 3), 0.53f, 0.22f), s + rho * std::cos(ang), 72 + 0.55f * rho * std::sin(ang), 10, 7);
      }
      RgbaF fruit = kind == 6 ? C(0.84f, 0.23f, 0.17f) : C(0.96f, 0.67f, 0.75f);
      for (int n = 0; n < 6; ++n) {
        // The six fruits alternate between heights 68 and 80 and move with the crown through s.
        // Kind 6 draws them round, kind 7 wide and flat like blossoms.
        float x = s - 25 + 10.0f * n, y = n % 2 == 0 ? 68.0f : 80.0f;
        if (kind == 6)
          Oval(fruit, x, y, 4, 4);
        else
          Oval(fruit, x, y, 5, 3);
      }
      break;
    }
    case 8: {
      L(C(0.88f, 0.82f, 0.68f), 5, 0, 0, 0, 18);
      Oval(C(0.75f, 0.29f, 0.19f), 0, 24 + 0.2f * s, 22, 13);
      RgbaF spot = C(0.93f, 0.80f, 0.58f);
      for (int x = -12; x <= 12; x += 6) Oval(spot, static_cast<float>(x), 25, 2, 3);
      break;
    }
    case 9: {
      L(green, 4, -45, 4, 45 + s, 9);
      // xs and ys are parallel arrays: entry i of both places one pumpkin. The loop limit is a
      // fixed 3, so a new pumpkin needs both arrays and the limit changed.
      const float xs[3] = {-28, 1, 30}, ys[3] = {12, 17, 12};
      RgbaF pumpkin = C(0.93f, 0.45f, 0.10f), tendril = C(0.33f, 0.55f, 0.20f);
      for (int i = 0; i < 3; ++i) {
        float x = xs[i];
        Oval(pumpkin, x, ys[i], 15, 11);
        L(tendril, 2, x - 10, 11, x - 18, 24, x, 11, x + 17, 25);
      }
      break;
    }
    case 10: {
      RgbaF leaf = C(0.32f, 0.65f, 0.29f);
      for (int i = 0; i < 5; ++i) {
        float x = 15.0f * i - 30;
        L(green, 4, x, 0, x + 0.3f * s, i % 2 == 0 ? 85.0f : 76.0f);
        for (int y = 25; y <= 80; y += 11) P(leaf, x, y - 10.0f, x - 12, y - 3.0f, x, static_cast<float>(y));
      }
      break;
    }
    default: break;
  }
}

// Kinds 2 and 6 hand over to the full models in CoreSpecies.cpp, which move by their own use of
// phase. An unknown kind draws nothing.
void BodyModels::GardenAnimal(int kind) {
  float b = 3 * std::sin(phase);
  switch (kind) {
    case 0:
    case 1: {
      RgbaF c = kind == 0 ? C(0.34f, 0.46f, 0.28f) : White;
      // The bob b is added to each height in this case by hand. A new part without it would stay
      // still while the bird moves around it.
      Oval(c, -5, 35 + b, 34, 22);
      P(c, 18, 43 + b, 26, 65 + b, 40, 72 + b, 53, 59 + b, 50, 37 + b, 32, 30 + b);
      P(C(0.93f, 0.63f, 0.18f), 49, 53 + b, 69, 47 + b, 50, 43 + b);
      P(C(0.29f, 0.54f, 0.72f), -27, 40 + b, -52, 52 + b, -42, 31 + b);
      Oval(C(0.08f, 0.10f, 0.08f), 43, 58 + b, 2, 2);
      break;
    }
    case 2: Fish(); break;
    case 3: {
      Oval(C(0.48f, 0.28f, 0.16f), 16, 18, 29, 13);
      Oval(C(0.67f, 0.52f, 0.35f), -4, 27, 19, 20);
      RgbaF spiral = C(0.35f, 0.24f, 0.17f);
      for (int n = 0; n < 12; ++n) {
        float co = std::cos(0.75f * n), si = std::sin(0.75f * n);
        // Each stroke runs straight outwards from radius n to n + 5, turned 0.75 radians further
        // than the last. Together they suggest a spiral; the outermost ends at 16, inside the
        // shell's 19 by 20.
        L(spiral, 1, -4 + n * co, 27 + n * si, -4 + (n + 5) * co, 27 + (n + 5) * si);
      }
      L(C(0.27f, 0.18f, 0.12f), 3, 39, 14, 63, 12 + 3 * std::sin(phase));
      break;
    }
    case 4:
    case 5: {
      Oval(C(0.12f, 0.12f, 0.10f), 0, 35, 7, 20);
      float w = std::sin(3 * phase);
      RgbaF wing = kind == 4 ? C(0.83f, 0.22f, 0.13f) : C(0.32f, 0.66f, 0.82f);
      // The right wing is the left one with its x values and its angle negated, so both open and
      // close together.
      Joint(wing, {-4, 43}, -0.6f * w, -2, 0, -14, 8, -26, 29, -9, 34);
      Joint(wing, {4, 43}, 0.6f * w, -2, 0, 14, 8, 26, 29, 9, 34);
      if (kind == 4) {
        RgbaF spot = C(0.08f, 0.08f, 0.07f);
        for (int i = 0; i < 5; ++i) Oval(spot, -18.0f + 9 * i, i % 2 == 0 ? 55.0f : 46.0f, 2, 2);
      }
      break;
    }
    case 6: Mouse(); break;
    case 7: {
      // This kind bobs through the member bodyShift instead of adding b to each height. It adds to
      // the value already there, and it must do so before the first part is drawn.
      bodyShift.y += 3 * std::sin(phase);
      RgbaF spine = C(0.35f, 0.28f, 0.22f);
      for (int n = 0; n < 13; ++n) {
        float x = -35.0f + 6 * n;
        // The spines are 14 wide at the base but 6 apart, so they overlap into a solid fringe. The
        // body oval comes afterwards and hides their lower ends.
        P(spine, x - 7, 20, x, 54, x + 7, 21);
      }
      Oval(C(0.55f, 0.39f, 0.27f), 8, 24, 43, 19);
      P(C(0.66f, 0.48f, 0.32f), 35, 35, 65, 26, 38, 17);
      Oval(Black, 53, 29, 2, 2);
      break;
    }
    case 8:
    case 9:
    case 10: {
      // Kinds 8 to 10 share legs, body, tail and head. The coat colour and the ears or horns
      // chosen further down are all that tell them apart.
      RgbaF coat = kind == 8 ? C(0.65f, 0.43f, 0.22f) : kind == 9 ? C(0.72f, 0.65f, 0.49f) : C(0.83f, 0.34f, 0.18f);
      float a = 0.25f * std::sin(phase);
      Leg(-25, 31, 18, 14, a, coat, true);
      Leg(27, 30, 18, 13, -a, coat, false);
      P(coat, -48, 36, -40, 61, -14, 72, 20, 70, 43, 58, 48, 38, 27, 25, -16, 23);
      L(coat, 4, -42, 55, -65, 67 + 7 * std::sin(phase));
      Oval(coat, 42, 59, 17, 20);
      if (kind == 9) {
        RgbaF horn = C(0.42f, 0.30f, 0.18f);
        P(horn, 31, 70, 20, 88, 40, 76);
        P(horn, 49, 72, 61, 88, 54, 68);
      } else if (kind == 10) {
        P(coat, 39, 68, 50, 91, 53, 68);
        P(White, 33, 69, 24, 85, 40, 75);
      } else {
        L(C(0.26f, 0.17f, 0.11f), 3, 36, 75, 25, 90);
      }
      Oval(Black, 51, 63, 2, 2);
      break;
    }
    case 11: {
      RgbaF belly = C(0.92f, 0.93f, 0.88f);
      Oval(C(0.08f, 0.10f, 0.11f), 0, 43 + b, 25, 38);
      Oval(belly, 7, 39 + b, 15, 28);
      P(C(0.91f, 0.58f, 0.18f), 15, 48 + b, 33, 42 + b, 16, 37 + b);
      Oval(belly, 8, 61 + b, 4, 5);
      break;
    }
    default: break;
  }
}

}  // namespace Kestrum2D
