// Icons of the core materials (codes 0..32) and of the first added materials (151..174).
#include <cmath>

#include "render/SampleIcons.h"

namespace Kestrum2D {

namespace {
// Paints fixed pictures from hard-coded strokes: Core picks a design by code, sets its colours and
// hands the strokes to the pen methods (Poly, Line, Oval, Dot, Ray) and to shared shapes such as
// Rock, Pool or Block. The strokes land in the icon's current painter, so that must exist before
// Core runs. Order within a case matters, because details are laid over bodies drawn earlier.
// Scattered parts get their places from remainders of the loop index instead of random numbers, so
// a code gives the same picture on each run. LargeHeap does this for sand and gunpowder, with the
// grain colour passed in as a function.
constexpr float Pi = 3.1415927f;
const RgbaF White{1, 1, 1, 1};
}  // namespace

// Tries count candidate places and keeps those strictly under the line y = 48 - 0.8 |x - 48|, the
// same line given to Mound, so the two must change together. The remainders keep x in 10..85 and y
// in 10..53. For i = 1 the place is (47, 29) and the line is at 47.2, so the grain is drawn; for i
// = 2 it is (84, 48) with the line at 19.2, so it is skipped. A pair of remainders repeats after
// 836 steps, so 200 grains don't coincide. Fewer than count grains appear.
void SampleIcons::LargeHeap(int count, float rx, float ry, RgbaF mound, RgbaF (*grain)(int)) {
  Mound(mound, 48, 0.8f);
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>((37 * i) % 76 + 10), y = static_cast<float>((19 * i) % 44 + 10);
    if (48 - 0.8f * std::abs(x - 48) <= y) continue;
    // The colour depends on the candidate index i, not on how many grains were drawn, so skipped
    // places also use up their turn in the colour cycle.
    Oval(grain(i), x, y, rx, ry);
  }
}

// Codes that look alike share a case, so changing the colour in a shared case changes the icon of
// each code listed there. A code without a case falls to default and leaves the painter as it was.
void SampleIcons::Core(int type) {
  const float cloud[3] = {0.69f, 0.81f, 0.84f};
  const RgbaF pool{0.2f, 0.59f, 0.74f, 1};
  switch (type) {
    case 0:  // eraser
      // The two quadrilaterals share the edge from (44, 10) to (56, 34), and the grey line runs
      // along it to cover the seam. Move these points together.
      Poly({0.79f, 0.52f, 0.48f, 1}, {14, 18, 44, 10, 56, 34, 26, 44});
      Poly({0.81f, 0.85f, 0.8f, 1}, {44, 10, 80, 2, 92, 26, 56, 34});
      Line({0.6f, 0.62f, 0.6f, 1}, 2, 44, 10, 56, 34);
      break;
    case 1:  // sand
      // The function must not capture anything, or it would no longer convert to the plain
      // function pointer that LargeHeap takes. The remainder of i by 4 gives four shades, from
      // (0.62, 0.47, 0.25) to (0.83, 0.65, 0.40).
      LargeHeap(200, 1.2f, 1, {0.6f, 0.45f, 0.24f, 1}, [](int i) {
        const float k = static_cast<float>(i % 4);
        return RgbaF{0.62f + 0.07f * k, 0.47f + 0.06f * k, 0.25f + 0.05f * k, 1};
      });
      break;
    case 2:
    case 11:
      Pool(pool);
      break;
    case 3:
      Rock({0.63f, 0.70f, 0.73f, 1});
      break;
    case 4: {  // log
      Poly({0.42f, 0.26f, 0.13f, 1}, {18, 10, 80, 26, 76, 48, 14, 34});
      Poly({0.58f, 0.38f, 0.2f, 1}, {20, 14, 78, 30, 76, 44, 18, 30});
      // Six grain lines, at y = 23, 27, up to 43. The steps are whole numbers that a float holds
      // exactly, so the last line at 43 isn't lost to rounding. The rise of 13 over 48 units
      // nearly follows the tilt of the log, which rises 16 over 62.
      for (float y = 23; y <= 43; y += 4) Line({0.4f, 0.24f, 0.12f, 1}, 1, 31, y - 13, 79, y);
      // The cut end comes after the grain lines and the trunk so that it lies over them.
      Oval({0.78f, 0.6f, 0.38f, 1}, 22, 26, 8, 11);
      Oval({0.6f, 0.42f, 0.22f, 1}, 22, 26, 4, 6);
      break;
    }
    case 5:  // fire
      // Four tongues at x = 22, 39, 56 and 73, with tips at 46 and 56 in turn. Green grows from
      // 0.25 to 0.46, so the tongues shift from red towards orange. The yellow core has its tip 20
      // units below the outer one and must follow its own tongue in the same pass.
      for (int i = 0; i < 4; ++i) {
        const float x = 22 + 17.0f * static_cast<float>(i), h = i % 2 == 0 ? 46.0f : 56.0f;
        Poly({1, 0.25f + 0.07f * static_cast<float>(i), 0.03f, 1}, {x, h, x - 11, 24, x - 8, 6, x + 8, 6, x + 11, 26});
        Poly({1, 0.83f, 0.27f, 1}, {x, h - 20, x - 5, 16, x - 4, 8, x + 4, 8, x + 5, 17});
      }
      break;
    case 6: {  // lava
      Poly({0.21f, 0.11f, 0.08f, 1}, {6, 6, 90, 6, 88, 38, 70, 46, 46, 42, 24, 48, 8, 38});
      // Cracks start at x = 23 to 68 and lean right by 6 or left by 5 in turn, which keeps them
      // from looking like a regular grid.
      for (int i = 0; i < 6; ++i) {
        const float x = 23 + 9.0f * static_cast<float>(i);
        Line({1, 0.45f, 0.08f, 1}, 3, x, 10, x + (i % 2 == 0 ? 6.0f : -5.0f), 36);
        Dot({1, 0.85f, 0.3f, 1}, x + 2, 22, 2);
      }
      break;
    }
    case 7:  // oil
      Oval({0.08f, 0.07f, 0.06f, 1}, 48, 14, 36, 9);
      Oval({0.16f, 0.14f, 0.12f, 1}, 42, 15, 22, 5);
      Drop({0.12f, 0.1f, 0.09f, 1}, 52, 28, 1.4f);
      Oval({0.5f, 0.38f, 0.6f, 0.8f}, 30, 15, 6, 1.5f);
      break;
    case 8:  // copper bars
      // Bars are 8 units high on a pitch of 10, so 2 units stay open between layers; odd layers
      // move right by 6. For i = 1 the bar spans y 19..27 and its lower edge runs from x = 20 to
      // 82.
      for (int i = 0; i < 4; ++i) {
        const float y = 13 + 10.0f * static_cast<float>(i), x = i % 2 == 0 ? 0.0f : 6.0f;
        Poly({0.62f, 0.32f, 0.16f, 1}, {14 + x, y - 4, 76 + x, y - 4, 80 + x, y + 4, 18 + x, y + 4});
        Line({0.98f, 0.7f, 0.46f, 1}, 2, 20 + x, y + 2, 72 + x, y + 2);
      }
      break;
    case 9:
    case 10:
    case 21:
      Cloud({cloud[0], cloud[1], cloud[2], 1});
      break;
    case 12:
    case 26:
      Rock({0.28f, 0.29f, 0.26f, 1});
      break;
    case 13:
      SmallHeap({0.34f, 0.33f, 0.30f, 1});
      break;
    case 14:
    case 24: {  // ice, glass
      // The alpha of 0.75 lets the background show through the body, while the cracks and the
      // highlight are opaque. The three white cracks meet at (44, 38).
      const RgbaF ice{0.65f, 0.86f, 0.9f, 0.75f};
      Poly(ice, {14, 8, 78, 8, 86, 30, 70, 60, 28, 62, 10, 36});
      Line(White, 1, 30, 16, 44, 38);
      Line(White, 1, 44, 38, 40, 54);
      Line(White, 1, 44, 38, 64, 30);
      Line({0.83f, 0.98f, 1, 1}, 3, 22, 40, 34, 56);
      break;
    }
    case 15:  // snowflake
      // Six arms 60 degrees apart. The side twigs start 15 units along the arm and turn 0.7
      // radians (about 40 degrees) to both sides. With length 10 they reach about 15 + 7.6 = 22.6
      // along the arm, short of its tip at 25. For k = 0 they start at (63, 35).
      for (int k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * Pi / 3;
        Ray(White, 2, 48, 35, a, 25);
        const float bx = 48 + 15 * std::cos(a), by = 35 + 15 * std::sin(a);
        Ray(White, 2, bx, by, a + 0.7f, 10);
        Ray(White, 2, bx, by, a - 0.7f, 10);
      }
      // The centre dot comes last to cover the place where the arms meet.
      Dot({0.8f, 0.92f, 1, 1}, 48, 35, 4);
      break;
    case 16:
      SmallHeap({0.4f, 0.24f, 0.11f, 1});
      break;
    case 17:  // seed
      Oval({0.55f, 0.38f, 0.18f, 1}, 44, 24, 16, 11);
      Line({0.75f, 0.58f, 0.32f, 1}, 2, 34, 22, 54, 28);
      Line({0.3f, 0.6f, 0.2f, 1}, 2, 54, 32, 60, 46);
      Poly({0.35f, 0.72f, 0.25f, 1}, {60, 46, 74, 54, 80, 48, 68, 42});
      break;
    case 18:  // plant
      Line({0.22f, 0.5f, 0.16f, 1}, 3, 46, 8, 49, 59);
      // Pairs of leaves 10 units apart that shrink upwards: widths 22, 19, 16 and 13. The right
      // leaf sits about 3 units higher than the left one, so the pair isn't a mirror image.
      for (int k = 0; k < 4; ++k) {
        const float y = 18 + 10.0f * static_cast<float>(k), w = 22 - 3.0f * static_cast<float>(k);
        Poly({0.3f, 0.7f, 0.22f, 1}, {47, y, 47 - w, y + 8, 47 - w * 0.7f, y + 14, 47, y + 3});
        Poly({0.38f, 0.78f, 0.28f, 1}, {48, y + 3, 48 + w, y + 10, 48 + w * 0.7f, y + 16, 48, y + 6});
      }
      break;
    case 19:  // acid
      Flask({0.45f, 0.92f, 0.2f, 1});
      Dot({0.7f, 1, 0.5f, 1}, 46, 36, 3);
      break;
    case 20:  // gunpowder
      // The factor k scales the three colour channels and is also used as the alpha, so darker
      // grains are fainter too. For i = 0, k is 0.8 and the grain is (0.152, 0.144, 0.128) with
      // alpha 0.8.
      LargeHeap(130, 1.6f, 1.3f, {0.14f, 0.13f, 0.12f, 1}, [](int i) {
        const float k = 0.8f + 0.08f * static_cast<float>(i % 4);
        return RgbaF{0.19f * k, 0.18f * k, 0.16f * k, k};
      });
      break;
    case 22:  // spark
      Poly({1, 0.89f, 0.12f, 1}, {52, 66, 28, 34, 44, 34, 36, 4, 66, 42, 50, 42, 62, 66});
      break;
    case 23:
      SmallHeap({0.94f, 0.94f, 0.9f, 1});
      break;
    case 25:  // fuse
      Line({0.72f, 0.58f, 0.36f, 1}, 6, 14, 20, 70, 37);
      // The winding marks follow the centre line of the cord: y is worked out from x with the
      // cord's own slope, 17 over 56. The first mark is at x = 17, y = 20.9 and the last at x =
      // 67, y = 36.1. Running from 3 below to 3 above matches the cord's width of 6. If the cord's
      // end points change, this formula must change too.
      for (int k = 0; k < 11; ++k) {
        const float x = 17 + 5.0f * static_cast<float>(k), y = 20 + 17.0f * (x - 14) / 56;
        Line({0.5f, 0.38f, 0.22f, 1}, 1, x, y - 3, x + 2, y + 3);
      }
      Line({1, 0.6f, 0.1f, 1}, 3, 70, 37, 83, 43);
      Dot({1, 0.9f, 0.4f, 1}, 83, 43, 3);
      break;
    case 27:  // battery
      Poly({0.2f, 0.22f, 0.26f, 1}, {20, 12, 70, 12, 70, 52, 20, 52});
      // The coloured part covers the left end of the dark case, so it must come after it. The two
      // white lines below cross at (55, 32) to form a plus sign.
      Poly({0.95f, 0.7f, 0.15f, 1}, {20, 12, 38, 12, 38, 52, 20, 52});
      Poly({0.7f, 0.7f, 0.72f, 1}, {70, 24, 78, 24, 78, 40, 70, 40});
      Line(White, 3, 48, 32, 62, 32);
      Line(White, 3, 55, 25, 55, 39);
      break;
    case 28:  // lamp
      // The bulb reaches down to 42 - 20 = 22, exactly the top of the socket, so the two touch
      // without a gap.
      Oval({1, 0.92f, 0.5f, 1}, 48, 42, 18, 20);
      Poly({0.55f, 0.56f, 0.6f, 1}, {38, 6, 58, 6, 58, 22, 38, 22});
      Line({0.4f, 0.4f, 0.44f, 1}, 2, 38, 12, 58, 12);
      Line({0.85f, 0.45f, 0.1f, 1}, 2, 42, 24, 46, 44);
      Line({0.85f, 0.45f, 0.1f, 1}, 2, 54, 24, 50, 44);
      Line({0.85f, 0.45f, 0.1f, 1}, 2, 46, 44, 50, 44);
      break;
    case 29:  // switch
      Poly({0.3f, 0.32f, 0.36f, 1}, {14, 8, 82, 8, 82, 24, 14, 24});
      Line({0.9f, 0.2f, 0.2f, 1}, 6, 40, 22, 62, 50);
      Dot({0.9f, 0.2f, 0.2f, 1}, 62, 50, 6);
      Line(White, 2, 20, 16, 76, 16);
      break;
    case 30:  // explosive
      Sticks({0.86f, 0.16f, 0.12f, 1}, {0.92f, 0.85f, 0.6f, 1});
      break;
    case 31:  // firework rocket
      // The stick is drawn before the body, which hides its upper part from y = 20 to 26 and makes
      // it look fixed behind.
      Line({0.6f, 0.42f, 0.22f, 1}, 2, 48, 4, 48, 26);
      Poly({0.85f, 0.2f, 0.35f, 1}, {40, 20, 56, 20, 56, 54, 40, 54});
      Poly({0.98f, 0.8f, 0.2f, 1}, {38, 54, 58, 54, 48, 68});
      Line(White, 3, 40, 36, 56, 36);
      Poly({0.3f, 0.5f, 0.9f, 1}, {40, 20, 32, 12, 40, 28});
      Poly({0.3f, 0.5f, 0.9f, 1}, {56, 20, 64, 12, 56, 28});
      break;
    case 32:  // embers
      // Sparks step 9 units to the right while the remainder scatters their height: 17, 30, 43,
      // 19, 32 and so on. Green alternates between 0.48 and 0.78, giving orange and yellow.
      for (int i = 0; i < 8; ++i) {
        const float x = 20 + 9.0f * static_cast<float>(i), y = static_cast<float>((13 * i) % 37 + 17);
        Line({1, 0.48f + 0.3f * static_cast<float>(i % 2), 0.06f, 1}, 3, x - 3, y, x, y + 8);
      }
      break;

    // --- The first added materials, in their own colours.
    case 151:  // mud
      Puddle({0.3f, 0.24f, 0.17f, 1}, {0.4f, 0.33f, 0.25f, 1}, {0.55f, 0.47f, 0.38f, 1});
      Oval({0.4f, 0.33f, 0.25f, 1}, 40, 30, 6, 4);
      Dot({0.55f, 0.47f, 0.38f, 1}, 62, 30, 3);
      break;
    case 152:  // clay lump
      // A large dark shape with a smaller, lighter one on top leaves a dark rim; several cases
      // below use the same two layers.
      Poly({0.5f, 0.32f, 0.24f, 1}, {14, 6, 82, 6, 78, 30, 62, 46, 34, 46, 18, 30});
      Poly({0.64f, 0.43f, 0.33f, 1}, {20, 10, 76, 10, 72, 28, 60, 40, 36, 40, 24, 28});
      Line({0.78f, 0.58f, 0.47f, 1}, 2, 34, 34, 54, 36);
      Dot({0.5f, 0.32f, 0.24f, 1}, 50, 24, 3);
      Dot({0.5f, 0.32f, 0.24f, 1}, 58, 22, 3);
      break;
    case 153: {  // brick wall
      const RgbaF brick{0.72f, 0.39f, 0.29f, 1}, mortar{0.85f, 0.8f, 0.72f, 1};
      // The mortar is one full panel, and the joints are simply the parts that the bricks leave
      // uncovered.
      Poly(mortar, {10, 6, 86, 6, 86, 60, 10, 60});
      for (int row = 0; row < 4; ++row) {
        const float y = 8 + 13.0f * static_cast<float>(row), shift = row % 2 == 0 ? 0.0f : 12.0f;
        // Starting at k = -1 gives shifted rows their cut brick at the left. In row 1 that brick
        // would span 0..22 and is clipped to 12..22.
        for (int k = -1; k < 4; ++k) {
          const float x0 = std::max(12.0f, 12 + shift + 24.0f * static_cast<float>(k));
          const float x1 = std::min(84.0f, 12 + shift + 24.0f * static_cast<float>(k) + 22);
          // Clipping can leave nothing or a negative width: in row 0, k = -1 gives 12..10 and k =
          // 3 gives 84..84. Such pieces are dropped here.
          if (x1 - x0 > 3) Poly(brick, {x0, y, x1, y, x1, y + 11, x0, y + 11});
        }
      }
      break;
    }
    case 154:  // concrete block
      Block({0.42f, 0.43f, 0.43f, 1}, {0.57f, 0.58f, 0.58f, 1}, {0.72f, 0.73f, 0.72f, 1});
      for (int k = 0; k < 6; ++k) Dot({0.45f, 0.46f, 0.46f, 1}, 20 + 9.0f * static_cast<float>(k), 14 + 5.0f * static_cast<float>(k % 3), 1.5f);
      break;
    case 155:  // wax candle
      Poly({0.82f, 0.7f, 0.45f, 1}, {32, 6, 64, 6, 64, 48, 32, 48});
      Poly({0.91f, 0.81f, 0.57f, 1}, {36, 8, 58, 8, 58, 46, 36, 46});
      Poly({0.91f, 0.81f, 0.57f, 1}, {56, 48, 64, 48, 64, 36, 60, 34});
      Line({0.2f, 0.2f, 0.2f, 1}, 2, 48, 48, 48, 54);
      Flame(48, 54, 0.6f);
      break;
    case 156:  // melted wax drips
      Puddle({0.6f, 0.45f, 0.22f, 1}, {0.85f, 0.65f, 0.35f, 1}, {0.97f, 0.85f, 0.6f, 1});
      Drop({0.85f, 0.65f, 0.35f, 1}, 36, 30, 1);
      Drop({0.85f, 0.65f, 0.35f, 1}, 60, 36, 1.2f);
      break;
    case 157:  // plastic bottle-crate
      Poly({0.25f, 0.5f, 0.58f, 1}, {16, 6, 80, 6, 84, 48, 12, 48});
      Poly({0.4f, 0.66f, 0.73f, 1}, {20, 10, 76, 10, 79, 44, 17, 44});
      for (int k = 0; k < 4; ++k) {
        const float x = 26 + 14.0f * static_cast<float>(k);
        // The slots use the colour of the outer frame, so they read as openings in the lighter
        // front.
        Poly({0.25f, 0.5f, 0.58f, 1}, {x, 16, x + 8, 16, x + 8, 38, x, 38});
      }
      Line({0.75f, 0.9f, 0.95f, 1}, 2, 20, 46, 76, 46);
      break;
    case 158:  // paper
      Sheet({0.91f, 0.87f, 0.76f, 1}, {0.8f, 0.74f, 0.6f, 1});
      for (int k = 0; k < 5; ++k) Line({0.6f, 0.62f, 0.7f, 1}, 1, 32, 22 + 8.0f * static_cast<float>(k), 68, 20 + 8.0f * static_cast<float>(k));
      break;
    case 159:  // folded fabric
      Poly({0.5f, 0.26f, 0.28f, 1}, {10, 6, 86, 6, 86, 22, 10, 22});
      Poly({0.7f, 0.37f, 0.38f, 1}, {12, 22, 84, 22, 84, 38, 12, 38});
      Poly({0.82f, 0.5f, 0.5f, 1}, {14, 38, 82, 38, 82, 52, 14, 52});
      // The seams at y = 14, 30 and 46 need the same spacing of 16 as the folds below them.
      for (int k = 0; k < 3; ++k) Line({0.95f, 0.85f, 0.7f, 1}, 1, 16, 14 + 16.0f * static_cast<float>(k), 80, 14 + 16.0f * static_cast<float>(k));
      break;
    case 160:  // alcohol burner
      Bottle({0.55f, 0.79f, 0.8f, 0.8f}, {0.95f, 0.95f, 0.92f, 1});
      Flame(48, 28, 0.5f);
      break;
    case 161:  // honey pot
      Poly({0.55f, 0.35f, 0.12f, 1}, {20, 6, 76, 6, 82, 24, 76, 44, 20, 44, 14, 24});
      Poly({0.84f, 0.59f, 0.21f, 1}, {24, 10, 72, 10, 76, 24, 72, 40, 24, 40, 20, 24});
      Poly({0.84f, 0.59f, 0.21f, 1}, {22, 44, 40, 44, 36, 52, 28, 54});
      Drop({0.84f, 0.59f, 0.21f, 1}, 30, 26, 0.6f);
      Line({0.45f, 0.28f, 0.1f, 1}, 4, 62, 40, 80, 66);
      Line({0.98f, 0.82f, 0.45f, 1}, 2, 30, 16, 66, 16);
      break;
    case 162:  // soap bar with bubbles
      Poly({0.55f, 0.72f, 0.7f, 1}, {14, 8, 72, 8, 80, 22, 72, 34, 14, 34, 8, 22});
      Poly({0.73f, 0.85f, 0.84f, 1}, {18, 14, 68, 14, 74, 22, 68, 30, 18, 30, 14, 22});
      Oval({0.85f, 0.95f, 1, 0.6f}, 64, 50, 10, 10);
      Oval({0.85f, 0.95f, 1, 0.6f}, 40, 50, 6, 6);
      Oval({0.85f, 0.95f, 1, 0.6f}, 80, 60, 5, 5);
      Dot(White, 61, 54, 2.5f);
      break;
    case 163:  // foam
      Bubbles({0.85f, 0.95f, 0.93f, 0.85f}, 14);
      break;
    case 164:  // bubble
      // The inner disc is 6 units smaller, which leaves a ring along the edge. Both are
      // translucent; the white glint is opaque.
      Oval({0.66f, 0.85f, 0.9f, 0.45f}, 48, 36, 26, 26);
      Oval({0.8f, 0.93f, 0.96f, 0.35f}, 48, 36, 20, 20);
      Oval(White, 38, 46, 5, 3);
      Oval({0.8f, 0.6f, 0.95f, 0.5f}, 60, 24, 6, 3);
      break;
    case 165:  // methane
      Cloud({0.65f, 0.71f, 0.54f, 1});
      Flame(48, 6, 0.8f);
      break;
    case 166:  // dry ice blocks with fog
      Block({0.6f, 0.7f, 0.72f, 1}, {0.85f, 0.93f, 0.94f, 1}, {0.95f, 1, 1, 1});
      Oval({0.95f, 1, 1, 0.45f}, 24, 56, 12, 5);
      Oval({0.95f, 1, 1, 0.45f}, 56, 60, 14, 5);
      break;
    case 167:  // rust flakes
      Lumps({0.45f, 0.2f, 0.12f, 1}, {0.67f, 0.34f, 0.22f, 1}, {0.85f, 0.52f, 0.35f, 1});
      break;
    case 168:  // obsidian shard
      Crystal({0.05f, 0.06f, 0.08f, 1}, {0.13f, 0.14f, 0.18f, 1}, {0.35f, 0.38f, 0.5f, 1});
      Line({0.7f, 0.75f, 0.9f, 1}, 1, 58, 20, 66, 48);
      break;
    case 169:  // glass shards
      // Odd shards start 4 units higher and are 4 units taller, so their tips reach y = 46 against
      // 38 for even ones.
      for (int k = 0; k < 4; ++k) {
        const float x = 20 + 18.0f * static_cast<float>(k), y = 8 + 4.0f * static_cast<float>(k % 2);
        Poly({0.56f, 0.74f, 0.76f, 0.7f}, {x - 6, y, x + 8, y + 2, x + 2, y + 30 + 4.0f * static_cast<float>(k % 2)});
        Line(White, 1, x, y + 4, x + 2, y + 22);
      }
      break;
    case 170:  // fertilizer sack
      Poly({0.45f, 0.45f, 0.26f, 1}, {20, 6, 76, 6, 80, 50, 68, 60, 28, 60, 16, 50});
      Poly({0.63f, 0.63f, 0.36f, 1}, {24, 10, 72, 10, 75, 48, 24, 48, 20, 48});
      Line({0.3f, 0.62f, 0.22f, 1}, 3, 48, 16, 48, 36);
      Poly({0.4f, 0.78f, 0.3f, 1}, {48, 30, 36, 40, 38, 44, 48, 36});
      Poly({0.4f, 0.78f, 0.3f, 1}, {48, 34, 60, 44, 62, 40, 48, 30});
      break;
    case 171:  // limestone
      Rock({0.77f, 0.76f, 0.64f, 1});
      Dot({0.6f, 0.58f, 0.46f, 1}, 40, 30, 2);
      Dot({0.6f, 0.58f, 0.46f, 1}, 60, 24, 2.5f);
      break;
    case 172:  // vinegar
      Bottle({0.8f, 0.78f, 0.6f, 0.85f}, {0.9f, 0.3f, 0.25f, 1});
      break;
    case 173:  // slime
      Puddle({0.23f, 0.45f, 0.3f, 1}, {0.38f, 0.69f, 0.48f, 1}, {0.7f, 0.92f, 0.75f, 1});
      // The body rises out of the puddle, so it follows Puddle. The pupils come after the whites
      // and sit 1 unit to the right of them.
      Poly({0.38f, 0.69f, 0.48f, 1}, {34, 20, 36, 44, 48, 52, 60, 44, 62, 20});
      Dot(White, 43, 38, 3.5f);
      Dot(White, 55, 38, 3.5f);
      Dot({0.1f, 0.15f, 0.1f, 1}, 44, 38, 1.6f);
      Dot({0.1f, 0.15f, 0.1f, 1}, 56, 38, 1.6f);
      break;
    case 174:  // salt water
      Pool({0.26f, 0.54f, 0.7f, 1});
      for (int k = 0; k < 5; ++k) Dot(White, 34 + 7.0f * static_cast<float>(k), 12 + 2.0f * static_cast<float>(k % 2), 1.4f);
      break;
    default:
      break;
  }
}

}  // namespace Kestrum2D
