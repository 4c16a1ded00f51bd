// The road vehicles: the city car, delivery truck, police car and monster truck built from the
// damage-aware parts, and the tractor, bus and fire engine on spoked wheels.
#include <cmath>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
// Draws side views of seven road vehicles in fixed local coordinates, facing +x. Shapes go down
// back to front, so the order of calls decides what hides what: chassis or springs, then paint,
// shade, glass and trim, with wheels near the end. The four Detailed methods share the DV parts
// and finish with DVPanelWear, while NewVehicle picks one of three bodies by id and handles its
// states itself. The shared state is action, which selects poses and effects, and phase, which
// drives wheel spin, the flashing lamps and the spray.
constexpr int Crushed = 9, Spraying = 13, Braking = 14, Working = 15;

// Outlines of eight points or more, smoothed by P; the wheel arches are the notches over x = +-51.
constexpr float CityCarBody[] = {-75, 24, -75, 40, -71, 47, -44, 51, -29, 73, -17, 81, 10,  83, 25,  77, 40,
                                 54,  64, 49,  73, 42,  75, 25,  70, 23,  67, 30,  63,  36, 55, 39,  45, 37,
                                 36,  30, 31,  21, -30, 21, -34, 28, -41, 36, -52, 39,  -62, 35, -67, 25};
// The sill shade runs round both arches and closes under them: the wheel wells show dark.
constexpr float CityCarSill[] = {-75, 24, -75, 31, -69, 32, -65, 40, -52, 44, -39, 40, -33, 31, -29, 28,
                                 29,  28, 33,  31, 40,  40, 54,  44, 66,  41, 70,  32, 75,  31, 75,  24};
constexpr float PoliceBody[] = {-75, 24, -76, 40, -72, 48, -42, 52, -27, 71, -14, 78, 12, 79, 27, 73, 41, 54, 65, 49,
                                74,  42, 75,  25, 70,  23, 66,  32, 55,  39, 45,  37, 36, 30, 31, 21, -30, 21, -36, 31,
                                -47, 39, -62, 35, -67, 25};
// The livery band closes under the arches like the car's sill.
constexpr float PoliceLivery[] = {-75, 23, -76, 40, -73, 45, -40, 46, 0, 46, 40, 47,
                                  66,  46, 74,  41, 75,  23, 40,  22, 0, 21, -40, 22};
constexpr float MonsterBody[] = {-66, 41, -68, 58, -63, 63, -20, 64, -15, 80, -8, 82, 25,  82,  35,  77,  45, 64, 65,
                                 61,  70, 55, 69,  42, 62,  40, 56,  48,  44, 50, 36, 44, -36, 44, -44, 50, -56, 48,
                                 -62, 40};
}  // namespace

// Both springs are laid down before either wheel, so the wheels cover their lower ends. The axles
// at x = +-51 must stay under the arch notches of the body outlines. Callers run this after the
// paint, because the wheels have to stand in front of the dark wells.
void BodyModels::DVRunningGear(float thickness, bool heavy) {
  for (float x : {-51.0f, 51.0f}) DVSpring(x, 31, 17, thickness);
  for (float x : {-51.0f, 51.0f}) DVWheel(x, 17, 15, heavy);
}

// x0 is the left edge of an 11-unit bumper: 66 to 77 at the front and -77 to -66 at the back, so
// the pair is symmetrical about x = 0.
void BodyModels::DVBumpers(RgbaF dark, RgbaF light) {
  for (float x0 : {66.0f, -77.0f}) {
    Block(dark, x0, 22, x0 + 11, 29);
    L(light, 0.5f, x0 + 1, 28, x0 + 10, 28);
  }
}

void BodyModels::DetailedCityCar() {
  // The wreck replaces the whole drawing, so this test has to come before the first shape;
  // otherwise intact panels would lie under it. The flag is false for the car and true for the
  // truck.
  if (DVCollapsed()) {
    DVCollapsedCar(false);
    return;
  }
  RgbaF dark = C(0.12f, 0.135f, 0.135f), light = C(0.62f, 0.65f, 0.61f);
  P(C(0.53f, 0.19f, 0.16f), CityCarBody);
  // The lighter paint stays inside CityCarBody: its roof peaks at 80 against 83 there, which
  // leaves a darker rim around the cabin.
  P(C(0.72f, 0.28f, 0.22f), -71, 45, -44, 50, -29, 71, -17, 79, 9, 80, 24, 75, 39, 53, 63, 47, 71, 43, 30, 46, -40, 47);
  P(C(0.32f, 0.12f, 0.105f), CityCarSill);
  L(C(0.81f, 0.39f, 0.30f), 0.8f, -68, 44, -44, 48, -30, 69, -18, 77, 8, 78, 21, 73);
  DVGlass(-39, -7, 53, 73, true);
  DVGlass(-2, 35, 53, 74, false);

  // The panes end at x = -7 and start again at x = -2, so this pillar at -4 stands in the gap
  // between them.
  L(dark, 2, -4, 76, -4, 27);
  L(dark, 0.75f, -36, 50, -34, 30);
  L(dark, 0.75f, 31, 50, 30, 28);
  L(C(0.76f, 0.37f, 0.29f), 0.65f, -40, 49, 30, 49);
  L(dark, 0.8f, 0, 27, 30, 27);
  Block(dark, 11, 41, 22, 44);
  L(light, 0.5f, 12, 43.5f, 21, 43.5f);
  P(dark, 35, 50, 46, 51, 45, 56, 37, 55);
  L(light, 0.5f, 37, 55, 44, 55);
  Block(C(0.84f, 0.81f, 0.61f), 64, 35, 73, 43);
  L(C(0.99f, 0.96f, 0.79f), 0.6f, 66, 41, 71, 41);
  Block(C(0.55f, 0.075f, 0.055f), -75, 32, -69, 42);
  L(C(0.92f, 0.22f, 0.13f), 0.6f, -74, 40, -70, 40);
  DVBumpers(dark, light);
  L(C(0.38f, 0.40f, 0.38f), 2, -33, 21, 31, 21);

  DVRunningGear(1, false);
  DVPanelWear(-26, 66, 29);
}

void BodyModels::DetailedCargoTruck() {
  if (DVCollapsed()) {
    DVCollapsedCar(true);
    return;
  }
  RgbaF side = C(0.62f, 0.45f, 0.23f), top = C(0.81f, 0.65f, 0.36f), bottom = C(0.46f, 0.35f, 0.21f);
  RgbaF dark = C(0.12f, 0.135f, 0.135f);
  Block(C(0.16f, 0.18f, 0.17f), -74, 18, 75, 26);
  // Most of this pale block is hidden by the next three: the roof and floor strips cover its full
  // width and the side panel spans -71 to 5. What remains is a post 3 units wide at each end of
  // the box.
  Block(C(0.58f, 0.60f, 0.55f), -74, 27, 8, 84);
  Block(side, -71, 33, 5, 78);
  Block(top, -74, 78, 8, 84);
  Block(bottom, -74, 27, 8, 33);
  for (int k = 0; k < 8; ++k) {
    // Ribs stand 9 units apart, from x = -64 to -64 + 63 = -1. The darker partner one unit to the
    // right reaches 0 at the last rib, still inside the panel's edge at 5.
    float x = -64.0f + 9.0f * static_cast<float>(k);
    L(C(0.76f, 0.61f, 0.37f), 0.72f, x, 38, x, 74);
    L(C(0.44f, 0.34f, 0.22f), 0.45f, x + 1, 38, x + 1, 74);
  }
  L(bottom, 1.4f, -71, 35, 5, 35);
  L(bottom, 1.4f, -71, 76, 5, 76);
  L(dark, 0.8f, -72, 36, -72, 76);
  for (float y : {38.0f, 52.0f, 66.0f}) Block(dark, -75, y, -71, y + 5);

  Block(C(0.16f, 0.18f, 0.17f), 36, 24, 66, 38);  // wheel well behind the cab's arch
  P(side, 8, 23, 8, 72, 13, 76, 42, 76, 50, 72, 61, 52, 73, 47, 75, 40, 75, 25, 68, 24, 64, 35, 51, 40, 38, 35, 34, 23);
  P(top, 10, 72, 14, 76, 42, 76, 50, 72, 48, 70, 41, 73, 15, 73, 11, 70);
  DVGlass(13, 60, 49, 69, false);
  for (float y : {37.0f, 39.0f, 41.0f, 43.0f}) L(dark, 0.6f, 69, y, 74, y);
  Block(C(0.90f, 0.86f, 0.66f), 70, 44, 75, 48);
  Block(C(0.30f, 0.33f, 0.30f), -6, 21, 8, 25);

  DVRunningGear(1.1f, true);
  DVPanelWear(-68, 70, 32);
}

void BodyModels::DetailedPoliceCruiser() {
  RgbaF livery = C(0.10f, 0.23f, 0.36f), dark = C(0.095f, 0.12f, 0.13f), light = C(0.58f, 0.63f, 0.62f);
  P(C(0.74f, 0.76f, 0.72f), PoliceBody);
  P(C(0.91f, 0.92f, 0.85f), -71, 46, -42, 51, -28, 69, -15, 76, 11, 77, 26, 71, 40, 53, 64, 48, 72, 44, 30, 48, -40,
    49);
  P(livery, PoliceLivery);
  DVGlass(-35, -5, 52, 69, true);
  DVGlass(0, 36, 52, 69, false);

  L(dark, 2, -2, 72, -2, 27);
  L(dark, 0.75f, 32, 50, 31, 28);
  DVBumpers(dark, light);
  P(C(0.56f, 0.65f, 0.68f), 5, 40, 10, 43, 15, 40, 15, 35, 10, 32, 5, 35);
  P(livery, 7, 39, 10, 41, 13, 39, 13, 36, 10, 34, 7, 36);
  Block(C(0.88f, 0.85f, 0.68f), 65, 38, 74, 45);
  Block(C(0.60f, 0.10f, 0.075f), -76, 34, -70, 43);
  L(C(0.33f, 0.36f, 0.35f), 2, -31, 21, 32, 21);

  // Light bar: red and blue lamps in turn.
  L(dark, 1.8f, -12, 77, 17, 77);
  P(C(0.35f, 0.38f, 0.36f), -13, 78, -12, 81, 16, 81, 18, 78);
  // The sign of the sine gives both halves of the cycle equal time, and a full cycle takes about
  // 2.33 units of phase. A true value brightens red and dims blue; false, which includes phase 0,
  // does the reverse.
  bool lit = std::sin(2.7f * phase) > 0;
  Block(lit ? C(0.89f, 0.20f, 0.14f) : C(0.39f, 0.13f, 0.10f), -11, 80, 0, 84);
  Block(lit ? C(0.14f, 0.34f, 0.54f) : C(0.28f, 0.59f, 0.88f), 2, 80, 15, 84);
  L(C(0.91f, 0.89f, 0.78f), 0.55f, -10, 84, -1, 84, 3, 84, 14, 84);

  DVRunningGear(1, false);
  DVPanelWear(-28, 68, 29);
}

void BodyModels::DetailedMonsterTruck() {
  RgbaF frameDark = C(0.08f, 0.11f, 0.10f), frameLight = C(0.41f, 0.46f, 0.43f);
  RgbaF upper = C(0.25f, 0.49f, 0.53f), trim = C(0.11f, 0.23f, 0.27f);
  L(frameDark, 3, -59, 31, -31, 45, 31, 45, 59, 31);
  L(frameLight, 1.5f, -57, 31, -28, 43, 28, 43, 57, 31);
  L(frameLight, 1.4f, -34, 35, 20, 30, 34, 35, -20, 30);
  L(frameDark, 2, -28, 31, 28, 31);
  // Axles at +-50 and larger wheels rule out DVRunningGear here, so springs and wheels are placed
  // by hand. The springs come before the body and the wheels after it.
  DVSpring(-50, 45, 24, 1.4f);
  DVSpring(50, 45, 24, 1.4f);

  P(C(0.16f, 0.33f, 0.38f), MonsterBody);
  P(upper, -66, 58, -63, 63, -20, 64, -15, 80, -8, 82, 25, 82, 35, 77, 45, 64, 65, 61, 69, 57, 30, 59, -60, 58);
  P(C(0.71f, 0.30f, 0.14f), -66, 43, -67, 51, 69, 51, 69, 44, 62, 42, 56, 49, 44, 51, 37, 46, -37, 46, -44, 51, -56,
    49, -62, 42);
  P(C(0.10f, 0.21f, 0.24f), -65, 41, -62, 40, -56, 47, -44, 49, -36, 43, 36, 43, 44, 49, 56, 47, 62, 40, 68, 41, 68,
    44, 62, 43, 56, 50, 44, 52, 36, 46, -36, 46);
  // Derived from the upper paint, so a change to that colour carries over to the stripe.
  RgbaF stripe = Mix(upper, {1, 1, 1, 1}, 0.42f);
  P(stripe, -65, 52, -65, 56, -20, 56, 20, 56, 67, 56, 68, 52, 20, 52, -20, 52);
  for (int i = 0; i < 14; ++i) {
    float fi = static_cast<float>(i);
    // Mud spots 0 to 6 start at the rear and 7 to 13 at the front, with a sine for jitter. It
    // depends on the index alone, so the spots keep their places from frame to frame. For i = 7, x
    // is about 31.3, y about 42.5 and the size 1.55 by 1.2.
    float x = (i < 7 ? -66.0f : 30.0f) + 5.3f * static_cast<float>(i % 7) + 1.5f * std::sin(2.1f * fi);
    float y = 41.5f + 6 * std::fabs(std::sin(1.37f * fi));
    Oval(C(0.33f, 0.25f, 0.16f), x, y, 1.1f + 0.45f * static_cast<float>(i % 3), 0.8f + 0.4f * static_cast<float>(i % 2));
  }
  DVGlass(-12, 35, 60, 77, false);
  L(trim, 2, -14, 64, -8, 81);
  L(trim, 1, 37, 62, 66, 60);
  L(C(0.30f, 0.32f, 0.31f), 2.4f, -17, 62, -18, 78);
  L(C(0.78f, 0.80f, 0.77f), 0.9f, -17, 63, -18, 77);
  for (float x : {-53.0f, -43.0f, -33.0f}) Oval(frameLight, x, 59, 1.2f, 1.2f);
  for (float x : {39.0f, 42.0f, 45.0f, 48.0f}) L(trim, 0.8f, x, 56, x, 52);
  Block(C(0.83f, 0.79f, 0.58f), 58, 53, 65, 58);
  L(frameDark, 1.6f, -10, 82, -6, 88, 22, 88, 27, 82);
  L(frameLight, 0.6f, -6, 88, 22, 88);

  DVWheel(-50, 24, 22, true);
  DVWheel(50, 24, 22, true);
  DVPanelWear(-58, 60, 47);
}

// Ids 62 and 63 select the tractor and the bus; any other id falls through to the fire engine, in
// the colour choice as well as in the shapes.
void BodyModels::NewVehicle(int id) {
  RgbaF body = id == 62 ? C(0.33f, 0.56f, 0.30f) : id == 63 ? C(0.92f, 0.73f, 0.25f) : C(0.78f, 0.16f, 0.13f);
  RgbaF metal = C(0.52f, 0.59f, 0.59f), glass = C(0.33f, 0.57f, 0.68f), tyre = C(0.12f, 0.15f, 0.17f);
  // One flattened hull serves all three bodies, with the paint colour as the sole difference, and
  // the return keeps the upright parts from being drawn.
  if (action == Crushed) {
    P(body, -84, 10, -73, 26, 67, 24, 83, 9);
    Oval(tyre, -52, 10, 16, 9);
    Oval(tyre, 52, 10, 16, 9);
    L(C(0.23f, 0.23f, 0.24f), 1, -60, 24, 63, 20);
    return;
  }
  // Wheels stand still while braking.
  float a = action == Braking ? 0.0f : 0.65f * phase;
  if (id == 62) {
    P(metal, -72, 24, -19, 24, -19, 35, -72, 35);
    P(body, -70, 27, 6, 27, 6, 57, -40, 57, -70, 50);
    P(body, 0, 25, 9, 67, 20, 78, 38, 78, 52, 43, 67, 37, 72, 25);
    P(glass, 22, 73, 43, 72, 49, 48, 20, 48);
    L(C(0.23f, 0.28f, 0.25f), 4, -20, 53, -19, 88);
    L(C(0.27f, 0.28f, 0.27f), 2, -32, 88, -11, 88);
    L(C(0.91f, 0.83f, 0.51f), 1, -63, 47, -39, 49);
    // The tractor's wheels differ in size and sit at +-45, so it draws its own and returns before
    // the pair at the end, which the bus and fire engine share.
    VehicleWheel(-45, 17, 20, tyre, metal, a);
    VehicleWheel(45, 17, 12, tyre, metal, a);
    if (action == Working) {
      RgbaF soil = C(0.69f, 0.51f, 0.27f);
      const float clods[4][2] = {{-57, 6}, {-63, 9}, {-69, 6}, {-75, 9}};
      for (const auto& c : clods) Oval(soil, c[0], c[1], 2, 2);
    }
    return;
  }
  if (id == 63) {
    P(body, -91, 22, -90, 70, -82, 85, 66, 85, 84, 73, 90, 24);
    P(C(0.95f, 0.85f, 0.57f), -85, 22, -85, 34, 83, 34, 84, 22);
    // Windows repeat every 24 units: 20 of glass, then a post in the 4-unit gap. The last pane
    // runs from 45 to 65 with its post at 66.
    for (float x0 : {-75.0f, -51.0f, -27.0f, -3.0f, 21.0f, 45.0f}) {
      Block(glass, x0, 54, x0 + 20, 77);
      L(C(0.22f, 0.30f, 0.34f), 1, x0 + 21, 50, x0 + 21, 80);
    }
    for (float x : {46.0f, 68.0f}) L(C(0.24f, 0.28f, 0.27f), 1, x, 31, x, 78);
    P(C(0.97f, 0.95f, 0.74f), 83, 51, 91, 50, 90, 41, 82, 42);
  } else {
    P(body, -87, 22, -86, 68, -48, 73, 0, 71, 5, 25);
    P(body, 2, 23, 3, 68, 27, 76, 51, 69, 66, 52, 84, 49, 88, 24);
    P(glass, 24, 68, 46, 65, 62, 50, 63, 43, 23, 43);
    L(C(0.95f, 0.87f, 0.69f), 3, -84, 35, 82, 35);
    L(metal, 2, -75, 75, 0, 75);
    for (int k = 0; k < 6; ++k) {
      // Six slanted rungs, 12 units apart, meet end to end along the rail: the first starts at x =
      // -73 and the last ends at -13 + 12 = -1.
      float x0 = -73.0f + 12.0f * static_cast<float>(k);
      L(metal, 1, x0, 75, x0 + 12, 87);
    }
    Oval(metal, -28, 49, 11, 11);
    Oval(C(0.20f, 0.21f, 0.23f), -28, 49, 7, 7);
    L(metal, 2, -28, 49, -14, 59);
    Block(C(0.97f, 0.92f, 0.73f), 79, 43, 88, 52);
    if (action == Spraying)
      for (int i = 0; i < 6; ++i) {
        // Drops step 7 right and 2 down from the start of the jet, and adding fi to the sine's
        // argument makes a wave run along them. The last one sits at x = 90, with y between 67 and
        // 73.
        float fi = static_cast<float>(i), x0 = 55 + 7 * fi, y0 = 80 - 2 * fi + 3 * std::sin(2 * phase + fi);
        L({0.48f, 0.82f, 0.96f, 0.8f}, 1, x0, y0, x0 + 4, y0 - 3);
      }
  }
  VehicleWheel(-57, 17, 16, tyre, metal, a);
  VehicleWheel(57, 17, 16, tyre, metal, a);
}

}  // namespace Kestrum2D
