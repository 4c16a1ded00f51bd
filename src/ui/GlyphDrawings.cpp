/*
 * Draws the interface's icons from code as white shapes on a transparent 64 by 64 canvas.
 * MakeGlyph sets up a painter, wraps it in a Pen and hands the key and the pen to Paint, which
 * picks the drawing by name; the finished pixels become a texture. Later shapes go over earlier
 * ones, so the order of calls within a drawing is part of its result. An unknown key gets a
 * pattern of squares in place of a drawing.
 */
#include <cmath>
#include <initializer_list>
#include <vector>

#include "render/PixelPainter.h"
#include "ui/UiKit.h"

namespace Kestrum2D {

using Engine::Vec2;

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr RgbaF Ink{1, 1, 1, 1};
constexpr RgbaF Clear{0, 0, 0, 0};

// The four operations of a glyph drawing, in 64 x 64 painter pixels (y up).
struct Pen {
  PixelPainter& p;

  void line(float x1, float y1, float x2, float y2, float w) { p.Line({x1, y1}, {x2, y2}, w, Ink); }
  // Draws an outline, not a filled ellipse: 32 chords of Pi / 16 each make the full turn, and
  // neighbouring chords share an end point.
  void ring(float x, float y, float rx, float ry) {
    for (int k = 0; k < 32; ++k) {
      float a0 = k * Pi / 16, a1 = (k + 1) * Pi / 16;
      line(x + rx * std::cos(a0), y + ry * std::sin(a0), x + rx * std::cos(a1), y + ry * std::sin(a1), 3);
    }
  }
  void rect(float x, float y, float w, float h) { poly({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}); }
  void poly(std::initializer_list<Vec2> points, RgbaF c = Ink) {
    std::vector<Vec2> v(points);
    p.Poly(v, c, false);
  }
  // Cuts a hole by painting with transparent colour. It has to follow the ink it opens and precede
  // any ink meant to stand inside the hole.
  void clear(std::initializer_list<Vec2> points) { poly(points, Clear); }
  // A closed n-gon on a circle (or an ellipse turned by `dir`), filled or cleared.
  void disc(Vec2 c, float rx, float ry, int n, RgbaF colour, Vec2 dir = {1, 0}, float phase = 0) {
    std::vector<Vec2> v;
    for (int k = 0; k < n; ++k) {
      float a = phase + 2 * Pi * k / n;
      float u = rx * std::cos(a), w = ry * std::sin(a);
      // Turns the point by dir: u runs along dir and w along its perpendicular. dir must have
      // length 1, or the shape is scaled as well.
      v.push_back({c.x + u * dir.x - w * dir.y, c.y + u * dir.y + w * dir.x});
    }
    p.Poly(v, colour, false);
  }
  // Angles are in radians. Each piece ends where the next begins, so the curve has no gaps.
  void arc(Vec2 c, float r, float from, float to, int segments, float w) {
    for (int k = 0; k < segments; ++k) {
      float a0 = from + (to - from) * k / segments, a1 = from + (to - from) * (k + 1) / segments;
      line(c.x + r * std::cos(a0), c.y + r * std::sin(a0), c.x + r * std::cos(a1), c.y + r * std::sin(a1), w);
    }
  }
};

// Compares the key with each name in turn, case included, and paints the first match. False means
// that nothing was painted, so the caller still has a blank canvas for its fallback. A new drawing
// also needs its name in DrawnGlyphKeys, since the two lists are kept by hand.
bool Paint(std::string_view key, Pen& g) {
  if (key == "Warn") {
    g.poly({{7, 9}, {32, 56}, {57, 9}});
    // The smaller triangle turns the solid one into a frame; the bar and dot come after it so that
    // they survive.
    g.clear({{16, 14}, {32, 46}, {48, 14}});
    g.rect(30, 26, 4, 13);
    g.rect(30, 18, 4, 4);
  } else if (key == "Reset") {
    // Stops after 24 of the 32 steps in a turn, at 270 degrees, which leaves the lower right
    // quarter open.
    for (int k = 0; k < 24; ++k) {
      float a0 = k * Pi / 16, a1 = (k + 1) * Pi / 16;
      g.line(32 + 19 * std::cos(a0), 32 + 19 * std::sin(a0), 32 + 19 * std::cos(a1), 32 + 19 * std::sin(a1), 4);
    }
    g.poly({{7, 47}, {24, 49}, {11, 61}});
  } else if (key == "Play") {
    g.poly({{20, 10}, {52, 32}, {20, 54}});
  } else if (key == "Plus") {
    g.rect(28, 13, 8, 38);
    g.rect(13, 28, 38, 8);
  } else if (key == "Minus") {
    g.rect(13, 28, 38, 8);
  } else if (key == "Grid") {
    for (float y : {12.0f, 36.0f}) {
      g.rect(12, y, 17, 17);
      g.rect(36, y, 17, 17);
    }
  } else if (key == "Hand") {
    g.line(27, 28, 27, 52, 8);
    g.line(27, 52, 30, 53, 6);
    g.line(31, 27, 38, 42, 7);
    g.line(38, 27, 44, 36, 7);
    g.poly({{18, 30}, {27, 21}, {46, 29}, {46, 16}, {39, 8}, {26, 8}, {13, 25}});
    g.ring(28, 54, 11, 9);
  } else if (key == "Pause") {
    g.rect(17, 12, 10, 40);
    g.rect(37, 12, 10, 40);
  } else if (key == "Step") {
    g.poly({{16, 14}, {43, 32}, {16, 50}});
    g.rect(46, 14, 5, 36);
  } else if (key == "Save") {
    g.poly({{12, 10}, {52, 10}, {52, 47}, {44, 55}, {12, 55}});
    g.clear({{20, 36}, {40, 36}, {40, 52}, {20, 52}});
    g.clear({{20, 14}, {44, 14}, {44, 29}, {20, 29}});
  } else if (key == "Star") {
    g.poly({{32, 58}, {39, 39}, {59, 39}, {43, 27}, {49, 7}, {32, 19}, {15, 7}, {21, 27}, {5, 39}, {25, 39}});
  } else if (key == "Home") {
    g.poly({{8, 33}, {32, 54}, {56, 33}, {49, 33}, {49, 10}, {36, 10}, {36, 26}, {27, 26}, {27, 10}, {15, 10}, {15, 33}});
  } else if (key == "Music") {
    // A unit vector about 20 degrees above the horizontal, which tilts the note heads.
    const Vec2 dir{0.9393727f, 0.3428978f};
    // The second note is the first moved by 24, 4. Its stem then ends at y 56 and the first at 52,
    // and the slanted beam below covers both ends.
    for (int k = 0; k < 2; ++k) {
      Vec2 o(24.0f * k, 4.0f * k);
      g.disc({18 + o.x, 13 + o.y}, 8.5f, 6, 20, Ink, dir);
      g.line(25.5f + o.x, 15 + o.y, 25.5f + o.x, 52 + o.y, 4.5f);
    }
    g.poly({{23.5f, 46}, {51.5f, 52}, {51.5f, 60}, {23.5f, 54}});
  } else if (key == "Check") {
    g.line(12, 31, 26, 17, 6);
    g.line(26, 17, 53, 49, 6);
  } else if (key == "Car") {
    g.poly({{6, 17}, {8, 36}, {17, 39}, {25, 51}, {40, 51}, {48, 39}, {56, 36}, {58, 17}});
    g.ring(18, 17, 7, 7);
    g.ring(47, 17, 7, 7);
  } else if (key == "Load") {
    g.line(9, 13, 54, 13, 4);
    g.line(9, 13, 9, 45, 4);
    g.line(9, 45, 26, 45, 4);
    g.line(26, 45, 31, 39, 4);
    g.line(31, 39, 55, 39, 4);
    g.line(55, 39, 54, 13, 4);
    g.line(32, 53, 32, 24, 4);
    g.line(23, 32, 32, 23, 4);
    g.line(41, 32, 32, 23, 4);
  } else if (key == "Lock") {
    g.rect(14, 10, 36, 29);
    g.clear({{20, 17}, {44, 17}, {44, 34}, {20, 34}});
    g.ring(32, 37, 13, 14);
    g.rect(28, 10, 8, 13);
  } else if (key == "Undo") {
    g.line(12, 34, 32, 52, 5);
    g.line(12, 34, 34, 34, 5);
    g.line(32, 52, 48, 44, 5);
    g.line(48, 44, 49, 15, 5);
  } else if (key == "Full") {
    for (float x : {12.0f, 52.0f})
      for (float y : {12.0f, 52.0f}) {
        float sx = x < 32 ? 13.0f : -13.0f, sy = y < 32 ? 13.0f : -13.0f;
        g.line(x, y, x + sx, y, 4);
        g.line(x, y, x, y + sy, 4);
      }
  } else if (key == "Atom") {
    g.ring(32, 32, 24, 9);
    g.ring(32, 32, 9, 24);
    g.ring(32, 32, 18, 18);
    g.rect(28, 28, 8, 8);
  } else if (key == "Tools") {
    g.ring(43, 44, 12, 12);
    // Opens the ring into a jaw before the handle is drawn, so the cut can't touch the handle.
    g.clear({{44, 44}, {63, 63}, {63, 40}});
    g.line(37, 36, 14, 13, 8);
  } else if (key == "Heat") {
    g.ring(28, 20, 10, 10);
    g.line(24, 29, 24, 52, 4);
    g.line(32, 29, 32, 52, 4);
    g.line(24, 52, 32, 52, 4);
    g.line(28, 20, 28, 45, 4);
    g.line(40, 43, 49, 43, 3);
    g.line(40, 34, 46, 34, 3);
  } else if (key == "Leaf") {
    g.poly({{11, 11}, {14, 43}, {32, 53}, {53, 55}, {51, 32}, {38, 14}});
    g.line(11, 11, 45, 45, 3);
  } else if (key == "Roar") {
    g.ring(21, 31, 8, 9);
    for (float y : {20.0f, 32.0f, 44.0f}) g.line(38, 32, 53, y, 4);
  } else if (key == "Sound") {
    g.poly({{9, 23}, {21, 23}, {35, 11}, {35, 53}, {21, 41}, {9, 41}});
    // Six steps from -0.69 to 0.69 radians, about 40 degrees either side of the horizontal,
    // bulging to the right.
    for (float r : {12.0f, 21.0f}) g.arc({36, 32}, r, 0.23f * -3, 0.23f * 3, 6, 3);
  } else if (key == "Help") {
    g.ring(32, 32, 24, 24);
    g.line(24, 42, 27, 47, 4);
    g.line(27, 47, 39, 47, 4);
    g.line(39, 47, 42, 39, 4);
    g.line(42, 39, 32, 31, 4);
    g.line(32, 31, 32, 27, 4);
    g.rect(30, 16, 5, 5);
  } else if (key == "Clock") {
    g.ring(32, 32, 24, 24);
    g.line(32, 32, 32, 48, 5);
    g.line(32, 32, 44, 26, 5);
  } else if (key == "Back") {
    g.line(14, 32, 53, 32, 6);
    g.line(14, 32, 31, 49, 6);
    g.line(14, 32, 31, 15, 6);
  } else if (key == "Forward") {
    g.line(51, 32, 11, 32, 6);
    g.line(51, 32, 34, 49, 6);
    g.line(51, 32, 34, 15, 6);
  } else if (key == "Power" || key == "Spark") {
    g.poly({{35, 59}, {13, 28}, {29, 28}, {23, 5}, {52, 39}, {35, 39}});
  } else if (key == "Fight") {
    g.line(14, 13, 51, 51, 6);
    g.line(14, 51, 51, 13, 6);
  } else if (key == "Paw") {
    g.ring(32, 24, 13, 10);
    for (Vec2 c : {Vec2(15, 37), Vec2(26, 47), Vec2(39, 47), Vec2(50, 37)}) g.ring(c.x, c.y, 5, 6);
  } else if (key == "Water") {
    g.poly({{32, 58}, {14, 30}, {13, 20}, {20, 11}, {32, 8}, {44, 11}, {51, 20}, {50, 30}});
  } else if (key == "Camera") {
    g.poly({{8, 12}, {56, 12}, {56, 44}, {42, 44}, {38, 50}, {26, 50}, {22, 44}, {8, 44}});
    // Clearing to radius 11 and inking to 6.5 leaves a transparent band 4.5 wide round the lens.
    g.disc({32, 28}, 11, 11, 24, Clear);
    g.disc({32, 28}, 6.5f, 6.5f, 24, Ink);
    g.rect(45, 35, 6, 4);
  } else if (key == "Eye") {
    g.ring(32, 32, 24, 14);
    g.ring(32, 32, 9, 9);
  } else if (key == "Close") {
    // A bold cross, shorter than "Fight" so it reads as a button.
    g.line(18, 18, 46, 46, 8);
    g.line(18, 46, 46, 18, 8);
  } else if (key == "Settings") {
    // A gear: eight teeth round a wheel with a hole.
    for (int k = 0; k < 8; ++k) {
      float a = k * Pi / 4, c = std::cos(a), s = std::sin(a);
      // Maps a point in the tooth's own frame, outwards and sideways, to the canvas, so the same
      // four corners serve all eight teeth.
      auto at = [&](float along, float across) { return Vec2(32 + along * c - across * s, 32 + along * s + across * c); };
      g.poly({at(14, -5.5f), at(26, -4.5f), at(26, 4.5f), at(14, 5.5f)});
    }
    // The teeth start at radius 14, inside this wheel of 19, so they join it without a gap. The
    // hole of radius 8 comes last because the wheel would fill it.
    g.disc({32, 32}, 19, 19, 32, Ink);
    g.disc({32, 32}, 8, 8, 24, Clear);
  } else if (key == "Matter") {
    // A lab flask with liquid in it.
    g.line(22, 54, 42, 54, 4);
    g.line(27, 54, 27, 37, 4);
    g.line(37, 54, 37, 37, 4);
    g.line(27, 37, 11, 11, 4);
    g.line(37, 37, 53, 11, 4);
    g.line(11, 11, 53, 11, 4);
    g.poly({{16, 13}, {48, 13}, {40, 27}, {24, 27}});
    g.rect(29, 32, 4, 4);
  } else if (key == "Fire") {
    // A flame with a hollow heart.
    g.poly({{32, 59}, {41, 46}, {49, 33}, {50, 21}, {45, 11}, {36, 6}, {28, 6}, {19, 11}, {14, 21}, {16, 33}, {22, 41},
            {26, 36}, {28, 47}});
    g.clear({{33, 34}, {38, 24}, {37, 15}, {32, 12}, {27, 15}, {26, 24}});
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Built once on first use and shared by later calls. MakeGlyph doesn't consult it: a key Paint
// knows but this list lacks would still be drawn.
const std::vector<std::string_view>& UiKit::DrawnGlyphKeys() {
  static const std::vector<std::string_view> keys = {
      "Warn",  "Reset", "Play",  "Plus",  "Minus", "Grid",    "Hand",  "Pause", "Step",     "Save",
      "Star",  "Home",  "Music", "Check", "Car",   "Load",    "Lock",  "Undo",  "Full",     "Atom",
      "Tools", "Heat",  "Leaf",  "Roar",  "Sound", "Help",    "Clock", "Back",  "Forward",  "Power",
      "Spark", "Fight", "Paw",   "Water", "Camera", "Eye",    "Close", "Settings", "Matter", "Fire"};
  return keys;
}

// Paints and allocates a new texture on each call, with no cache here, and returns one for an
// unknown key too.
std::shared_ptr<Engine::Texture2D> UiKit::MakeGlyph(std::string_view key) {
  PixelPainter painter(64, 64, 1);
  painter.ShadeStrength = 0;  // flat white ink, tinted when drawn
  Pen pen{painter};
  if (!Paint(key, pen)) {
    // The remainders scatter seven squares without randomness: k = 3 lands at 13 + 21 = 34 across
    // and 13 + 4 = 17 up. The largest offsets, 35 and 30, end at 55 and 50, inside the canvas.
    for (int k = 0; k < 7; ++k) pen.rect(13.0f + (7 * k % 36), 13.0f + (13 * k % 35), 7, 7);
  }
  auto texture = std::make_shared<Engine::Texture2D>(64, 64);
  texture->SetPixels(painter.Pixels);
  texture->SetFilter(Engine::FilterMode::Bilinear);
  texture->Apply();
  return texture;
}

}  // namespace Kestrum2D
