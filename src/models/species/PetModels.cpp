// The cat and the dog: planted paws driven by the distance walked, a torso that bends with the
// gait, fur fringes and a swaying tail.
#include <algorithm>
#include <cmath>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
constexpr float Pi = 3.1415927f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Eases from 0 to 1 with no slope at either end. It expects w within 0 to 1, so callers clamp
// first; 0.25 gives about 0.156.
float Smooth(float w) { return w * w * (3 - 2 * w); }
// Turns a bone's direction into the angle Joint needs for a shape that hangs along negative y:
// straight down gives 0, and straight towards positive x gives Pi / 2.
float Up(Engine::Vec2 d) { return std::atan2(d.y, d.x) + Pi / 2; }

struct GaitRates {
  // The first three turn phase, age and distance walked into radians of the leg cycle. The last is
  // the fraction of a full step taken while struggling.
  float preview, struggle, perDistance, struggleStride;
};

// Reduces a creature's state to three numbers: `travel` is the leg cycle in radians, `stride`
// scales the movement from 0 to 1, and `breath` is the clock for breathing and the tail. With no
// creature, phase alone drives a full walk.
BodyModels::PetGait Gait(const CreatureState* b, float phase, const GaitRates& r) {
  BodyModels::PetGait g;
  if (!b) {
    g.travel = phase * r.preview;
    g.stride = 1;
    g.breath = phase / 6;
    return g;
  }
  bool struggling = b->struggle > 0.1f;
  // Struggling legs run on age because the creature may not be covering any ground. A reaction
  // takes precedence and goes back to distance.
  g.travel = b->reaction == 0 && struggling ? b->age * r.struggle : b->gaitDistance * r.perDistance;
  // These states win over struggling. A stride of 0 cancels every gait term in the paws and torso,
  // so the value of `travel` no longer shows.
  if (b->reaction != 0 || b->mealId != 0 || b->strikeTime > 0 || b->trapped)
    g.stride = 0;
  else if (struggling)
    g.stride = r.struggleStride;
  else
    g.stride = std::fabs(b->vy) <= 0.1f && b->gaitDistance != 0 ? 1.0f : 0.0f;
  // A fixed clock stops both the breathing and the tail of a dying creature.
  g.breath = b->reaction == static_cast<int>(BodyReaction::Dying) ? 0.0f : b->age;
  return g;
}
}  // namespace

BodyModels::PetGait BodyModels::CatGait(const CreatureState* b, float phase) {
  // The third rate ties the legs to the ground: one full cycle takes about 0.47 units of distance.
  // It has to agree with CatStance and CatStride, because a paw stays put only if it slides back
  // under the body as fast as the body moves on.
  return Gait(b, phase, {1.25f, 10, 1.36f * Pi / 0.32f, 0.55f});
}

BodyModels::PetGait BodyModels::DogGait(const CreatureState* b, float phase) {
  // The same tie as for the cat, with DogStance and DogStride; one cycle takes about 0.58 units of
  // distance.
  return Gait(b, phase, {1.05f, 9, 1.3f * Pi / 0.38f, 0.58f});
}

// Places one paw for a point in its cycle. During stance it moves back at a steady rate from half
// a step ahead to half a step behind, then it swings forward in an arc. Halfway through the swing
// at full stride the offset is 0, and the height is 14 for the dog and 12 for the cat. The stance
// fraction must lie strictly between 0 and 1, as both it and its remainder are divisors.
Engine::Vec2 BodyModels::PlantedPaw(bool dog, float baseX, float cycle, bool hind, float stride, float* liftOut) {
  float stance = dog ? DogStance : CatStance;
  float step = dog ? DogStride : CatStride;
  // Subtracting the floor also wraps negative cycles into 0 to 1.
  float c = Clamp01(cycle / (2 * Pi) - std::floor(cycle / (2 * Pi)));
  float w = Clamp01((c - stance) / (1 - stance));
  float lift = c < stance ? 0.0f : std::sin(w * Pi);
  // The two branches meet at half a step behind when stance ends and at half a step ahead when the
  // cycle wraps, so the paw never jumps.
  float offset = c < stance ? step / 2 - step * std::min(c / stance, 1.0f) : step * Smooth(w) - step / 2;
  // The lift handed back is not yet scaled by `stride`; Bones applies that itself when it tips the
  // paw.
  if (liftOut) *liftOut = lift;
  if (dog) return {baseX + offset * stride, lift * 12 * stride + 2};
  return {baseX + (hind ? -1.0f : 3.0f) + offset * stride, lift * 10 * stride + 2};
}

// Blends the haunch and shoulder offsets along the body: x of -28 takes the haunch's, 0 takes half
// of each. From 25 to 40 the offset fades out, so at 32.5 half the shoulder's remains and from 40
// on the point does not move. That is why the eyes and whiskers can be drawn with plain Oval and L
// and still sit on the bent head.
Engine::Vec2 BodyModels::CatTorsoPoint(float x, float y, Vec2 haunch, Vec2 shoulder) {
  float f = Clamp01((x + 28) / 56);
  Vec2 o = haunch + (shoulder - haunch) * f;
  if (x > 25) o = o * (1 - Smooth(Clamp01((x - 25) / 15)));
  return {x + o.x, y + o.y};
}

// The dog's version blends from -32 to 30 and fades from 22 to 46. At 34 half the shoulder offset
// is left, and the eye and jaw lie beyond the fade.
Engine::Vec2 BodyModels::DogTorsoPoint(float x, float y, Vec2 haunch, Vec2 shoulder) {
  float f = Clamp01((x + 32) / 62);
  Vec2 o = haunch + (shoulder - haunch) * f;
  if (x > 22) o = o * (1 - Smooth(Clamp01((x - 22) / 24)));
  return {x + o.x, y + o.y};
}

// Works in place on the first n points of xyScratch, where n counts points, not floats. Both new
// coordinates are computed before either is written back.
void BodyModels::PetBend(bool dog, int n, Vec2 haunch, Vec2 shoulder) {
  for (int i = 0; i < n; ++i) {
    float& x = xyScratch[static_cast<size_t>(2 * i)];
    float& y = xyScratch[static_cast<size_t>(2 * i + 1)];
    Vec2 q = dog ? DogTorsoPoint(x, y, haunch, shoulder) : CatTorsoPoint(x, y, haunch, shoulder);
    x = q.x;
    y = q.y;
  }
}

// Bends a copy, so constant outlines can be passed in and reused every frame. An outline longer
// than xyScratch is cut to fit, and each call overwrites what the last one left there.
void BodyModels::PetP(bool dog, RgbaF c, Vec2 haunch, Vec2 shoulder, std::span<const float> xy) {
  size_t n = std::min(xy.size(), xyScratch.size());
  std::copy_n(xy.begin(), n, xyScratch.begin());
  PetBend(dog, static_cast<int>(n / 2), haunch, shoulder);
  PCore(c, xyScratch.data(), static_cast<int>(n));
}

// A tuft is 2.6 units wide at its base, so this count sets them roughly edge to edge. A length of
// 10 gives 4, and even the shortest edge gets one.
int BodyModels::FurTufts(float length) { return std::max(1, static_cast<int>(std::lrint(length / 2.6f))); }

// Lines an open chain of points with small triangles. `side` picks where they point: 1 is to the
// left of the direction of travel and -1 to the right, so the belly, listed from tail to head,
// uses -1 to hang its fur downwards. Reversing a list of points flips its fur.
void BodyModels::FurFringe(RgbaF coat, float length, float side, const FurMap& map, std::span<const float> pts) {
  if (pts.size() < 3) return;
  float tuft[6];
  for (size_t i = 2; i + 1 < pts.size(); i += 2) {
    Vec2 a{pts[i - 2], pts[i - 1]}, d = Vec2{pts[i], pts[i + 1]} - a;
    float len = d.Length();
    // Repeated or nearly equal points are skipped, as the direction below divides by this length.
    if (len < 0.01f) continue;
    Vec2 t = d / len, n = Vec2{-t.y, t.x} * side;
    int m = FurTufts(len);
    for (int j = 0; j < m; ++j) {
      Vec2 b = a + d * Clamp01((j + 0.5f) / m);
      // Derives an uneven length from the tuft's position instead of a random number, so a still
      // edge looks the same each frame. It uses the place before `map`, so bending does not alter
      // it. Lengths run from 0.75 to 1.1 times the one asked for.
      float e = std::sin(1.7f * b.x + 2.3f * b.y);
      float tl = (0.35f * e * e + 0.75f) * length;
      // The two base corners sit 0.6 behind the edge to leave no gap, and the tip is pulled
      // towards negative x so the fur lies back. Mapping each corner makes the tuft follow the
      // bend.
      Vec2 c0 = map((b - t * 1.3f - n * 0.6f).x, (b - t * 1.3f - n * 0.6f).y);
      Vec2 c1 = map((b + n * tl).x - 0.55f * tl, (b + n * tl).y);
      Vec2 c2 = map((b + t * 1.3f - n * 0.6f).x, (b + t * 1.3f - n * 0.6f).y);
      tuft[0] = c0.x, tuft[1] = c0.y, tuft[2] = c1.x, tuft[3] = c1.y, tuft[4] = c2.x, tuft[5] = c2.y;
      PCore(coat, tuft, 6);
    }
  }
}

namespace {
// Joints of one pet leg: paw, ankle, knee and the hanging angles of thigh, shin, metatarsus and paw.
struct LegBones {
  // Both leg methods unpack this struct by position, so the order of the fields matters. Swapping
  // two floats would still compile and would pose the leg wrongly.
  Engine::Vec2 paw, ankle, knee;
  float upper, lower, t1, t2, t3, t4;
};

// Solves the leg from the ground up: the paw comes from the gait, the ankle sits at a set offset
// from it, and the knee is then fitted between hip and ankle. This keeps the paw where the gait
// puts it while the body moves above.
LegBones Bones(bool dog, Engine::Vec2 hip, float baseX, float cycle, bool hind, float stride) {
  LegBones b{};
  float lift = 0;
  b.paw = BodyModels::PlantedPaw(dog, baseX, cycle, hind, stride, &lift);
  // As the offset never varies, the bone from ankle to paw keeps its length and angle through the
  // whole step.
  Engine::Vec2 toAnkle = dog ? (hind ? Engine::Vec2{-8, 17} : Engine::Vec2{-1, 8})
                             : (hind ? Engine::Vec2{-6, 14} : Engine::Vec2{-1, 7});
  b.ankle = b.paw + toAnkle;
  b.upper = dog ? (hind ? 29.0f : 25.0f) : (hind ? 26.0f : 27.0f);
  b.lower = dog ? (hind ? 27.0f : 32.0f) : (hind ? 25.0f : 29.0f);
  // The last argument selects which way the knee bends, opposite for hind and front legs.
  b.knee = BodyModels::AnatomicalKnee(hip, b.ankle, b.upper, b.lower, hind ? 1.0f : -1.0f);
  b.t1 = Up(b.knee - hip);
  b.t2 = Up(b.ankle - b.knee);
  b.t3 = Up(b.paw - b.ankle);
  // Zero while the paw bears weight; at the top of a full step the toes tip up by 0.24 radians for
  // the dog and 0.27 for the cat.
  b.t4 = lift * (dog ? 0.24f : 0.27f) * stride;
  return b;
}
}  // namespace

// ---- cat ----

void BodyModels::DetailedCatLeg(RgbaF coat, Vec2 hip, float baseX, float cycle, bool hind, float stride) {
  // The outlines below are written in terms of `upper`, `lower` and the ankle's height, so one set
  // of shapes fits both hind and front legs and follows a change of length in Bones.
  auto [paw, ankle, knee, upper, lower, t1, t2, t3, t4] = Bones(false, hip, baseX, cycle, hind, stride);
  float h = hind ? 10.0f : 6.5f;
  Joint(coat, hip, t1, -h, 6, 0.7f * h, 7, h + 2, -2, h, -0.43f * upper, 4.5f, 3 - upper, 3.5f, -3 - upper, -3.5f,
        -3 - upper, -5, -0.75f * upper, -h, -0.3f * upper);
  Joint(coat, knee, t2, -3.5f, 4, 4, 4, 5, -5, 3.5f, -0.55f * lower, 2.7f, -2 - lower, -2.6f, -2 - lower, -3.5f,
        -0.6f * lower, -4, -6);
  float e = (paw - ankle).Length();
  Joint(coat, ankle, t3, -2.7f, 3, 3, 3, 3.2f, -0.55f * e, 4, -1 - e, -3, -2 - e, -3.5f, -0.55f * e);
  Joint(coat, paw, t4, -3, 5, 1, 6, 6, 4, 9, 1, 9, -1, 4, -2, -3, -2, -4, 0);

  RgbaF crease = Scaled(coat, 0.62f);
  Vec2 k0 = knee + Turn(t2, 0, -2);
  L(crease, 0.55f, k0.x - 2, k0.y, k0.x + 2, k0.y - 1);
  Vec2 hi = knee + Turn(t2, 1, -0.45f * lower);
  L(Mix(coat, {1, 1, 1, 1}, 0.13f), 0.55f, hi.x, hi.y, ankle.x + 1, ankle.y + 2);
  for (float k : {4.0f, 6.0f}) {
    Vec2 a = paw + Turn(t4, k, 1), b = paw + Turn(t4, k + 1, -1.5f);
    L(crease, 0.5f, a.x, a.y, b.x, b.y);
  }
  RgbaF stripe = Mix(coat, C(0.30f, 0.17f, 0.10f), 0.55f);
  for (float f : {0.28f, 0.54f}) {
    // Finds a point down the middle of the shin and draws the same distance to either side, so the
    // stripe turns with the bone.
    Vec2 m = knee + Turn(t2, 0, -f * lower), r = Turn(t2, 3.6f, 0.8f);
    L(stripe, 1.1f, m.x - r.x, m.y - r.y, m.x + r.x, m.y + r.y);
  }
  if (hind) {
    // Both ends come from the posed joints and already carry the body's movement, so the fringe
    // gets a default FurMap rather than the torso's bend.
    Vec2 a = hip + Turn(t1, -10, -0.35f * upper), b = knee + Turn(t2, -4, 0);
    const float fringe[4] = {a.x, a.y, b.x, b.y};
    FurFringe(coat, 2.6f, -1, FurMap{}, fringe);
  }
}

// Turns the gait into two offsets, one for the haunches and one for the shoulders, and passes them
// to everything attached to the body. Drawing goes from far to near: far legs, tail, torso, near
// legs, head.
void BodyModels::DetailedCat() {
  PetGait gait = CatGait(activeCreature, phase);
  float a = gait.travel, s = gait.stride, t = gait.breath;
  // Breathing lifts haunches and shoulders alike and does not depend on the stride, so a standing
  // cat still moves.
  float b = 0.45f * std::sin(2 * t);
  Vec2 hn{1.5f * s * std::sin(a), b + 1.1f * s * std::sin(a) + 0.8f * s * std::cos(2 * a)};
  // The shoulders sway about a fifth of a cycle behind the haunches, and their rise has the
  // opposite sign, so the back tilts as the cat walks.
  Vec2 sh{2.6f * s * std::sin(a - 0.4f * Pi), b + 0.8f * s * std::cos(2 * a) - 1.3f * s * std::sin(a)};
  float g = 4 * std::sin(2.7f * t);

  RgbaF coat = C(0.79f, 0.44f, 0.21f), dark = C(0.49f, 0.26f, 0.13f), light = C(0.94f, 0.65f, 0.34f);
  RgbaF pale = C(0.92f, 0.82f, 0.64f), tabby = C(0.35f, 0.20f, 0.12f);
  RgbaF stripe = Mix(coat, tabby, 0.65f);
  FurMap bend{true, hn, sh};

  // The four legs are a quarter cycle apart: near hind at 0, far front at Pi / 2, far hind at Pi
  // and near front at 3 * Pi / 2. The hind hip takes the whole haunch offset, just as
  // CatTorsoPoint does at x of -28, so it stays fixed to the body.
  DetailedCatLeg(dark, {hn.x - 28, hn.y + 57}, -28, a + Pi, true, s);
  DetailedCatLeg(dark, {sh.x + 26, sh.y + 62}, 26, a + Pi / 2, false, s);

  // Only the points towards the tip take the sway g; the root has none and stays joined to the
  // torso.
  CatP(coat, hn, sh, -38, 66, -48, 71, -60, 83, -64, 94 + g, -68, 99 + g, -73, 99 + g, -76, 94 + g, -72, 89 + g, -70,
       81, -65, 74, -53, 64, -42, 59);
  CatL(light, 1.6f, hn, sh, -45, 69, -58, 81, -63, 92 + g, -68, 96 + g);
  const float bands[5][2] = {{-52, 70}, {-56, 74}, {-60, 78}, {-64, 82}, {-68, 86}};
  for (const auto& q : bands) {
    // Only the last band, at height 86, lies on the swaying part of the tail and moves with it.
    float gy = q[1] > 85 ? g : 0.0f;
    CatL(tabby, 1.7f, hn, sh, q[0] + 3, q[1] + 3 + gy, q[0], q[1] + gy);
  }

  static constexpr float Torso[] = {-43, 56, -43, 68, -36, 77, -25, 81, -9, 79, 9,   77, 23,  79, 35, 76,
                                    39,  68, 37,  58, 29,  49, 15,  45, -3, 46, -20, 42, -34, 44, -41, 50};
  PetP(false, coat, hn, sh, Torso);

  static constexpr float Back[] = {37, 74, 25, 79, 10, 77, -5, 79, -20, 81, -33, 77, -42, 69};
  static constexpr float Belly[] = {-36, 47, -20, 43, -3, 47, 14, 46, 28, 49};
  static constexpr float Chest[] = {30, 50, 36, 57, 39, 66};
  FurFringe(coat, 3.2f, 1, bend, Back);
  FurFringe(pale, 2.6f, -1, bend, Belly);
  FurFringe(pale, 3, -1, bend, Chest);
  const float tailTop[] = {-45, 69, -56, 79, -62, 89 + g, -66, 96 + g};
  const float tailUnder[] = {-43, 60, -60, 72, -69, 82, -73, 92 + g};
  FurFringe(coat, 2.4f, 1, bend, tailTop);
  FurFringe(coat, 2.4f, -1, bend, tailUnder);

  CatP(light, hn, sh, -38, 71, -30, 78, -15, 79, 0, 77, 15, 76, 30, 77, 33, 72, 18, 73, 0, 73, -22, 74);
  CatP(pale, hn, sh, -30, 47, -18, 44, -3, 48, 14, 47, 26, 50, 18, 54, 0, 53, -20, 51);
  CatP(dark, hn, sh, -40, 55, -30, 50, -18, 52, -22, 60, -36, 62);

  DetailedCatLeg(coat, {hn.x - 28, hn.y + 57}, -28, a, true, s);
  DetailedCatLeg(light, {sh.x + 28, sh.y + 62}, 28, a + 3 * Pi / 2, false, s);

  // This patch and the next go over the tops of the near legs and hide where they meet the torso.
  CatP(coat, hn, sh, -43, 60, -38, 72, -24, 74, -14, 66, -14, 54, -24, 48, -38, 50);
  CatP(light, hn, sh, 18, 66, 27, 74, 36, 70, 37, 58, 30, 50, 22, 52, 17, 58);
  for (float x0 : {-33.0f, -20.0f, -7.0f, 7.0f, 20.0f}) {
    // The exact comparison is sound because x0 comes from the same literal in the list. This
    // stripe starts one unit lower and has seven points instead of nine.
    if (x0 == -7.0f)
      CatP(stripe, hn, sh, x0 - 2, 79, x0 + 2, 79.5f, x0 + 3, 75, x0 + 2, 70, x0, 67, x0 - 1, 71, x0 - 2, 75);
    else
      CatP(stripe, hn, sh, x0 - 2, 80, x0 + 2, 80.5f, x0 + 3, 76, x0 + 2, 72, x0 + 3, 68, x0 + 1, 65, x0 - 1, 67, x0,
           71, x0 - 2, 75);
  }
  CatL(Mix(coat, dark, 0.65f), 0.65f, hn, sh, 24, 69, 22, 63, 22, 58);

  // From here until `headAngle` returns to 0 the drawing turns about this pivot. Head parts still
  // use the bend, so the neck follows the shoulders while the face beyond x of 40 does not.
  headPivot = {30, 71};
  headAngle = HeadPose();
  CatP(coat, hn, sh, 29, 64, 30, 74, 37, 80, 45, 83, 53, 82, 58, 78, 60, 73, 63, 71, 65, 68, 62, 65, 55, 64, 48, 62, 39,
       62, 33, 64);
  CatP(dark, hn, sh, 33, 78, 34, 86, 37, 94, 41, 89, 44, 84, 46, 81, 40, 79, 36, 78);
  CatP(coat, hn, sh, 44, 81, 47, 88, 51, 94, 54, 88, 56, 83, 57, 79, 52, 79, 47, 80);
  CatP(C(0.65f, 0.38f, 0.34f), hn, sh, 37, 82, 37.5f, 90, 41, 85, 40.5f, 81);
  CatP(C(0.73f, 0.48f, 0.43f), hn, sh, 49, 83, 51, 90, 54, 84, 53, 81);
  CatP(Mix(coat, light, 0.45f), hn, sh, 46, 80, 50, 82, 54, 80, 58, 76, 60, 72, 56, 70, 52, 72, 48, 75, 45, 78);
  CatP(pale, hn, sh, 57, 70, 60, 72, 64, 71, 65, 68, 62, 65, 57, 64, 54, 66);
  Oval(C(0.48f, 0.56f, 0.27f), 55, 75.5f, 2.8f, 1.8f);
  Oval(C(0.05f, 0.065f, 0.035f), 55.8f, 75.5f, 0.65f, 1.7f);
  Oval(C(0.96f, 0.95f, 0.76f), 56.1f, 76.4f, 0.5f, 0.5f);
  CatP(C(0.42f, 0.24f, 0.24f), hn, sh, 62.5f, 70, 65.5f, 70.5f, 65.5f, 68.5f, 63.5f, 68);
  CatL(dark, 0.7f, hn, sh, 63, 66, 60, 64, 57, 65);
  CatL(stripe, 0.85f, hn, sh, 44, 80, 48, 78);
  CatL(stripe, 0.7f, hn, sh, 46, 82, 50, 79.5f);
  CatL(stripe, 0.55f, hn, sh, 48, 68, 53, 69);
  CatL(stripe, 0.55f, hn, sh, 47, 66, 52, 66.5f);
  CatL(stripe, 0.5f, hn, sh, 40, 72, 45, 71);
  CatL(C(0.16f, 0.10f, 0.07f), 0.55f, hn, sh, 52.3f, 76.6f, 55, 77.6f, 57.8f, 76.6f);
  CatL(Mix(pale, coat, 0.3f), 0.45f, hn, sh, 52.5f, 74.3f, 55, 73.6f, 57.5f, 74.3f);
  Oval(C(0.62f, 0.70f, 0.34f), 55.3f, 75.5f, 1.6f, 1.1f);
  Oval(C(0.05f, 0.065f, 0.035f), 55.8f, 75.5f, 0.55f, 1.6f);
  Oval(C(1.0f, 0.99f, 0.90f), 56.3f, 76.5f, 0.45f, 0.45f);
  Oval(C(0.18f, 0.10f, 0.10f), 64.2f, 68.6f, 0.5f, 0.4f);
  CatL(pale, 0.35f, hn, sh, 49, 84, 50.5f, 89);
  CatL(pale, 0.35f, hn, sh, 51, 84, 52.5f, 88);
  CatL(pale, 0.35f, hn, sh, 38, 83, 38.5f, 88);
  static constexpr float Cheek[] = {33, 65, 38, 62, 46, 61.5f};
  FurFringe(Mix(coat, pale, 0.35f), 2.2f, -1, FurMap{}, Cheek);
  RgbaF whisker = C(0.95f, 0.87f, 0.72f);
  L(whisker, 0.35f, 60, 68, 74, 73);
  L(whisker, 0.35f, 60, 67, 74, 69);
  L(whisker, 0.35f, 60, 66, 74, 65);

  float jaw = JawPose();
  // An almost closed mouth is not drawn. A jaw value of 0.4 turns the piece 0.2 radians downwards,
  // and it has to come before the head's angle is cleared to turn with the head.
  if (jaw > 0.05f) Joint(pale, {55, 66}, -0.5f * jaw, 0, 0, 8, 0, 7, -4, 3, -5, -3, -2);
  headAngle = 0;
}

// ---- dog ----

void BodyModels::DetailedDogLeg(RgbaF coat, Vec2 root, float baseX, float cycle, bool hind, float stride) {
  // Unlike the cat's, the hind and front outlines here are plain numbers made for the lengths in
  // Bones, such as -32 for a hind thigh of 29. Changing a length there means redrawing the shapes
  // here.
  auto [paw, ankle, knee, upper, lower, t1, t2, t3, t4] = Bones(true, root, baseX, cycle, hind, stride);
  RgbaF feather = Mix(coat, C(0.96f, 0.88f, 0.69f), 0.25f);
  if (hind) {
    Joint(coat, root, t1, -12, 7, -3, 12, 8, 9, 13, 1, 12, -11, 8, -22, 4, -32, -4, -32, -8, -23, -12, -13, -14, -3);
    Joint(feather, root, t1, -8, 4, -1, 8, 6, 5, 8, -3, 6, -11, 1, -18, -4, -15, -7, -7);
    Joint(coat, knee, t2, -4, 5, 5, 5, 6, -4, 4, -15, 3, -29, -3, -30, -5, -23, -6, -15, -8, -7);
    Joint(feather, knee, t2, -4, 2, -3, -6, -5, -15, -7, -18, -5, -10, -8, -13, -7, -5, -9, -7);
  } else {
    Joint(coat, root, t1, -7, 8, 2, 10, 7, 6, 8, -3, 6, -15, 4, -28, -4, -29, -6, -13.75f, -8, -4);
    Joint(coat, knee, t2, -4, 5, 4, 5, 4.8f, -5, 3.7f, -20.8f, 3, -34, -3, -35, -5, -16, -7, -8);
    Joint(feather, knee, t2, -3, 1, -2, -10, -3, -23, -5, -26, -5, -17, -7, -20, -6, -10, -8, -13, -7, -2);
  }
  // The lower foot is shared by hind and front legs, so its outline stretches by the measured
  // distance from ankle to paw.
  float e = (paw - ankle).Length();
  Joint(coat, ankle, t3, -3.1f, 4, 3.5f, 3, 4, -0.6f * e, 5, -1 - e, -4, -2 - e, -4.5f, -0.5f * e);
  Joint(coat, paw, t4, -4, 5, 1, 7, 7, 5, 11, 2, 11, 0, 8, -2, -3, -2, -5, 0);
  Joint(feather, paw, t4, -1, 4, 3, 5, 8, 3, 8, 2, 0, 2);
  RgbaF toe = Mix(coat, C(0.35f, 0.27f, 0.19f), 0.34f);
  for (float k : {5.0f, 7.0f}) {
    Vec2 a = paw + Turn(t4, k, 1.7f), b = paw + Turn(t4, k + 1, -1);
    L(toe, 0.5f, a.x, a.y, b.x, b.y);
  }
}

// Follows the same plan as the cat: gait, two body offsets, then parts from far to near, with the
// legs again a quarter cycle apart.
void BodyModels::DetailedDog() {
  PetGait gait = DogGait(activeCreature, phase);
  float d = gait.travel, s = gait.stride, t = gait.breath;
  float b = 0.38f * std::sin(1.8f * t);
  Vec2 hn{1.1f * s * std::sin(d), b + 0.9f * s * std::sin(d) + 0.65f * s * std::cos(2 * d)};
  Vec2 sh{1.9f * s * std::sin(d - 0.4f * Pi), b + 0.65f * s * std::cos(2 * d) - 1.2f * s * std::sin(d)};
  // The tail swings by 3 units, or 6 for action 1. It runs on the breath clock, so it wags while
  // the dog stands.
  float m = std::sin(2.6f * t) * (action == 1 ? 6.0f : 3.0f);

  // `target` keeps this setting after the method ends, so the old value is saved and put back at
  // the end. A return added in between would leave the dog's shading on whatever is drawn next.
  float shade = target->ShadeStrength;
  target->ShadeStrength = 0.42f;
  RgbaF coat = C(0.75f, 0.59f, 0.38f), dark = C(0.49f, 0.38f, 0.26f), light = C(0.85f, 0.70f, 0.48f);
  RgbaF cream = C(0.88f, 0.78f, 0.58f);

  // The hind paws are planted around -42, ten units behind the hip at -32.
  DetailedDogLeg(Mix(coat, dark, 0.65f), {hn.x - 32, hn.y + 62}, -42, d + Pi, true, s);
  DetailedDogLeg(Mix(coat, dark, 0.55f), {sh.x + 30, sh.y + 64}, 32, d + Pi / 2, false, s);

  // As on the cat, the root points leave out the wag and stay fixed to the body.
  const float tail[] = {-42, 72,     -52, 72,     -65, 66 + m, -79, 60 + m, -91, 52 + m, -94, 46 + m,
                        -90, 43 + m, -86, 45 + m, -85, 40 + m, -80, 44 + m, -80, 40 + m, -72, 46 + m,
                        -72, 43 + m, -61, 51 + m, -52, 57,     -44, 60};
  PetP(true, coat, hn, sh, tail);
  DogP(light, hn, sh, -48, 68, -66, 62 + m, -80, 55 + m, -88, 48 + m, -82, 50 + m, -66, 58 + m, -50, 64);
  DogL(cream, 1.1f, hn, sh, -52, 65, -67, 58 + m, -78, 53 + m, -85, 48 + m);

  static constexpr float Torso[] = {-48, 61, -47, 71, -40, 77, -29, 80, -15, 80, 0,   78, 16,  78, 29,
                                    82,  37, 84,  44, 77,  47, 67,  45, 56,  40, 47,  34, 43,  29, 39,
                                    20,  37, 11,  39, 0,   41, -11, 40, -22, 38, -34, 40, -43, 46};
  PetP(true, coat, hn, sh, Torso);
  static constexpr float BackLight[] = {-44, 70, -38, 76, -28, 79, -14, 79, 0,  77, 16, 77, 28,
                                        80,  36, 82,  40, 78,  30, 77,  16, 74, 0,  74, -30, 74};
  PetP(true, light, hn, sh, BackLight);
  DogP(Mix(coat, dark, 0.16f), hn, sh, -42, 50, -33, 43, -22, 41, -11, 43, 0, 44, 11, 42, 20, 40, 30, 42, 24, 48, 0,
       50, -20, 49, -36, 54);
  // The ragged lower edge is part of the outline itself, so this fur needs no FurFringe call and
  // bends with the torso.
  static constexpr float Feathered[] = {-36, 46, -30, 40, -26, 35, -22, 39, -16, 34, -12, 39, -6, 35, 0, 40, 6,
                                        36,  11, 40, 16, 36, 20,  40, 28,  41, 18,  45, 0,   46, -20, 45, -32, 48};
  PetP(true, cream, hn, sh, Feathered);

  DetailedDogLeg(coat, {hn.x - 32, hn.y + 62}, -42, d, true, s);
  DetailedDogLeg(light, {sh.x + 32, sh.y + 64}, 35, d + 3 * Pi / 2, false, s);

  // Covers the top of the near hind leg; it must follow that leg to hide the join.
  DogP(coat, hn, sh, -48, 62, -47, 70, -42, 76, -33, 78, -24, 76, -18, 70, -16, 62, -17, 54, -22, 48, -30, 45, -38, 46,
       -44, 50, -47, 56);
  DogP(Mix(coat, light, 0.42f), hn, sh, -44, 68, -38, 74, -30, 76, -23, 73, -21, 68, -28, 70, -36, 70, -42, 64);
  RgbaF chest = Mix(light, cream, 0.35f);
  DogP(chest, hn, sh, 30, 44, 36, 48, 41, 55, 45, 62, 46, 68, 44, 74, 40, 70, 36, 62, 33, 56, 30, 52, 27, 48, 24, 44,
       22, 40, 27, 40);
  DogP(Mix(coat, light, 0.42f), hn, sh, 20, 70, 26, 77, 33, 79, 38, 74, 38, 64, 34, 56, 28, 54, 22, 57, 19, 62, 19,
       66);
  DogP(Mix(coat, light, 0.28f), hn, sh, 24, 54, 29, 52, 34, 52, 36, 47, 31, 43, 25, 42, 21, 45, 21, 50);
  DogL(Mix(coat, dark, 0.5f), 0.55f, hn, sh, -20, 66, -18, 58, -20, 50);
  DogL(Mix(coat, dark, 0.5f), 0.7f, hn, sh, 21, 70, 19, 62, 21, 56);

  headPivot = {34, 78};
  headAngle = HeadPose();
  static constexpr float Head[] = {27, 70, 29, 81, 35, 88, 40, 97, 48, 104, 57, 108, 67, 107,
                                   74, 104, 77, 99, 78, 96, 89, 96, 95, 94, 96, 90, 92, 87,
                                   83, 85, 75, 82, 66, 77, 61, 70, 52, 65, 41, 64, 33, 66};
  PetP(true, coat, hn, sh, Head);
  DogP(light, hn, sh, 44, 100, 50, 105, 58, 107, 66, 106, 73, 103, 76, 99, 70, 101, 62, 102, 54, 101, 48, 98, 44, 94,
       41, 92, 40, 96);
  static constexpr float Muzzle[] = {76, 97, 82, 96.5f, 89, 96, 94, 94, 95.5f, 90, 92, 87.5f, 86, 86, 80, 85.5f,
                                     75, 84, 70, 82,    68, 85, 69, 89, 71, 92,    73, 95,    75, 96.5f};
  PetP(true, cream, hn, sh, Muzzle);
  DogP(Mix(coat, dark, 0.2f), hn, sh, 44, 98, 50, 99, 53, 96, 54, 90, 53, 84, 50, 78, 46, 74, 42, 74, 40, 79, 40, 88, 41,
       94);
  DogP(Mix(coat, light, 0.2f), hn, sh, 45, 95, 49, 96, 51, 92, 51, 86, 49, 81, 46, 77, 43, 78, 42, 84, 42, 89, 43, 93);
  RgbaF shadow = Mix(coat, dark, 0.6f);
  DogL(shadow, 0.6f, hn, sh, 52, 94, 53, 86, 51, 79);
  DogL(shadow, 0.65f, hn, sh, 44, 97, 42, 90, 43, 82);
  DogL(shadow, 0.7f, hn, sh, 68, 100, 72, 100, 74, 98);
  Oval(C(0.11f, 0.095f, 0.07f), 72.5f, 97.5f, 1.35f, 1.1f);
  Oval(C(0.97f, 0.91f, 0.73f), 72.9f, 98, 0.4f, 0.4f);
  DogP(C(0.14f, 0.12f, 0.095f), hn, sh, 90.5f, 93.5f, 93, 95, 96, 94.5f, 96.5f, 92, 95, 90, 91.5f, 90.5f);
  DogL(C(0.34f, 0.26f, 0.18f), 0.8f, hn, sh, 92, 87, 85, 85, 78, 85, 74, 84);
  DogL(Mix(coat, dark, 0.4f), 0.6f, hn, sh, 66, 102, 70, 103.5f, 74, 102);

  float jaw = JawPose();
  if (jaw > 0.05f || action == 17) {
    // Once the mouth is drawn it opens by at least 0.12, so action 17 shows it even when JawPose
    // gives nothing, and a jaw of 0.06 is widened to 0.12. The second, inner piece turns slightly
    // less than the jaw.
    float pose = std::max(jaw, 0.12f);
    Joint(cream, {73, 85}, -0.48f * pose, -2, 2, 8, 2, 18, 3, 21, 0, 17, -4, 9, -5, 1, -3);
    Joint(C(0.65f, 0.39f, 0.34f), {75, 85}, -0.45f * pose, 7, 0, 14, 0, 14, -3, 10, -4, 8, -2);
  }
  headAngle = 0;
  target->ShadeStrength = shade;
}

}  // namespace Kestrum2D
