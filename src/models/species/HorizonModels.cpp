// Species 155..162: four animals of the far hills and four natural or electrical props.
#include <cmath>
#include <cstdlib>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
// The colour is passed by value, so the caller's copy keeps its alpha. This lets a fixed colour
// fade from frame to frame without mixing its channels again.
RgbaF WithAlpha(RgbaF c, float a) { return {c.r, c.g, c.b, a}; }
}  // namespace

// Each id leads to one model without arguments; they read phase and, for some props, action from
// the object. An id outside 155 to 162 draws nothing.
void BodyModels::HorizonModels(int id) {
  switch (id) {
    case 155: Anteater(); break;
    case 156: SnowyOwl(); break;
    case 157: Walrus(); break;
    case 158: Diplodocus(); break;
    case 159: TeslaCoil(); break;
    case 160: Meteor(); break;
    case 161: Tornado(); break;
    case 162: Geyser(); break;
    default: break;
  }
}

void BodyModels::Anteater() {
  RgbaF fur = C(0.35f, 0.31f, 0.27f), band = C(0.76f, 0.69f, 0.57f), ink = C(0.075f, 0.065f, 0.055f);
  float s = std::sin(phase), a = 0.35f * s;
  RgbaF far = ScaledAll(fur, 0.72f);
  Leg(-24, 38, 21, 18, -a, far, true);
  Leg(22, 38, 21, 18, a, far, false);
  P(fur, -45, 39, -38, 60, -17, 72, 13, 70, 37, 58, 45, 39, 26, 28, -11, 26, -37, 31);
  P(band, -29, 47, -9, 64, 23, 61, 34, 48, 7, 46, -18, 38);
  Leg(-24, 38, 21, 18, a, fur, true);
  Leg(22, 38, 21, 18, -a, fur, false);
  // Head and long snout are one outline, drawn over the front of the body. The eye, nose and
  // tongue use its coordinates, so they need to move with it.
  P(fur, 31, 55, 43, 70, 60, 70, 76, 60, 105, 48, 111, 39, 96, 34, 66, 39, 42, 43);
  Oval(ink, 59, 63, 2, 2);
  Oval(ink, 110, 39, 3, 2);
  // The tongue starts inside the snout and just its tip moves, between x 114 and 124, so it seems
  // to slide out and in.
  L(band, 1, 101, 36, 119 + 5 * s, 28);
  L(fur, 8, -39, 58, -65, 69, -84, 60);
}

void BodyModels::SnowyOwl() {
  RgbaF white = C(0.90f, 0.89f, 0.82f), gold = C(0.92f, 0.67f, 0.12f), ink = C(0.08f, 0.08f, 0.075f),
        streak = C(0.43f, 0.46f, 0.45f);
  float f = 0.65f * 18 * std::sin(1.8f * phase);
  Oval(white, 0, 56, 27, 31);
  P(white, -18, 59, -52, 77 + f, -70, 57, -44, 39, -18, 43);
  P(white, 18, 59, 52, 77 - f, 70, 57, 44, 39, 18, 43);
  Oval(white, 0, 85, 25, 23);
  // Looping over the two x values keeps the eyes mirrored. The dark pupil must follow the gold
  // ring, or the ring would cover it.
  for (float x : {-9.0f, 9.0f}) {
    Oval(gold, x, 90, 5, 5);
    Oval(ink, x, 90, 2, 2);
  }
  P(ink, -4, 82, 0, 74, 5, 82);
  // The streaks are 8 apart at the top and 10 apart at the bottom, from x -16 to 16 and from -20
  // to 20, so they fan out with the breast.
  for (int k = 0; k < 5; ++k) L(streak, 1, -16 + 8.0f * k, 68, -20 + 10.0f * k, 42);
  L(ink, 2, -8, 29, -11, 18, -17, 14, 8, 29, 11, 18, 17, 14);
}

void BodyModels::Walrus() {
  RgbaF hide = C(0.53f, 0.38f, 0.30f), face = C(0.69f, 0.52f, 0.41f), tusk = C(0.91f, 0.86f, 0.68f),
        ink = C(0.12f, 0.075f, 0.055f);
  float w = 3 * std::sin(phase);
  P(hide, -54, 30, -47, 56, -27, 72, 2, 78, 31, 73, 50, 61, 57, 44, 40, 24, -31, 21);
  P(face, 23, 44, 45, 62, 68, 62, 85, 50, 82, 33, 57, 27, 38, 31);
  Oval(ink, 61, 54, 2, 2);
  P(tusk, 48, 35, 51, 9, 43, 29);
  for (int k = 0; k < 4; ++k) L(ink, 1, 58, 39 + 3.0f * k, 83 + 2.0f * k, 36 + 2.0f * k);
  // The flippers take w with opposite signs, so both tips move inwards or outwards together by up
  // to 3 units. They are drawn last to lie over the body.
  P(hide, -36, 28, -61 + w, 8, -17, 19);
  P(hide, 27, 26, 57 - w, 8, 15, 18);
}

void BodyModels::Diplodocus() {
  RgbaF hide = C(0.39f, 0.55f, 0.37f), light = C(0.61f, 0.70f, 0.45f), ink = C(0.10f, 0.15f, 0.08f);
  float a = 0.28f * std::sin(phase);
  RgbaF far = ScaledAll(hide, 0.72f);
  Leg(-30, 47, 28, 25, -a, far, true);
  Leg(25, 47, 28, 25, a, far, false);
  P(hide, -57, 48, -45, 71, -12, 82, 24, 79, 47, 68, 55, 50, 38, 32, 0, 28, -40, 32);
  P(light, -28, 40, -2, 34, 28, 33, 48, 41, 26, 51, -12, 47);
  Leg(-30, 47, 28, 25, a, hide, true);
  Leg(25, 47, 28, 25, -a, hide, false);
  // The tail is one thick stroke that starts inside the body outline, so no joint shows. Neck and
  // head are a single outline as well, and neither part moves with phase.
  L(hide, 8, -45, 68, -78, 75, -113, 62, -141, 48);
  P(hide, 39, 72, 52, 100, 66, 130, 80, 156, 95, 168, 101, 160, 90, 140, 78, 110, 66, 80, 55, 67);
  P(light, 83, 153, 105, 153, 114, 145, 105, 138, 83, 142);
  Oval(ink, 91, 160, 2, 2);
  L(ink, 1, 106, 140, 118, 140);
}

void BodyModels::TeslaCoil() {
  RgbaF base = C(0.28f, 0.35f, 0.36f), dark = C(0.08f, 0.09f, 0.09f), metal = C(0.73f, 0.79f, 0.76f),
        copper = C(0.73f, 0.36f, 0.14f), glow = C(0.35f, 0.78f, 1.0f);
  // g pulses between 0 and 1. It drives both the opacity and the size of the glow, so the coil is
  // brightest when its halo is widest.
  float g = 0.5f + 0.5f * std::sin(2.7f * phase);
  P(base, -40, 5, -34, 25, 34, 25, 41, 5);
  for (float x : {-28.0f, 28.0f}) {
    Oval(dark, x, 8, 9, 8);
    Oval(metal, x, 8, 4, 4);
  }
  P(base, -22, 25, -17, 40, 17, 40, 22, 25);
  // Seven rings climb from height 43 to 91 and narrow from 15 to 10.8, alternating copper and
  // metal. The rod drawn next runs over them.
  for (int j = 0; j < 7; ++j) Oval(j % 2 == 0 ? copper : metal, 0, 43 + 8.0f * j, 15 - 0.7f * j, 4);
  L(metal, 3, 0, 42, 0, 96);
  Oval(metal, 0, 104, 17, 11);
  // The halo lies on top of the metal cap and is larger than it, 20 by 14 against 17 by 11. Its
  // alpha goes from 0.35 to 0.9, so the cap still shows through at full glow.
  Oval(WithAlpha(glow, 0.35f + 0.55f * g), 0, 105, 20 + 4 * g, 14 + 3 * g);
  // The six sparks appear just during action 5. They fan out from x -12 to 13 near the cap to x
  // -22 to 23, ending between heights 115 and 140.
  if (action == 5)
    for (int k = 0; k < 6; ++k)
      L(glow, 1, -12 + 5.0f * k, k % 2 == 0 ? 105.0f : 108.0f, -22 + 9.0f * k, 115 + 5.0f * k);
}

void BodyModels::Meteor() {
  RgbaF rock = C(0.30f, 0.25f, 0.22f), fire = C(0.96f, 0.35f, 0.06f), yellow = C(1.0f, 0.72f, 0.16f);
  P(rock, -25, 27, -17, 51, 5, 59, 26, 49, 31, 25, 15, 8, -9, 7, -27, 17);
  for (int i = 0; i < 7; ++i) {
    // The sparks circle the point (0, 31) at radii 8, 12 and 16 in turn. The 0.9 * i offset
    // spreads them around the rock so they do not move as one clump.
    float t = 1.9f * phase + 0.9f * i, r = 8.0f + 4 * (i % 3);
    Oval(i % 2 == 0 ? fire : yellow, r * std::cos(t), 31 + r * std::sin(t), 3, 3);
  }
  if (action == 16) {
    // Action 16 replaces the flame trail with seven rays from (0, 29). abs makes the fan
    // symmetric: the middle ray ends at height 8 and the outer ones at 20.
    for (int i = -3; i <= 3; ++i) L(fire, 2, 0, 29, 15.0f * i, 8 + 4.0f * std::abs(i));
  } else {
    for (int i = 0; i < 5; ++i)
      Oval(WithAlpha(fire, 0.75f - 0.1f * i), 3.0f * i - 7, 64 + 9.0f * i, 7 - 0.8f * i, 9.0f - i);
  }
}

void BodyModels::Tornado() {
  constexpr RgbaF dust{0.62f, 0.58f, 0.49f, 0.75f}, haze{0.80f, 0.82f, 0.78f, 0.65f},
      streak{0.32f, 0.34f, 0.32f, 0.65f};
  float q = 2 * phase;
  for (int i = 0; i < 7; ++i) {
    // The rings widen from 9 to 45 as they climb from height 12 to 96. Each swings sideways by
    // half its own width and 1.2 radians ahead of the ring below, which makes the funnel twist.
    float rx = 9 + 6.0f * i, ry = 5 + 0.5f * i, x = 0.5f * rx * std::sin(q + 1.2f * i), y = 12 + 14.0f * i;
    Oval(i % 2 == 0 ? dust : haze, x, y, rx, ry);
    L(streak, 1, x - 0.7f * rx, y, x + 0.7f * rx, y + 3);
  }
  for (int i = 0; i < 6; ++i) {
    float r = i % 2 == 0 ? 2.0f : 3.0f;
    // The debris swings 18 to 33 units from the middle, further out the higher it is. It uses the
    // same q as the funnel, so both turn at one speed.
    Oval(dust, (18 + 3.0f * i) * std::sin(q + i), 45 + 9.0f * i, r, r);
  }
}

void BodyModels::Geyser() {
  RgbaF rock = C(0.34f, 0.36f, 0.34f), pool = C(0.25f, 0.43f, 0.48f), vent = C(0.08f, 0.09f, 0.085f),
        water = C(0.37f, 0.76f, 0.92f);
  constexpr RgbaF steam{0.82f, 0.88f, 0.88f, 0.72f};
  P(rock, -43, 4, -34, 20, -18, 27, 18, 27, 36, 20, 44, 4);
  P(pool, -25, 16, -14, 25, 18, 24, 28, 15, 12, 11, -13, 11);
  P(vent, -16, 23, -9, 31, 10, 31, 18, 23, 7, 18, -7, 18);
  // Outside action 13 the geyser rests: a faint pool of water pulses and one small puff drifts
  // above the vent. The early return keeps the water column below for the eruption.
  if (action != 13) {
    float d = 0.5f + 0.5f * std::sin(2.2f * phase);
    Oval(WithAlpha(water, 0.55f), 0, 25, 8 + 3 * d, 2 + 2 * d);
    Oval(steam, 10 * d - 5, 34 + 5 * d, 2 + d, 2 + d);
    return;
  }
  // Each step is 13 units higher than the last, but its stroke is just 11 tall. The oval bridges
  // the gap: for i = 0 it covers 36 to 48, while the next stroke starts at 46. Both use the same
  // e, so they sway together.
  for (int i = 0; i < 8; ++i) {
    float e = 7 * std::sin(2 * phase + i);
    // The lowest five steps are water and the top three steam, so the column turns to mist as it
    // rises.
    RgbaF c = i < 5 ? water : steam;
    L(c, 3, e - 3, 33 + 13.0f * i, e + 3, 44 + 13.0f * i);
    Oval(c, e, 42 + 13.0f * i, 5 + 0.5f * i, 6 + 0.6f * i);
  }
}

}  // namespace Kestrum2D
