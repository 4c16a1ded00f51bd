// Tiger, polar bear, kangaroo, koala, hippo, camel, seal, whale, sea turtle, macaw, toucan,
// ostrich, mantis, mosquito, orchid, oak, excavator, locomotive and firework cannon.
#include <cmath>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
// Further models made of fixed coordinates are picked by id and posed from the shared member
// phase. Walking animals give their two leg pairs opposite swings around the body shape; other
// models move wings, stems, arms or wheels instead. The tiger, polar bear and hippo wrap their
// head calls in headPivot and headAngle, and headAngle must return to 0 before they finish. Two
// members add optional parts: feed brings in a jaw for the tiger and hippo, and action brings in
// dirt for the excavator and recoil with a flash for the cannon.
constexpr float Pi = 3.1415927f;
}  // namespace

// Ids 80 to 99 map to one method each except 96, which has no case here. Like other unlisted ids
// it falls to the default branch and issues nothing.
void BodyModels::MoreLife(int id) {
  switch (id) {
    case 80: Tiger(); break;
    case 81: PolarBear(); break;
    case 82: Kangaroo(); break;
    case 83: Koala(); break;
    case 84: Hippo(); break;
    case 85: Camel(); break;
    case 86: Seal(); break;
    case 87: Whale(); break;
    case 88: SeaTurtle(); break;
    case 89: Macaw(); break;
    case 90: Toucan(); break;
    case 91: Ostrich(); break;
    case 92: Mantis(); break;
    case 93: Mosquito(); break;
    case 94: Orchid(); break;
    case 95: Oak(); break;
    case 97: Excavator(); break;
    case 98: Locomotive(); break;
    case 99: FireworkCannon(); break;
    default: break;
  }
}

void BodyModels::Tiger() {
  RgbaF coat = C(0.92f, 0.47f, 0.13f), cream = C(0.91f, 0.77f, 0.50f), ink = C(0.08f, 0.07f, 0.055f);
  float s = 0.42f * std::sin(phase);
  // The first leg pair uses the coat colour scaled by 0.72, which tells it apart from the second
  // pair where they overlap.
  RgbaF far = ScaledAll(coat, 0.72f);
  Leg(-30, 46, 24, 22, -s, far, true);
  Leg(28, 46, 24, 22, s, far, false);
  P(coat, -52, 45, -48, 67, -31, 79, 0, 82, 28, 77, 43, 65, 44, 47, 29, 37, -19, 35, -42, 39);
  P(cream, -35, 42, -8, 39, 25, 43, 35, 54, 18, 48, -18, 47);
  // The end value is included, so x takes seven values from -39 to 33 in steps of 12.
  for (int x = -39; x <= 33; x += 12) L(ink, 3, x, 76, x + 6, 54);
  // Only the middle point moves, between y = 57 and 73. Both ends are fixed, so the tail bends
  // rather than swings.
  L(ink, 3, -46, 60, -66, 65 + 8 * std::sin(phase), -78, 54);
  Leg(-30, 46, 24, 22, s, coat, true);
  Leg(28, 46, 24, 22, -s, coat, false);

  // Everything from here to the reset of headAngle forms the head group, so a new head detail has
  // to go between those two lines.
  headPivot = {34, 69};
  headAngle = HeadPose();
  P(coat, 27, 60, 38, 86, 55, 93, 72, 84, 76, 68, 61, 54, 42, 54);
  P(cream, 54, 68, 78, 69, 89, 61, 82, 52, 60, 51);
  P(ink, 42, 87, 46, 101, 54, 91);
  P(ink, 62, 90, 72, 102, 72, 83);
  for (float x : {52.0f, 61.0f, 70.0f}) L(ink, 2, x - 5, 86, x, 72);
  Oval(ink, 59, 81, 2, 2);
  Oval(ink, 84, 60, 3, 2);
  // The jaw joint exists only while feed is above 0, and JawPose is negated to give its angle. It
  // comes last in the group but before the reset, so the head's angle is still set.
  if (feed > 0) Joint(cream, {63, 54}, -JawPose(), 0, 0, 23, 0, 17, -8, 2, -7);
  // Without this reset, later shape calls would start with the tiger's head angle still in the
  // member.
  headAngle = 0;
}

void BodyModels::PolarBear() {
  RgbaF fur = C(0.89f, 0.90f, 0.84f), shade = C(0.68f, 0.73f, 0.72f), ink = C(0.10f, 0.12f, 0.12f);
  float s = 0.3f * std::sin(phase);
  Leg(-31, 45, 23, 21, -s, shade, true);
  Leg(29, 45, 23, 21, s, shade, false);
  P(fur, -55, 46, -52, 66, -36, 80, -8, 84, 20, 80, 38, 70, 43, 52, 30, 36, -20, 34, -46, 38);
  Leg(-31, 45, 23, 21, s, fur, true);
  Leg(29, 45, 23, 21, -s, fur, false);

  // The head group works as in Tiger, but has no part that depends on feed.
  headPivot = {36, 71};
  headAngle = HeadPose();
  P(fur, 27, 62, 36, 84, 54, 95, 72, 90, 79, 74, 66, 55, 40, 56);
  Oval(shade, 44, 91, 7, 7);
  Oval(shade, 69, 91, 7, 7);
  P(shade, 60, 66, 80, 70, 94, 64, 88, 54, 64, 56);
  Oval(ink, 60, 82, 2, 2);
  Oval(ink, 90, 62, 3, 2);
  headAngle = 0;
}

void BodyModels::Kangaroo() {
  RgbaF fur = C(0.69f, 0.43f, 0.24f), cream = C(0.85f, 0.67f, 0.44f), ink = C(0.23f, 0.16f, 0.12f);
  float s = std::sin(phase);
  // The two hind legs get opposite angles of up to 0.28. Their outlines are written separately and
  // are not copies, so a change to one does not carry over to the other.
  Joint(fur, {-12, 48}, 0.28f * s, -8, 4, 8, 4, 4, -42, 36, -50, 34, -55, -6, -50);
  Joint(fur, {11, 48}, -0.28f * s, -6, 3, 6, 4, 40, -34, 44, -40, 36, -42, -6, -20);
  P(fur, -29, 52, -26, 76, -14, 92, 4, 94, 20, 86, 28, 66, 20, 44, -12, 38);
  P(cream, -12, 50, -8, 80, 6, 84, 13, 64, 6, 42);
  // A single tail vertex moves, between y = 30 and 40, while the tip and root stay fixed.
  P(fur, -21, 58, -50, 50, -77, 35 + 5 * s, -95, 28, -60, 34, -24, 44);
  P(fur, 8, 86, 18, 112, 32, 125, 46, 118, 49, 102, 32, 92, 18, 85);
  P(fur, 28, 119, 32, 141, 38, 128, 44, 140, 48, 120);
  P(cream, 37, 104, 52, 110, 70, 104, 68, 94, 44, 91);
  Oval(ink, 40, 119, 2, 2);
  L(ink, 1, 65, 98, 75, 96);
  Joint(fur, {9, 77}, 0.15f * s, -3, 3, 4, 2, 16, -18, 12, -20, -4, -6);
}

void BodyModels::Koala() {
  RgbaF fur = C(0.53f, 0.57f, 0.56f), pale = C(0.75f, 0.77f, 0.72f), ink = C(0.10f, 0.12f, 0.12f);
  // The ear and head ovals share w, which is at most 0.3 of a unit, so that motion is barely
  // visible. The arms use s directly for a larger swing.
  float s = std::sin(phase), w = 0.3f * s;
  P(fur, -35, 30, -34, 62, -24, 82, 0, 87, 24, 82, 34, 62, 33, 30, 20, 22, -20, 22);
  Oval(fur, -23 + w, 82, 12, 13);
  Oval(fur, 23 + w, 82, 12, 13);
  Oval(pale, w, 72, 29, 28);
  P(fur, -24, 70, -20, 96, -6, 106, 10, 106, 24, 96, 27, 70, 2, 55);
  Oval(ink, 1, 81, 8, 10);
  Oval(ink, -10, 91, 2, 2);
  Oval(ink, 12, 91, 2, 2);
  Joint(fur, {-20, 56}, 0.18f * s, -6, 4, 6, 4, 10, -22, 2, -26, -8, -20);
  Joint(fur, {19, 57}, -0.18f * s, -6, 4, 6, 4, 8, -20, -2, -26, -10, -22);
  L(C(0.35f, 0.25f, 0.16f), 5, -36, 4, -34, 101);
  RgbaF leaf = C(0.34f, 0.59f, 0.30f);
  // The lower edge climbs 6 per leaf, the tip 5 and the upper edge 4, so leaves get narrower
  // upwards without turning inside out. The first spans y = 75 to 87 and the fifth 99 to 103. Only
  // the tips sway, by 3 units.
  for (int k = 0; k < 5; ++k) P(leaf, -35, 75.0f + 6 * k, 3 * s - 58, 82.0f + 5 * k, -37, 87.0f + 4 * k);
}

void BodyModels::Hippo() {
  RgbaF hide = C(0.52f, 0.48f, 0.48f), pink = C(0.69f, 0.55f, 0.53f), ink = C(0.18f, 0.16f, 0.16f);
  float s = 0.2f * std::sin(phase);
  RgbaF far = ScaledAll(hide, 0.7f);
  Leg(-34, 38, 18, 17, -s, far, true);
  Leg(32, 38, 18, 17, s, far, false);
  P(hide, -60, 40, -56, 64, -38, 78, -8, 82, 24, 80, 48, 70, 58, 50, 44, 30, -20, 27, -50, 32);
  Leg(-34, 38, 18, 17, s, hide, true);
  Leg(32, 38, 18, 17, -s, hide, false);

  headPivot = {43, 61};
  headAngle = HeadPose();
  P(hide, 34, 56, 42, 76, 60, 86, 82, 84, 96, 70, 90, 48, 66, 35, 42, 40);
  P(pink, 54, 50, 70, 62, 94, 62, 107, 54, 100, 39, 62, 40);
  Oval(hide, 55, 83, 6, 7);
  Oval(hide, 82, 81, 6, 7);
  Oval(ink, 68, 72, 2, 2);
  Oval(ink, 92, 52, 2, 2);
  Oval(ink, 101, 52, 2, 2);
  // As with the tiger, the jaw depends on feed and has to be issued before headAngle is cleared.
  if (feed > 0) Joint(pink, {68, 43}, -JawPose(), 0, 0, 33, 1, 31, -12, 2, -11);
  headAngle = 0;
}

void BodyModels::Camel() {
  RgbaF coat = C(0.74f, 0.52f, 0.29f), sand = C(0.88f, 0.69f, 0.42f), ink = C(0.24f, 0.17f, 0.11f);
  float s = std::sin(phase), a = 0.28f * s;
  RgbaF far = ScaledAll(coat, 0.72f);
  Leg(-32, 48, 30, 28, -a, far, true);
  Leg(28, 48, 30, 28, a, far, false);
  P(coat, -53, 52, -48, 74, -30, 96, -8, 110, 12, 96, 30, 82, 44, 74, 47, 56, 30, 38, -10, 36, -42, 40);
  P(sand, -23, 90, -10, 105, 2, 100, 7, 88);
  Leg(-32, 48, 30, 28, a, coat, true);
  Leg(28, 48, 30, 28, -a, coat, false);
  P(coat, 31, 66, 40, 86, 46, 110, 52, 132, 62, 126, 56, 96, 48, 58);
  P(coat, 51, 120, 58, 136, 78, 138, 91, 126, 84, 112, 60, 110);
  P(sand, 72, 116, 92, 119, 103, 112, 98, 101, 76, 106);
  Oval(ink, 75, 128, 2, 2);
  L(ink, 1, 97, 109, 106, 107);
  // The tail's end moves between y = 50 and 60 in step with the legs, since both come from s.
  L(coat, 2, -46, 67, -68, 55 + 5 * s);
}

void BodyModels::Seal() {
  RgbaF grey = C(0.47f, 0.56f, 0.57f), pale = C(0.73f, 0.79f, 0.77f), ink = C(0.10f, 0.12f, 0.13f);
  float s = std::sin(phase), f = 8 * s;
  // The four outer tail points share f and move as one, while the points near the body and the
  // notch between the flukes stay fixed.
  P(grey, -42, 36, -70, 48 + f, -87, 52 + f, -72, 36, -87, 20 + f, -70, 24 + f, -44, 28);
  P(grey, -52, 32, -40, 50, -16, 60, 14, 64, 44, 60, 66, 52, 76, 40, 56, 24, 10, 20, -30, 24);
  P(pale, -35, 26, -10, 20, 20, 16, 50, 20, 62, 28, 30, 31, -10, 30);
  Joint(grey, {3, 26}, 0.16f * s, -6, 2, 6, 2, 12, -16, 2, -20, -6, -12);
  P(grey, 55, 46, 66, 60, 80, 62, 92, 54, 95, 42, 80, 31, 60, 34);
  Oval(ink, 78, 51, 2, 2);
  Oval(ink, 92, 42, 2, 1);
  // Five whiskers spread from one point at (87, 38) to ends at y = 27 to 43, 4 apart.
  for (int k = 0; k < 5; ++k) L(pale, 0.7f, 87, 38, 105, 27.0f + 4 * k);
}

void BodyModels::Whale() {
  RgbaF blue = C(0.22f, 0.45f, 0.58f), pale = C(0.64f, 0.78f, 0.79f), ink = C(0.10f, 0.26f, 0.35f);
  float f = 10 * std::sin(phase);
  P(blue, -48, 46, -72, 60 + f, -92, 64 + f, -78, 44, -92, 24 + f, -72, 28 + f, -48, 38);
  P(blue, -55, 42, -40, 56, -10, 66, 24, 69, 56, 64, 80, 54, 91, 40, 84, 28, 50, 20, 0, 22, -40, 32);
  P(pale, -43, 30, -10, 20, 30, 14, 70, 18, 87, 28, 60, 34, 20, 32, -20, 34);
  P(blue, 1, 62, 15, 93, 29, 64);
  P(blue, 7, 24, -8, 4, 23, 17, 37, 26);
  Oval(ink, 66, 51, 2, 2);
  L(ink, 1, 82, 32, 91, 33);
  // Counting down from 44 to 14 in steps of 5 gives seven throat lines, each leaning 1 unit left
  // as it drops.
  for (int x = 44; x >= 14; x -= 5) L(ink, 0.7f, x, 25, x - 1, 17);
  // The spout has its own rhythm, 1.4 times that of the tail. A sine is above 0.75 for about 23
  // percent of its cycle, so the spout comes in short bursts with longer pauses.
  if (std::sin(1.4f * phase) > 0.75f) {
    constexpr RgbaF Spout{0.55f, 0.83f, 0.92f, 0.8f};
    // Four lines leave the same point and fan out. Their ends go from (48, 82) to (60, 103), each
    // one higher than the last.
    for (int k = 0; k < 4; ++k) L(Spout, 1, 54, 67, 48.0f + 4 * k, 82.0f + 7 * k);
  }
}

void BodyModels::SeaTurtle() {
  RgbaF shell = C(0.33f, 0.47f, 0.25f), olive = C(0.63f, 0.66f, 0.36f), skin = C(0.42f, 0.58f, 0.38f);
  float s = std::sin(phase);
  Oval(shell, 0, 44, 43, 27);
  P(olive, -28, 40, -22, 60, -8, 69, 10, 69, 24, 60, 29, 40, 16, 25, -16, 25);
  RgbaF line = ScaledAll(shell, 0.72f);
  // Lower ends are 11 apart and upper ends 9 apart, so the shell lines draw together towards the
  // top: -22 to 22 below, -18 to 18 above.
  for (int k = 0; k < 5; ++k) L(line, 1, -22.0f + 11 * k, 28, -18.0f + 9 * k, 64);
  // The front flippers get opposite angles of up to 0.25. The other two limbs further down are
  // fixed shapes.
  Joint(skin, {-23, 39}, 0.25f * s, -4, 4, 4, 4, -10, -16, -24, -22, -12, -6);
  Joint(skin, {21, 39}, -0.25f * s, -4, 4, 4, 4, 20, -14, 26, -22, 6, -10);
  P(skin, 35, 40, 44, 52, 62, 56, 77, 48, 70, 36, 46, 32);
  Oval(C(0.12f, 0.20f, 0.12f), 62, 48, 2, 2);
  P(skin, -34, 37, -55, 30, -52, 15, -36, 24);
  P(skin, 31, 30, 52, 34, 48, 11, 36, 20);
}

void BodyModels::Macaw() {
  RgbaF red = C(0.87f, 0.16f, 0.15f), blue = C(0.16f, 0.42f, 0.72f), cream = C(0.91f, 0.87f, 0.70f);
  RgbaF gold = C(0.94f, 0.70f, 0.18f), ink = C(0.08f, 0.09f, 0.09f);
  // Wings beat at 1.5 times the rate of phase. They take w and -w, so they turn in opposite
  // directions by up to 0.35.
  float w = 0.35f * std::sin(1.5f * phase);
  P(red, -18, 30, -16, 62, -6, 80, 8, 84, 20, 66, 18, 32, 6, 22, -10, 22);
  Joint(red, {-8, 65}, w, -2, 4, 4, 0, -20, -20, -55, -30, -63, -30, -30, -6);
  Joint(blue, {7, 63}, -w, -2, 6, 8, 2, 34, -14, 51, -35, 40, -34, 10, -14);
  P(blue, -14, 39, -8, -10, 2, -10, 13, 36, 0, 30);
  P(red, 5, 76, 12, 96, 26, 102, 40, 96, 43, 80, 24, 69);
  P(cream, 19, 92, 40, 90, 43, 80, 24, 77);
  P(gold, 38, 87, 57, 81, 40, 76);
  Oval(ink, 28, 91, 2, 2);
  L(ink, 2, -7, 23, -15, 5, -23, 1, 7, 23, 15, 5, 24, 1);
}

void BodyModels::Toucan() {
  RgbaF black = C(0.08f, 0.09f, 0.09f), cream = C(0.88f, 0.85f, 0.68f), yellow = C(0.92f, 0.65f, 0.17f);
  RgbaF orange = C(0.88f, 0.32f, 0.12f);
  P(black, -21, 30, -18, 64, -8, 82, 8, 86, 22, 68, 23, 34, 8, 22, -10, 22);
  // Only this wing moves; the rest of the toucan is fixed.
  Joint(black, {-7, 66}, 0.3f * std::sin(1.4f * phase), -2, 4, 6, 0, 4, -24, -8, -40, -14, -36, -8, -12);
  P(cream, 5, 70, 10, 92, 26, 99, 42, 94, 45, 80, 24, 68);
  P(yellow, 33, 88, 44, 103, 70, 105, 104, 90, 90, 80, 60, 78, 38, 80);
  P(orange, 52, 88, 99, 87, 90, 77, 56, 78);
  Oval(black, 28, 91, 2, 2);
  P(black, -12, 36, -6, -11, 6, -11, 15, 34, 0, 30);
  L(yellow, 2, -7, 23, -14, 4, -22, 1, 7, 23, 14, 4, 22, 1);
}

void BodyModels::Ostrich() {
  RgbaF skin = C(0.74f, 0.48f, 0.35f), black = C(0.12f, 0.12f, 0.12f), white = C(0.87f, 0.85f, 0.75f);
  float u = 0.48f * std::sin(phase);
  // The two legs use u with opposite signs and keep clear of each other. At the largest u, 0.48,
  // the lower joints are at x = -9.36 and 9.36, and at the smallest they are at -26.64 and 26.64.
  L(skin, 4, -11, 48, -18 + 18 * u, 5, -30 + 21 * u, 1);
  L(skin, 4, 11, 48, 18 - 18 * u, 5, 31 - 21 * u, 1);
  Oval(black, -3, 67, 34, 30);
  // Colour alternates every oval while height repeats every three (64, 70, 76), so the two
  // patterns do not line up and the plumage looks uneven.
  for (int i = 0; i < 8; ++i) Oval(i % 2 == 0 ? black : white, 7.0f * i - 27, 64.0f + 6 * (i % 3), 10, 13);
  P(black, -30, 72, -58, 86, -65, 74, -34, 60);
  L(skin, 7, 19, 78, 30, 119, 38, 151);
  Oval(skin, 43, 157, 15, 13);
  P(skin, 50, 158, 74, 153, 55, 146);
  Oval(black, 45, 160, 2, 2);
}

void BodyModels::Mantis() {
  RgbaF green = C(0.42f, 0.66f, 0.27f), light = C(0.69f, 0.78f, 0.35f), dark = C(0.10f, 0.20f, 0.08f);
  float t = 0.2f * std::sin(phase);
  // The value k is the side, and multiplying x by it mirrors the legs. The height terms also
  // contain k, so a foot on one side rises while its partner falls.
  for (float k : {-1.0f, 1.0f}) {
    L(green, 2, 8 * k, 44, 28 * k, 27, 42 * k, 5 + 12 * t * k);
    L(green, 2, 4 * k, 49, 17 * k, 24, 14 * k, 4 - 9 * t * k);
  }
  P(green, -11, 40, -8, 76, 0, 83, 8, 76, 11, 40, 0, 27);
  P(light, -7, 50, 0, 76, 7, 50);
  P(green, -15, 100, -8, 109, 8, 109, 15, 100, 0, 79);
  Oval(dark, -5, 99, 2, 3);
  Oval(dark, 5, 99, 2, 3);
  for (float k : {-1.0f, 1.0f}) {
    // Here the angle is multiplied by k together with the x coordinates, so the forelegs open and
    // close as mirror images. The first outline point stays at (-2, 2) on both sides.
    Joint(green, {7 * k, 73}, t * k, -2, 2, 20 * k, 10, 32 * k, 27, 25 * k, 38, 17 * k, 25);
    L(dark, 1, 31 * k, 100, 40 * k, 118);
  }
}

void BodyModels::Mosquito() {
  RgbaF blood = C(0.57f, 0.18f, 0.17f), body = C(0.20f, 0.18f, 0.17f);
  // The wings run at three times phase, and f reaches 15 either way. One wing adds f and the other
  // subtracts it, so their tips move in opposite directions.
  float f = 15 * std::sin(3 * phase);
  Oval(blood, -8, 44, 9, 13);
  Oval(body, 5, 52, 8, 9);
  Oval(body, 16, 57, 6, 6);
  constexpr RgbaF Wing{0.66f, 0.82f, 0.84f, 0.65f};
  P(Wing, -1, 55, -42, 76 + f, -48, 55, -13, 48);
  P(Wing, 4, 59, 36, 88 - f, 48, 70, 13, 52);
  L(body, 1, 21, 57, 52, 60);
  for (float k : {-1.0f, 1.0f})
    for (int j = 0; j < 3; ++j) L(body, 1, -4.0f + 8 * j, 46, k * (24 + 5 * j), 18.0f + 4 * j + 0.12f * f);
  L(body, 1, 17, 62, 26, 78, 34, 82);
}

void BodyModels::Orchid() {
  RgbaF stem = C(0.28f, 0.58f, 0.29f), petal = C(0.84f, 0.42f, 0.71f), heart = C(0.98f, 0.73f, 0.88f);
  RgbaF dot = C(0.86f, 0.62f, 0.18f);
  float w = 4 * std::sin(phase);
  // The base at (0, 4) is fixed and the top follows w, so the plant leans from its foot. Side
  // stems and flower centres add the same w, which keeps the flowers attached.
  L(stem, 4, 0, 4, w, 74);
  L(stem, 2, -1, 36, w - 31, 52);
  L(stem, 2, 1, 51, w + 30, 65);
  P(stem, -2, 30, -26, 17, -35, 28, -8, 43);
  P(stem, 1, 47, 25, 34, 38, 47, 9, 58);
  for (Vec2 c : {Vec2{w - 29, 72}, Vec2{w, 96}}) {
    for (int i = 0; i < 5; ++i) {
      // Pi is a float and comes before the division, so i / 5 is not cut down to an integer.
      // Petals are 72 degrees apart; for i = 1 the offset is about (4.3, 11.4).
      float t = 2 * Pi * i / 5;
      Oval(petal, c.x + 14 * std::cos(t), c.y + 12 * std::sin(t), 9, 6);
    }
    // The heart and then the smaller dot share the petals' centre, so they have to follow the
    // petal loop to stay on top.
    Oval(heart, c.x, c.y, 7, 6);
    Oval(dot, c.x, c.y, 3, 3);
  }
}

void BodyModels::Oak() {
  RgbaF bark = C(0.38f, 0.25f, 0.13f), lightGreen = C(0.43f, 0.68f, 0.29f), darkGreen = C(0.27f, 0.55f, 0.24f);
  float w = 3 * std::sin(phase);
  P(bark, -20, 4, -14, 60, -12, 110, 0, 118, 12, 110, 14, 60, 19, 4);
  P(C(0.23f, 0.16f, 0.09f), -9, 7, -5, 91, 5, 91, 9, 7);
  // The trunk is fixed and the branch ends add w. Leaves and acorns add it as well, so the crown
  // sways as one piece by up to 3 units.
  L(bark, 8, -8, 76, w - 49, 116);
  L(bark, 8, 6, 83, w + 47, 126);
  L(bark, 6, 0, 101, w - 4, 146);
  for (int i = 0; i < 18; ++i) {
    // Distance from the centre cycles through 25, 34, 43 and 52. The step of 2.4 radians, about
    // 137.5 degrees, keeps successive clusters from lining up in spokes.
    float l = 25.0f + 9 * (i % 4);
    // Vertical spread is squeezed to 0.65, which makes the crown wider than it is tall. Each third
    // cluster is light green and is also the one that gets no extra height. Cluster 0 sits at (w,
    // 136.25).
    Oval(i % 3 == 0 ? lightGreen : darkGreen, w + l * std::sin(2.4f * i),
         120 + 0.65f * l * std::cos(2.4f * i) + 9 * (i % 3), 18, 15);
  }
  RgbaF acorn = C(0.58f, 0.38f, 0.16f);
  // Five acorns are spaced 15 apart from w - 30 to w + 30, alternating between y = 101 and 114.
  for (int k = 0; k < 5; ++k) Oval(acorn, w - 30 + 15.0f * k, k % 2 == 0 ? 101.0f : 114.0f, 3, 4);
}

void BodyModels::Excavator() {
  RgbaF yellow = C(0.91f, 0.62f, 0.10f), steel = C(0.42f, 0.42f, 0.38f), track = C(0.17f, 0.18f, 0.17f);
  float t = 0.1f * std::sin(phase);
  P(yellow, -57, 25, -52, 62, -11, 68, 12, 55, 21, 25);
  P(C(0.27f, 0.48f, 0.57f), -40, 57, -14, 62, 5, 50, -36, 48);
  Oval(track, -31, 17, 27, 16);
  Oval(track, 26, 17, 27, 16);
  // One row of seven rollers, 16 apart from x = -48 to 48, serves both tracks.
  for (int k = 0; k < 7; ++k) Oval(steel, -48.0f + 16 * k, 17, 5, 5);
  Joint(yellow, {4, 55}, t, -5, 5, 30, 22, 56, 48, 50, 58, 18, 34);
  // This pivot is a constant and is not worked out from the first arm's turned outline. The parts
  // keep meeting because t stays within 0.1, so a wider swing would need the pivot to follow.
  Joint(yellow, {55, 100}, -0.7f * t, -4, 4, 25, 5, 48, -20, 42, -29, 13, -16);
  P(steel, 91, 78, 111, 72, 113, 51, 82, 58, 72, 72);
  // The dirt is present only during this action. Its six pieces do not move and alternate between
  // y = 45 and 42.
  if (action == 15) {
    RgbaF dirt = C(0.68f, 0.50f, 0.28f);
    for (int k = 0; k < 6; ++k) Oval(dirt, 88.0f + 5 * k, k % 2 == 0 ? 45.0f : 42.0f, 3, 3);
  }
}

void BodyModels::Locomotive() {
  RgbaF green = C(0.20f, 0.46f, 0.36f), dark = C(0.10f, 0.12f, 0.12f), brass = C(0.50f, 0.54f, 0.52f);
  P(green, -80, 22, -78, 65, -35, 71, -18, 61, 49, 60, 72, 47, 82, 23);
  Oval(green, 21, 55, 36, 35);
  P(green, -73, 59, -68, 88, -35, 88, -26, 58);
  P(dark, -64, 82, -55, 103, -43, 103, -38, 83);
  P(C(0.68f, 0.16f, 0.13f), -83, 21, -78, 33, 81, 33, 84, 21);
  // One spin value is passed to all three wheels, although the third is given a smaller size, so
  // they turn by the same angle.
  float spin = 0.6f * phase;
  VehicleWheel(-51, 16, 18, dark, brass, spin);
  VehicleWheel(18, 16, 19, dark, brass, spin);
  VehicleWheel(60, 16, 13, dark, brass, spin);
  // The rod joins the three wheel centres, so its points must match the positions passed to
  // VehicleWheel above.
  L(brass, 3, -51, 16, 18, 16, 60, 16);
  P(C(0.30f, 0.58f, 0.64f), -61, 81, -38, 81, -34, 63, -63, 63);
  P(C(0.91f, 0.79f, 0.45f), 74, 44, 85, 43, 84, 34, 73, 35);
  constexpr RgbaF Steam{0.78f, 0.80f, 0.78f, 0.65f};
  for (int i = 0; i < 4; ++i)
    Oval(Steam, 4 * std::sin(phase + i) - 49 - 6.0f * i, 111.0f + 12 * i, 8.0f + 3 * i, 7.0f + 2 * i);
}

void BodyModels::FireworkCannon() {
  RgbaF wood = C(0.46f, 0.28f, 0.13f), tyre = C(0.10f, 0.11f, 0.11f), brass = C(0.72f, 0.52f, 0.18f);
  bool launching = action == 16;
  // Recoil is 0 unless launching. The absolute value keeps it between 0 and 7, so the barrel only
  // moves back from its resting place, twice per sine cycle.
  float r = launching ? 7 * std::fabs(std::sin(2 * phase)) : 0.0f;
  P(wood, -63, 17, -54, 34, 38, 35, 56, 17);
  VehicleWheel(-37, 16, 18, tyre, brass, 0.15f * phase);
  VehicleWheel(40, 16, 18, tyre, brass, 0.15f * phase);
  // Subtracting r shifts the barrel's pivot from x = -8 to as far as -15, while the angle stays
  // constant.
  Joint(C(0.29f, 0.33f, 0.34f), {-8 - r, 34}, -0.18f, -7, 8, 6, 18, 72, 28, 78, 14, 8, 3);
  P(brass, 57, 49, 84, 52, 92, 45, 79, 39, 55, 42);
  L(C(0.83f, 0.48f, 0.14f), 2, -23, 42, -32, 57);
  constexpr RgbaF Gold{1, 235 / 255.0f, 4 / 255.0f, 1}, Red{1, 0.25f, 0.12f, 1};
  // These sparks flicker whether or not the cannon is launching. Adding i gives each its own
  // timing.
  for (int i = 0; i < 4; ++i) Oval(i % 2 == 0 ? Gold : Red, 4 * std::sin(3 * phase + i) + 3.0f * i - 32, 62.0f + 5 * i, 2, 2);
  if (launching) {
    constexpr RgbaF Flash{1, 0.64f, 0.18f, 1};
    for (int i = 0; i < 7; ++i) {
      float t = 2 * Pi * i / 7;
      // Seven rays start at (91, 46) but end on a circle of radius 14 around (101, 46), so the
      // burst is thrown forward: the first ray reaches x = 115, while the rearmost ones end near
      // 88.
      L(Flash, 1, 91, 46, 101 + 14 * std::cos(t), 46 + 14 * std::sin(t));
    }
  }
}

}  // namespace Kestrum2D
