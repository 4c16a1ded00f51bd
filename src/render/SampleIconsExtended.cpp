// Icons of the added materials above code 174, in their catalogue colours.
#include <array>
#include <cmath>

#include "engine/graphics/Color.h"
#include "render/SampleIcons.h"
#include "world/AddedMaterials.h"
#include "world/Element.h"

namespace Kestrum2D {

namespace {

// Paints the icons of materials whose tint comes from the catalogue entry instead of being fixed
// here. Extended looks up the entry, derives a dark tone D and a light tone L from its colour C,
// then goes one of two ways. Codes rejected by OwnDesign get one of five general shapes, chosen by
// remainder, and return early; the others go through a switch over Element with a picture of their
// own. Both ways draw through the shared pen and shape methods into the current painter, and later
// strokes lie over earlier ones.
constexpr float Pi = 3.1415927f;
const RgbaF White{1, 1, 1, 1};
const RgbaF Ink{0.12f, 0.12f, 0.14f, 1};
const RgbaF Warn{0.98f, 0.78f, 0.15f, 1};

// Turns hue, saturation and value into an opaque colour of the painter's type. The caller here
// passes the hue as a fraction of the full circle.
RgbaF Hsv(float h, float s, float v) {
  Engine::Color c = Engine::Color::FromHsv(h, s, v);
  return {c.r, c.g, c.b, 1};
}

// Gatekeeper for the switch in Extended: a new case there has no effect until its code is accepted
// here. The reverse also matters, since a code accepted here without a case ends in default and
// paints nothing.
bool OwnDesign(int code) { return code == 176 || code == 182 || (code >= 194 && code <= 250) || (code >= 256 && code <= 268); }

}  // namespace

void SampleIcons::Extended(int type) {
  const AddedMaterial* m = AddedMaterials::ByCode(type);
  // A code that isn't in the catalogue has no colour to work with, so nothing is painted.
  if (m == nullptr) return;
  const RgbaF C = m->Color;
  // D scales the channels to 48 percent and L moves them 45 percent of the way to 1. A channel of
  // 0.2 becomes 0.096 in D and 0.56 in L. Alpha goes through the same sums, so an opaque C gives a
  // D with alpha 0.48 and an L that stays at 1.
  const RgbaF D{C.r * 0.48f, C.g * 0.48f, C.b * 0.48f, C.a * 0.48f};
  const RgbaF L{C.r + 0.45f * (1 - C.r), C.g + 0.45f * (1 - C.g), C.b + 0.45f * (1 - C.b), C.a + 0.45f * (1 - C.a)};

  if (!OwnDesign(type)) {
    // Neighbouring codes get different shapes: 175 gives 0, 177 gives 2, 179 gives 4 and 180
    // starts again at 0. Codes with their own design still count in the cycle, so accepting
    // another code in OwnDesign doesn't move the shapes of the rest.
    switch ((type - 175) % 5) {
      case 0:
        Poly(D, {10, 8, 86, 8, 88, 20, 74, 34, 48, 40, 22, 34, 8, 20});
        Poly(C, {16, 12, 80, 12, 82, 20, 70, 30, 48, 36, 26, 30, 14, 20});
        Oval(L, 45, 33, 18, 4);
        break;
      case 1:
        Poly(D, {8, 10, 88, 10, 86, 22, 70, 30, 48, 32, 26, 30, 10, 22});
        Poly(C, {14, 14, 82, 14, 78, 24, 48, 28, 24, 26, 16, 20});
        for (int k = 0; k < 5; ++k) Dot(L, 29 + 10.0f * static_cast<float>(k), k % 2 == 0 ? 22.0f : 31.0f, 2);
        break;
      case 2:
        Poly(D, {28, 6, 66, 6, 70, 48, 58, 58, 38, 58, 26, 48});
        Poly(C, {32, 10, 62, 10, 65, 46, 55, 54, 41, 54, 31, 46});
        Oval(L, 45, 32, 5, 13);
        // These three lines join end to end into a handle above the container, starting and ending
        // at its top edge, y = 58.
        Line(D, 3, 39, 58, 39, 65);
        Line(D, 3, 39, 65, 57, 65);
        Line(D, 3, 57, 65, 57, 58);
        break;
      case 3:
        for (int i = 0; i < 11; ++i) {
          // A copy of C, because just the alpha changes: it takes 0.34, 0.52 or 0.70 in turn and
          // replaces the catalogue alpha, so the puffs are translucent whatever the entry says.
          RgbaF k = C;
          k.a = 0.34f + 0.18f * static_cast<float>(i % 3);
          Oval(k, static_cast<float>((19 * i) % 63 + 17), static_cast<float>((17 * i) % 39 + 12), static_cast<float>(i % 3 + 6),
               static_cast<float>(i % 2 + 5));
        }
        for (int k = 0; k < 4; ++k) Dot(L, 28 + 14.0f * static_cast<float>(k), 20 + 9.0f * static_cast<float>(k), 2);
        break;
      default:
        // For codes from 175 up this is remainder 4. The mound is a 75 percent shade of C with its
        // alpha kept, so grains in C and L stand out against it.
        Mound({C.r * 0.75f, C.g * 0.75f, C.b * 0.75f, C.a}, 45, 0.52f);
        for (int i = 0; i < 80; ++i) {
          const float x = static_cast<float>((23 * i) % 71 + 13), y = static_cast<float>((19 * i) % 44 + 10);
          // The top of 45 and slope of 0.52 repeat the values given to Mound and must stay equal
          // to them, or grains would float outside it. For i = 1 the grain at (36, 29) is under
          // the line at 38.8 and is drawn; for i = 2, (59, 48) is above 39.3 and is skipped.
          if (45 - 0.52f * std::abs(x - 48) <= y) continue;
          Oval(i % 4 == 0 ? L : C, x, y, static_cast<float>(i % 2) + 1.3f, 0.4f * static_cast<float>(i % 2) + 0.9f);
        }
        Line(D, 2, 15, 11, 82, 11);
        break;
    }
    // Keeps the general shapes from running on into the switch below.
    return;
  }

  using E = Element;
  // The enumerators of Element serve as material codes here, so their values must match the
  // catalogue codes.
  switch (static_cast<E>(type)) {
    case E::Rubber:  // tyre
      Oval(D, 48, 34, 28, 28);
      // The dark disc of radius 14 leaves a rubber band from 14 to 28. The eight tread marks run
      // from radius 19 to 27 and so stay inside it.
      Oval({0.055f, 0.07f, 0.075f, 1}, 48, 34, 14, 14);
      for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * Pi / 4;
        Line(L, 2, 48 + 19 * std::cos(a), 34 + 19 * std::sin(a), 48 + 27 * std::cos(a), 34 + 27 * std::sin(a));
      }
      break;
    case E::MoltenMetal:
      Crucible(C);
      break;
    case E::FireworkStars: {
      // Twelve rays 30 degrees apart, with the hue moving by one twelfth for each, so the colours
      // go once round the circle. Lengths repeat as 12, 19 and 26.
      for (int i = 0; i < 12; ++i) {
        const float len = i % 3 == 0 ? 12.0f : i % 3 == 1 ? 19.0f : 26.0f;
        Ray(Hsv(static_cast<float>(i) / 12, 0.8f, 1), 2, 48, 34, 2 * Pi * static_cast<float>(i) / 12, len);
      }
      Dot(White, 48, 34, 5);
      break;
    }
    case E::Nitroglycerin:  // a vial with shake marks
      Poly({0.78f, 0.9f, 0.95f, 0.55f}, {40, 4, 56, 4, 58, 50, 38, 50});
      Poly(C, {41, 6, 55, 6, 56, 34, 40, 34});
      Poly({0.5f, 0.4f, 0.3f, 1}, {38, 50, 58, 50, 58, 58, 38, 58});
      // The marks are mirrored about the vial's middle at x = 48: the left ones run from x = 24 to
      // 32 and rise by 4, the right ones from 64 to 72 and fall by 4.
      for (int k = 0; k < 3; ++k) {
        const float y = 20 + 10.0f * static_cast<float>(k);
        Line(Warn, 2, 24, y, 32, y + 4);
        Line(Warn, 2, 64, y + 4, 72, y);
      }
      break;
    case E::Napalm:
      Puddle(D, C, L);
      Flame(36, 18, 1);
      Flame(60, 16, 1.2f);
      break;
    case E::CharcoalDust:
      SmallHeap(C);
      Dot({1, 0.5f, 0.1f, 1}, 40, 22, 1.6f);
      Dot({1, 0.5f, 0.1f, 1}, 56, 18, 1.6f);
      break;
    case E::FlashPowder: {
      const RgbaF cols[3] = {White, {1, 0.82f, 0.22f, 1}, {1, 0.43f, 0.17f, 1}};
      // Sixteen rays 22.5 degrees apart, long and short in turn. The colours cycle by three, and
      // 16 isn't a multiple of 3, so rays 15 and 0, which are neighbours, are both white.
      for (int i = 0; i < 16; ++i)
        Ray(cols[i % 3], 2, 48, 34, static_cast<float>(i) * Pi / 8, i % 2 == 0 ? 30.0f : 18.0f);
      Dot(White, 48, 34, 6);
      break;
    }
    case E::Coolant:
      Jerrycan(C, White);
      Line(White, 2, 48, 20, 48, 44);
      break;
    case E::Sulfur:
      Heap(110, 46, 0.75f, C, L, 1.8f, 1.4f);
      Crystal(D, C, L);
      break;
    case E::Phosphorus:  // a match
      Heap(70, 30, 0.5f, C, L, 1.8f, 1.4f);
      // The stick ends at (62, 54), and the head and flame are placed around that point; move them
      // together.
      Line({0.85f, 0.7f, 0.45f, 1}, 4, 30, 30, 62, 54);
      Oval({0.8f, 0.2f, 0.15f, 1}, 63, 55, 5, 4);
      Flame(66, 56, 0.6f);
      break;
    case E::Sawdust:
      Heap(150, 46, 0.75f, C, L, 2, 1);
      for (int k = 0; k < 6; ++k) Line(D, 1, 24 + 9.0f * static_cast<float>(k), 12, 28 + 9.0f * static_cast<float>(k), 16);
      break;
    case E::Flour:  // a sack with flour spilling
      Poly({0.75f, 0.68f, 0.55f, 1}, {26, 6, 70, 6, 74, 48, 64, 58, 32, 58, 22, 48});
      Poly({0.88f, 0.82f, 0.7f, 1}, {30, 10, 66, 10, 69, 46, 27, 46});
      Line({0.6f, 0.5f, 0.35f, 1}, 3, 30, 56, 66, 56);
      // A low heap with its top at 18 goes in front of the sack's foot, so it has to follow the
      // sack.
      Heap(50, 18, 0.3f, C, L, 2, 1.4f);
      Line({0.55f, 0.45f, 0.3f, 1}, 3, 40, 30, 48, 38);
      Line({0.55f, 0.45f, 0.3f, 1}, 3, 48, 38, 56, 30);
      break;
    case E::Resin:  // amber drop on bark
      Poly({0.35f, 0.22f, 0.12f, 1}, {8, 4, 28, 4, 30, 68, 8, 68});
      Line({0.25f, 0.15f, 0.08f, 1}, 2, 16, 8, 18, 62);
      Drop(C, 46, 20, 1.6f);
      Poly(D, {30, 50, 40, 46, 36, 36, 30, 38});
      break;
    case E::Acetone:
      Bottle(C, {0.9f, 0.5f, 0.75f, 1});
      break;
    case E::Diesel:
      Jerrycan(C, Warn);
      break;
    case E::RocketFuel:
      Cylinder(C, White);
      Flame(48, 64, 0.3f);
      break;
    case E::TNT:  // crate
      Poly(D, {14, 6, 82, 6, 82, 56, 14, 56});
      Poly(C, {18, 10, 78, 10, 78, 52, 18, 52});
      Line(D, 3, 18, 10, 78, 52);
      // Dark plate for the lettering. The seven white strokes below spell TNT between y = 28 and
      // 36, which leaves 2 units of plate above and below.
      Poly(Ink, {30, 26, 66, 26, 66, 38, 30, 38});
      Line(White, 2, 34, 36, 42, 36);
      Line(White, 2, 38, 36, 38, 28);
      Line(White, 2, 46, 28, 46, 36);
      Line(White, 2, 46, 36, 52, 28);
      Line(White, 2, 52, 28, 52, 36);
      Line(White, 2, 56, 36, 62, 36);
      Line(White, 2, 59, 36, 59, 28);
      break;
    case E::DetonatorCord:  // coiled cord
      for (int k = 0; k < 3; ++k) {
        const float r = 10 + 8.0f * static_cast<float>(k);
        Oval(k % 2 == 0 ? C : L, 44, 30, r + 3, r * 0.8f + 3);
        Oval({0, 0, 0, 0}, 44, 30, r, r * 0.8f);
      }
      Line(C, 5, 70, 30, 86, 56);
      Dot(Warn, 86, 57, 3);
      break;
    case E::LiquidOxygen:
      ColdFlask(C);
      break;
    case E::HydrogenPeroxide:
      Bottle(C, {0.3f, 0.45f, 0.85f, 1});
      Bubbles({0.9f, 0.97f, 1, 0.6f}, 3);
      break;
    case E::CarbonDioxide:
      Cylinder(C, {0.35f, 0.38f, 0.4f, 1});
      Oval({0.85f, 0.88f, 0.9f, 0.5f}, 74, 62, 10, 5);
      break;
    case E::MoltenGlass:
      Crucible(C);
      Dot(White, 60, 10, 3);
      break;
    case E::Aerogel:  // translucent block
      // The alphas are set here and the catalogue alpha is ignored, so the block stays see-through
      // even if its entry is opaque.
      Block({0.6f, 0.75f, 0.85f, 0.35f}, {C.r, C.g, C.b, 0.45f}, {0.9f, 0.97f, 1, 0.55f});
      Oval({0.9f, 0.97f, 1, 0.5f}, 40, 22, 10, 6);
      break;
    case E::CopperSulfate:
      Crystal(D, C, L);
      Poly(C, {8, 6, 22, 6, 26, 24, 14, 30});
      break;
    case E::Starch:
      Heap(120, 44, 0.7f, C, L, 1.6f, 1.3f);
      Poly({0.85f, 0.78f, 0.55f, 1}, {56, 34, 80, 38, 82, 56, 62, 52});
      break;
    case E::Yeast:  // packet and granules
      Poly({0.95f, 0.85f, 0.3f, 1}, {20, 28, 60, 28, 62, 64, 22, 64});
      Poly({0.8f, 0.3f, 0.2f, 1}, {20, 42, 61, 42, 61, 50, 20, 50});
      // The granules come after the packet and its label band, so the heap lies in front.
      Heap(60, 24, 0.35f, C, L, 1.8f, 1.3f);
      break;
    case E::Dough:
      // Three ovals that shrink and move up and to the left, which suggests light from that side
      // and leaves the dark tone showing at the lower right.
      Oval(D, 48, 22, 32, 18);
      Oval(C, 46, 24, 28, 15);
      Oval(L, 38, 30, 9, 4);
      Dot(D, 58, 22, 2);
      break;
    case E::Bread:  // loaf
      Poly(D, {10, 8, 86, 8, 88, 28, 76, 46, 48, 52, 20, 46, 8, 28});
      Poly(C, {14, 12, 82, 12, 84, 28, 74, 42, 48, 48, 22, 42, 12, 28});
      for (int k = 0; k < 3; ++k) {
        const float x = 30 + 18.0f * static_cast<float>(k);
        Line({0.95f, 0.8f, 0.55f, 1}, 3, x, 32, x + 8, 42);
      }
      break;
    case E::Algae:  // strands in water
      Poly({0.25f, 0.5f, 0.7f, 0.5f}, {6, 4, 90, 4, 90, 56, 6, 56});
      // A strand is three joined segments, so an end point that moves must move in the next line
      // as well. The first strand goes (18, 4), (23, 22), (16, 38), (22, 50), ending below the
      // water's top edge at 56.
      for (int k = 0; k < 5; ++k) {
        const float x = 18 + 15.0f * static_cast<float>(k);
        Line(C, 3, x, 4, x + 5, 22);
        Line(C, 3, x + 5, 22, x - 2, 38);
        Line(L, 2, x - 2, 38, x + 4, 50);
      }
      break;
    case E::Petrol:
      Jerrycan(C, {0.85f, 0.15f, 0.12f, 1});
      break;
    case E::Propane:
      Cylinder(C, {0.2f, 0.4f, 0.75f, 1});
      break;
    case E::Acetylene:
      Cylinder(C, {0.7f, 0.25f, 0.2f, 1});
      Flame(66, 60, 0.4f);
      break;
    case E::NitrousOxide:
      Cylinder(C, White);
      Line({0.2f, 0.35f, 0.8f, 1}, 3, 36, 20, 60, 20);
      break;
    case E::AluminiumPowder:
      Heap(130, 46, 0.75f, C, L, 1.6f, 1.3f);
      for (int k = 0; k < 4; ++k) Dot(White, 30 + 12.0f * static_cast<float>(k), 16 + 6.0f * static_cast<float>(k % 2), 1.4f);
      break;
    case E::IronFilings:  // filings on a horseshoe magnet
      Line({0.85f, 0.15f, 0.15f, 1}, 8, 30, 66, 30, 44);
      Line({0.85f, 0.15f, 0.15f, 1}, 8, 66, 66, 66, 44);
      Line({0.85f, 0.15f, 0.15f, 1}, 8, 30, 66, 66, 66);
      Line(White, 8, 30, 44, 30, 38);
      Line(White, 8, 66, 44, 66, 38);
      // The remainders keep the filings between y = 6 and 31, clear of the white pole tips, which
      // end at 38.
      for (int i = 0; i < 30; ++i) {
        const float x = static_cast<float>((23 * i) % 64 + 16), y = static_cast<float>((13 * i) % 24 + 6);
        Line(i % 3 == 0 ? L : C, 1, x, y, x + 3, y + 2);
      }
      break;
    case E::GraphitePowder:  // pencil and its dust
      Line({0.95f, 0.75f, 0.2f, 1}, 10, 20, 60, 62, 24);
      Poly({0.9f, 0.75f, 0.55f, 1}, {58, 20, 66, 28, 72, 14});
      Poly(C, {68, 18, 70, 20, 72, 14});
      Line({0.95f, 0.6f, 0.65f, 1}, 10, 16, 64, 20, 60);
      // The dust is drawn after the pencil, so it covers whatever it overlaps near the tip.
      SmallHeap(C);
      break;
    case E::Permanganate:
      Crystal(D, C, L);
      Dot(L, 20, 12, 4);
      Dot(C, 80, 10, 3);
      break;
    case E::Glycerin:
      Bottle(C, {0.55f, 0.75f, 0.4f, 1});
      Drop(C, 78, 8, 0.6f);
      break;
    case E::CalciumCarbide:
      Lumps(D, C, L);
      // The bubbles shrink from radius 4 to 2.5 as they rise from the lumps.
      Oval({0.9f, 0.97f, 1, 0.7f}, 70, 42, 4, 4);
      Oval({0.9f, 0.97f, 1, 0.7f}, 76, 54, 3, 3);
      Oval({0.9f, 0.97f, 1, 0.7f}, 68, 62, 2.5f, 2.5f);
      break;
    case E::FireRetardantGel:
      Jar(C, {0.85f, 0.2f, 0.15f, 1});
      Oval({1, 1, 1, 0.5f}, 48, 26, 12, 4);
      break;
    case E::Ceramic:  // vase
      Poly(D, {34, 4, 62, 4, 70, 22, 64, 40, 58, 54, 62, 64, 34, 64, 38, 54, 32, 40, 26, 22});
      Poly(C, {36, 8, 60, 8, 66, 22, 60, 38, 54, 50, 42, 50, 36, 38, 30, 22});
      // The painted bands are cut to the width of the vase at their own height. At y = 26 the
      // light body spans about 31.5 to 64.5 and the band runs from 31 to 65, so a new outline
      // needs new bands.
      Line({0.3f, 0.45f, 0.7f, 1}, 3, 31, 26, 65, 26);
      Line({0.3f, 0.45f, 0.7f, 1}, 2, 34, 34, 62, 34);
      break;
    case E::Quartz:
      Poly(D, {30, 6, 46, 6, 50, 50, 38, 62, 26, 50});
      Poly(C, {44, 6, 62, 6, 66, 44, 56, 56, 46, 44});
      Poly(L, {50, 10, 58, 10, 60, 40, 54, 48});
      Poly(C, {62, 6, 78, 8, 80, 30, 70, 38});
      break;
    case E::MoltenSalt:
      Crucible(C);
      // Uses the same white heap as code 23 in Core, placed over the glowing bowl.
      SmallHeap({0.94f, 0.94f, 0.9f, 1});
      break;
    case E::Bleach:  // jug with a hazard stripe
      Poly(D, {22, 4, 74, 4, 76, 48, 62, 58, 30, 58, 20, 48});
      Poly(C, {26, 8, 70, 8, 72, 46, 60, 54, 32, 54, 24, 46});
      Poly({0.3f, 0.5f, 0.9f, 1}, {42, 58, 56, 58, 56, 66, 42, 66});
      Poly(Warn, {30, 20, 66, 20, 66, 34, 30, 34});
      Line(Ink, 3, 38, 22, 48, 32);
      Line(Ink, 3, 48, 22, 58, 32);
      break;
    case E::Ammonia:
      // The cloud goes first so that the bottle stands in front of it.
      Cloud(C);
      Bottle({0.85f, 0.9f, 0.7f, 0.6f}, {0.4f, 0.6f, 0.85f, 1});
      break;
    case E::PetrolVapour:
      Cloud(C);
      Line({0.85f, 0.15f, 0.12f, 1}, 3, 20, 10, 32, 22);
      break;
    case E::ANFO:  // a sack of pellets with a warning diamond
      Poly(D, {18, 4, 78, 4, 82, 46, 70, 60, 26, 60, 14, 46});
      Poly(C, {22, 8, 74, 8, 77, 44, 19, 44});
      Poly({0.95f, 0.5f, 0.15f, 1}, {48, 14, 60, 26, 48, 38, 36, 26});
      Line(Ink, 2, 48, 20, 48, 30);
      Dot(Ink, 48, 33, 1.2f);
      Heap(40, 16, 0.2f, C, L, 2, 1.6f);
      break;
    case E::Dynamite:
      Sticks(C, {0.2f, 0.2f, 0.22f, 1});
      break;
    case E::Plasma:  // glowing orb with bolts
      // A faint halo, then the orb, then a white centre, from large to small so that the smaller
      // ones stay visible.
      Oval({C.r, C.g, C.b, 0.35f}, 48, 34, 30, 30);
      Oval(C, 48, 34, 14, 14);
      Oval(White, 48, 34, 6, 6);
      // Five bolts 72 degrees apart, turned by 0.3 radians. A bolt starts at radius 12, just
      // inside the orb's edge of 14, bends at radius 20 by an extra 0.25 radians, and ends at 29,
      // inside the halo's 30.
      for (int k = 0; k < 5; ++k) {
        const float a = static_cast<float>(k) * 2 * Pi / 5 + 0.3f;
        const float mx = 48 + 20 * std::cos(a + 0.25f), my = 34 + 20 * std::sin(a + 0.25f);
        Line(L, 2, 48 + 12 * std::cos(a), 34 + 12 * std::sin(a), mx, my);
        Line(L, 2, mx, my, 48 + 29 * std::cos(a), 34 + 29 * std::sin(a));
      }
      break;
    case E::SodiumMetal:
    case E::PotassiumMetal:  // a soft metal lump kept under oil
      Jar({0.85f, 0.75f, 0.35f, 0.6f}, {0.3f, 0.3f, 0.34f, 1});
      Poly(D, {30, 10, 64, 10, 66, 28, 28, 28});
      Poly(C, {32, 12, 62, 12, 60, 26, 34, 26});
      Line(L, 2, 36, 22, 56, 22);
      // Both metals share this picture. Apart from tones taken from the catalogue colour, this
      // stripe is what tells potassium from sodium.
      if (type == static_cast<int>(E::PotassiumMetal)) Line({0.75f, 0.5f, 0.9f, 1}, 3, 30, 46, 66, 46);
      break;
    case E::WoodChips:
      for (int i = 0; i < 12; ++i) {
        const float x = static_cast<float>((23 * i) % 60 + 16), y = static_cast<float>((11 * i) % 30 + 8);
        // The angle grows by 0.9 radians from chip to chip so that they lie in different
        // directions. The reach is 7 across but 4 up, which makes them look flat. For i = 0 the
        // corners are (7, 8), (23, 6), (25, 10) and (9, 11).
        const float a = static_cast<float>(i) * 0.9f;
        const float dx = 7 * std::cos(a), dy = 4 * std::sin(a);
        Poly(i % 3 == 0 ? L : C, {x - dx - 2, y - dy, x + dx, y + dy - 2, x + dx + 2, y + dy + 2, x - dx, y - dy + 3});
      }
      break;
    case E::CharCloth:
      Sheet(C, L);
      Dot({1, 0.45f, 0.1f, 1}, 70, 60, 3);
      Dot({1, 0.7f, 0.2f, 1}, 66, 56, 2);
      break;
    case E::Epoxy:  // two tubes and a glossy blob
      Line(C, 9, 14, 48, 46, 60);
      Line({0.85f, 0.8f, 0.6f, 1}, 9, 50, 62, 82, 50);
      Oval(D, 48, 18, 26, 10);
      Oval(C, 46, 20, 20, 7);
      Oval(L, 40, 23, 6, 2);
      break;
    case E::SilicaGel:  // beads in a packet
      Poly({0.95f, 0.95f, 0.92f, 1}, {22, 4, 74, 4, 74, 40, 22, 40});
      for (int k = 0; k < 12; ++k) {
        // The division k / 7 is done in whole numbers before the cast and gives the row: beads
        // 0..6 lie in row 0 and 7..11 in row 1, which is 3 units to the right and 8 higher. In
        // floating point the beads would drift along a slope instead.
        const float x = 24 + 7.0f * static_cast<float>(k % 7) + 3.0f * static_cast<float>(k / 7);
        const float y = 48 + 8.0f * static_cast<float>(k / 7);
        Dot(k % 4 == 0 ? L : C, x + 10, y, 3.2f);
      }
      Line({0.5f, 0.5f, 0.55f, 1}, 2, 30, 24, 66, 24);
      Line({0.5f, 0.5f, 0.55f, 1}, 2, 30, 16, 58, 16);
      break;
    case E::LiquidHelium:
      ColdFlask(C);
      Oval({1, 0.9f, 0.4f, 0.9f}, 80, 58, 6, 6);
      break;
    case E::EthanolGel:  // fuel can with a blue flame
      Poly(D, {24, 4, 72, 4, 72, 36, 24, 36});
      Poly(C, {27, 7, 69, 7, 69, 33, 27, 33});
      Line(L, 3, 27, 24, 69, 24);
      // The flame starts at y = 38, just above the can's top at 36, and the pale inner flame is
      // drawn over the blue one.
      Poly({0.35f, 0.55f, 1, 1}, {48, 66, 38, 50, 40, 38, 56, 38, 58, 50});
      Poly({0.7f, 0.85f, 1, 1}, {48, 54, 44, 46, 45, 40, 51, 40, 52, 46});
      break;
    case E::ConcreteDust:
      Heap(120, 44, 0.7f, C, L, 1.8f, 1.4f);
      Poly(D, {60, 30, 80, 34, 82, 50, 64, 48});
      Poly(C, {62, 32, 78, 36, 79, 47, 65, 45});
      break;
    case E::SuperabsorbentPolymer:  // a nappy-bead crystal and a swollen drop
      for (int k = 0; k < 10; ++k) {
        const float x = 18 + 6.0f * static_cast<float>(k), y = 10 + 4.0f * static_cast<float>(k % 3);
        Poly(k % 2 == 0 ? C : L, {x - 3, y, x + 3, y - 1, x + 2, y + 5, x - 3, y + 4});
      }
      // The swollen drop is translucent and drawn over the dry grains, while its small highlight
      // has a higher alpha.
      Oval({0.7f, 0.85f, 0.95f, 0.6f}, 64, 42, 18, 16);
      Oval({0.9f, 0.97f, 1, 0.8f}, 58, 48, 5, 4);
      break;
    case E::GraphenePowder: {  // a honeycomb sheet
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
          // Odd rows move by 8, half the column pitch of 16, so the cells interlock like a
          // honeycomb.
          const float x = 22 + 16.0f * static_cast<float>(col) + (row % 2 == 0 ? 0.0f : 8.0f);
          const float y = 16 + 14.0f * static_cast<float>(row);
          // Starts uninitialised; the loop fills all 12 values, as six x, y pairs, before Poly
          // reads them.
          std::array<float, 12> hex;
          for (int k = 0; k < 6; ++k) {
            // Starting at 30 degrees puts a corner at the top and makes the left and right sides
            // vertical. With radius 8 a cell is about 13.9 wide, so about 2 units stay free
            // between cells in a row.
            const float a = Pi / 6 + static_cast<float>(k) * Pi / 3;
            hex[static_cast<size_t>(2 * k)] = x + 8 * std::cos(a);
            hex[static_cast<size_t>(2 * k + 1)] = y + 8 * std::sin(a);
          }
          Poly(D, hex);
          Dot((row + col) % 2 == 0 ? C : L, x, y, 4.5f);
        }
      break;
    }
    case E::NitrogenSlush:
      ColdFlask(C);
      Poly(White, {34, 40, 40, 46, 46, 40, 52, 46, 58, 40, 64, 44, 64, 40});
      break;
    case E::ThermiteGel:
      Jar(C, D);
      Rays(8, 48, 50, 4, 12, std::array<RgbaF, 2>{White, Warn}, 2);
      break;
    case E::MoltenSulfur:
      Crucible(C);
      // A low yellow heap over the glowing melt. Its colours are fixed, unlike the bowl's, which
      // follows the catalogue.
      Heap(30, 14, 0.3f, {0.85f, 0.78f, 0.23f, 1}, {0.95f, 0.9f, 0.5f, 1}, 1.8f, 1.4f);
      break;
    case E::SulfurDioxide:
      Cloud(C);
      Cloud({0.85f, 0.8f, 0.3f, 1});
      break;
    case E::LiquidGallium:  // a melting silver drop on a hand-warm tray
      Puddle(D, C, L);
      Drop(C, 48, 18, 1.5f);
      Line({1, 0.6f, 0.3f, 1}, 2, 16, 48, 20, 58);
      Line({1, 0.6f, 0.3f, 1}, 2, 76, 48, 80, 58);
      break;
    case E::WetSand:
      // Top 48 and slope 0.8 are the outline that LargeHeap uses for dry sand, so the two icons
      // have a matching shape.
      Heap(160, 48, 0.8f, C, L, 1.4f, 1.1f);
      Drop({0.3f, 0.6f, 0.85f, 1}, 64, 36, 0.7f);
      Drop({0.3f, 0.6f, 0.85f, 1}, 30, 30, 0.6f);
      break;
    case E::CrudeOil:  // a barrel
      Poly({0.25f, 0.3f, 0.35f, 1}, {26, 4, 70, 4, 74, 30, 70, 60, 26, 60, 22, 30});
      Line({0.15f, 0.18f, 0.2f, 1}, 3, 23, 20, 73, 20);
      Line({0.15f, 0.18f, 0.2f, 1}, 3, 23, 44, 73, 44);
      Drop(L, 48, 24, 0.8f);
      // The lid is centred on the barrel's top edge, y = 60, and must come after the barrel to
      // hide that edge.
      Oval(C, 48, 60, 20, 3);
      break;
    case E::Lye:  // white flakes
      // Flakes scattered by remainder. For i = 0 the centre is (18, 10) and the corners are (12,
      // 10), (22, 7), (25, 13) and (16, 16); the grey line lies near the lower edge to give it
      // some thickness.
      for (int i = 0; i < 10; ++i) {
        const float x = static_cast<float>((19 * i) % 60 + 18), y = static_cast<float>((13 * i) % 30 + 10);
        Poly(i % 3 == 0 ? L : C, {x - 6, y, x + 4, y - 3, x + 7, y + 3, x - 2, y + 6});
        Line({0.65f, 0.68f, 0.66f, 1}, 1, x - 5, y, x + 4, y - 2);
      }
      Poly(Warn, {74, 50, 86, 50, 80, 62});
      break;
    case E::LyeSolution:
      Flask(C);
      Poly(Warn, {72, 46, 86, 46, 79, 58});
      break;
    case E::Charcoal:
      Lumps(D, C, L);
      Dot({1, 0.45f, 0.1f, 1}, 50, 26, 2);
      Dot({1, 0.45f, 0.1f, 1}, 30, 38, 1.6f);
      break;
    case E::Magnetite:
      SmallHeap(C);
      // The red and blue halves meet at (62, 44) and form one bar magnet standing in the heap.
      Line({0.85f, 0.15f, 0.15f, 1}, 8, 62, 60, 62, 44);
      Line({0.2f, 0.35f, 0.85f, 1}, 8, 62, 44, 62, 34);
      break;
    case E::Pumice:
      Rock(C);
      // Nine pores step 7 units to the right while the remainder scatters their height: 18, 29,
      // 40, 27, 38 and so on. The radius cycles through 1.6, 2.2 and 2.8.
      for (int k = 0; k < 9; ++k)
        Dot(D, 26 + 7.0f * static_cast<float>(k), 18 + static_cast<float>((11 * k) % 24), 1.6f + static_cast<float>(k % 3) * 0.6f);
      break;
    default:
      break;
  }
}

}  // namespace Kestrum2D
