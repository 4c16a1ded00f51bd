#pragma once
#include <array>
#include <cmath>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/Vec2.h"
#include "life/CreatureState.h"
#include "render/BodyModelHook.h"
#include "render/NativeBodies.h"
#include "render/PixelPainter.h"
#include "world/RgbaF.h"

namespace Kestrum2D {

// The model library: draws every species and circuit device as flat polygons and strokes in a
// 100-unit model space (x forward, y up, (0, 0) the bottom centre, 100 units the body height).
// One instance per renderer, kept in its modelScratch: it reads the renderer's pose, owns the
// drawing state, the transform cache and the scratch buffers, and allocates nothing once its
// buffers have grown.
class BodyModels : public ModelScratch {
 public:
  using Vec2 = Engine::Vec2;

  static constexpr int BatteryId = 200;
  static constexpr int LampOffId = 201;
  static constexpr int LampOnId = 202;
  static constexpr int SwitchOpenId = 203;
  static constexpr int SwitchClosedId = 204;

  explicit BodyModels(NativeBodies& renderer);

  // The renderer hook: models draw through the renderer's BodyModels (made on first use); ids
  // without a model draw nothing.
  static void DrawHook(NativeBodies& renderer, PixelPainter& painter, const ModelCall& call);
  // Installs DrawHook as the renderer's model library.
  static void Install();
  // The renderer's model library state, made on first use.
  static BodyModels& For(NativeBodies& renderer);
  // The water-drop icon, 72 x 92 pixels, drawn with the renderer's models.
  static std::shared_ptr<Engine::Texture2D> MakeWaterIcon(NativeBodies& renderer);

  // Draws model `id` (species 0..171, devices 200..204) with its bottom centre at `at`
  // (canvas cells), `s` cells per model unit. Other ids draw nothing. burn, growth
  // and wet are accepted for the callers; growth reaches the models through s.
  void Draw(PixelPainter& p, int id, Vec2 at, float s, float facing, float time, float burn, float eating,
            float growth, float wet, float oil);
  // True when `id` has a model routine.
  static bool HasModel(int id);

  // The renderer and its pose, set before Draw and kept until changed; headPivot and headAngle
  // are the model's, and a few models also move bodyShift.
  NativeBodies& renderer;
  int& action;
  const CreatureState*& activeCreature;
  float& bodyAngle;
  Vec2& bodyShift;
  Vec2& headPivot;
  float& headAngle;

  // Drawing state filled by Draw.
  PixelPainter* target = nullptr;
  Vec2 origin{0, 0};
  float size = 1;
  float dir = 1;
  float phase = 0;
  float feed = 0;
  float oilcoat = 0;

  // Shared poses.
  float HeadPose() const;
  float JawPose() const;
  void Leg(float hipX, float hipY, float upper, float lower, float angle, RgbaF color, bool hind);
  // A hind leg swung by `angle` and a fore leg by -`angle`, same lengths and colour.
  void LegPair(float hindX, float hindY, float foreX, float foreY, float upper, float lower, float angle, RgbaF color);
  static Vec2 AnatomicalKnee(Vec2 root, Vec2 distal, float upper, float lower, float bend);
  // Spoked wheel rolled forward by `angle`; on a vehicle body the centre follows the suspension
  // of its end.
  void VehicleWheel(float x, float y, float radius, RgbaF tyre, RgbaF hub, float angle);

  // Pets: gait inputs, torso bend and the planted paw.
  static constexpr float CatStance = 0.68f, DogStance = 0.65f;
  static constexpr float CatStride = 32, DogStride = 38;
  struct PetGait {
    float travel = 0;  // cycle angle
    float stride = 0;  // 0..1
    float breath = 0;  // time
  };
  static PetGait CatGait(const CreatureState* body, float phase);
  static PetGait DogGait(const CreatureState* body, float phase);
  float CatStrideAmount() const { return CatGait(activeCreature, phase).stride; }
  float DogStrideAmount() const { return DogGait(activeCreature, phase).stride; }
  // Paw point (model units) of a leg whose paw rests at baseX; lift 0..1 in swing.
  static Vec2 PlantedPaw(bool dog, float baseX, float cycle, bool hind, float stride, float* lift = nullptr);
  static Vec2 CatTorsoPoint(float x, float y, Vec2 haunch, Vec2 shoulder);
  static Vec2 DogTorsoPoint(float x, float y, Vec2 haunch, Vec2 shoulder);
  // Corner map of FurFringe: none, or the cat's torso bend.
  struct FurMap {
    bool bend = false;
    Vec2 haunch{0, 0}, shoulder{0, 0};
    Vec2 operator()(float x, float y) const { return bend ? CatTorsoPoint(x, y, haunch, shoulder) : Vec2{x, y}; }
  };
  void FurFringe(RgbaF coat, float length, float side, const FurMap& map, std::span<const float> pts);
  // Tufts along a fringe segment of this length: ties go to the even count, at least one.
  static int FurTufts(float length);

  // Kit.
  Vec2 V(float x, float y);
  void PrepareTransform();
  RgbaF C(float r, float g, float b) const;

  template <class... T>
    requires(std::is_arithmetic_v<T> && ...)
  void P(RgbaF c, T... v) {
    static_assert(sizeof...(T) % 2 == 0 && sizeof...(T) >= 6 && sizeof...(T) <= 32, "3 to 16 points");
    Fill(v...);
    PCore(c, xyScratch.data(), static_cast<int>(sizeof...(T)));
  }
  void P(RgbaF c, std::span<const float> xy) { PCore(c, xy.data(), static_cast<int>(xy.size())); }

  template <class... T>
    requires(std::is_arithmetic_v<T> && ...)
  void Joint(RgbaF c, Vec2 anchor, float angle, T... v) {
    static_assert(sizeof...(T) % 2 == 0 && sizeof...(T) >= 6 && sizeof...(T) <= 24, "3 to 12 points");
    Fill(v...);
    JointCore(c, anchor, angle, xyScratch.data(), static_cast<int>(sizeof...(T)));
  }

  template <class... T>
    requires(std::is_arithmetic_v<T> && ...)
  void L(RgbaF c, float width, T... v) {
    static_assert(sizeof...(T) % 2 == 0 && sizeof...(T) >= 4 && sizeof...(T) <= 14, "2 to 7 points");
    Fill(v...);
    LCore(c, width, xyScratch.data(), static_cast<int>(sizeof...(T)));
  }
  void L(RgbaF c, float width, std::span<const float> xy) { LCore(c, width, xy.data(), static_cast<int>(xy.size())); }

  void Oval(RgbaF c, float x, float y, float rx, float ry);
  // Draws what follows at k times the size about model point `pivot`, which stays where the
  // body transform puts it; the caller keeps origin and size and restores them.
  void ScaleAbout(Vec2 pivot, float k);
  // Every pair of `xy` scaled by (sx, sy) and moved by (ox, oy), into a scratch list that the
  // next call of S replaces.
  std::span<const float> S(float ox, float oy, float sx, float sy, std::span<const float> xy);

  void PCore(RgbaF c, const float* xy, int length);
  void JointCore(RgbaF c, Vec2 anchor, float angle, const float* xy, int length);
  void LCore(RgbaF c, float width, const float* xy, int length);
  std::span<Vec2> PolyScratch(int n);
  // Model-space quad straight to the painter, edge shading on and no smoothing.
  void Quad(RgbaF c, Vec2 a, Vec2 b, Vec2 q, Vec2 d);

  // Colour helpers: rgb scaled with alpha kept, and all four channels scaled.
  static RgbaF Scaled(RgbaF c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
  static RgbaF ScaledAll(RgbaF c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }
  // Linear mix of all four channels, t of the way from a to b.
  static RgbaF Mix(RgbaF a, RgbaF b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // (u, v) turned counter-clockwise by angle.
  static Vec2 Turn(float angle, float u, float v) {
    float c = std::cos(angle), s = std::sin(angle);
    return {u * c - v * s, u * s + v * c};
  }

  // Scratch, grown on demand and never shrunk; the smoothing passes use the renderer's.
  std::array<float, 64> xyScratch{};
  std::vector<Vec2> polyScratch;
  std::array<Vec2, 18> ovalScratch{};
  std::vector<float> listScratch;
  // Earthworm segments, rewritten whole on every draw.
  std::array<float, 14> wormX{}, wormY{}, wormR{};

 private:
  template <class... T>
  void Fill(T... v) {
    int i = 0;
    ((xyScratch[static_cast<size_t>(i++)] = static_cast<float>(v)), ...);
  }

  // Model routines, by series.
  void Battery();
  void Bulb(bool on);
  void Switch(bool on);

  void Fish();
  void Quadruped();
  void ToyMonarch();
  void Fern();
  void Spider();
  void Fly();
  void Mouse();
  void Lion();
  void Elephant();
  void Bird(bool owl);
  void Triceratops();
  void Grass();
  void Flower();
  void DetailedSunflower();
  void Rabbit();
  void ToyBee();
  void Frog();
  void Turtle();

  void DetailedCat();
  void DetailedDog();
  void DetailedCatLeg(RgbaF coat, Vec2 hip, float baseX, float cycle, bool hind, float stride);
  void DetailedDogLeg(RgbaF coat, Vec2 root, float baseX, float cycle, bool hind, float stride);
  // Bends the first n points of xyScratch by the pet's torso, then fills or strokes them.
  void PetBend(bool dog, int n, Vec2 haunch, Vec2 shoulder);
  template <class... T>
  void CatP(RgbaF c, Vec2 haunch, Vec2 shoulder, T... v) {
    Fill(v...);
    PetBend(false, sizeof...(T) / 2, haunch, shoulder);
    PCore(c, xyScratch.data(), static_cast<int>(sizeof...(T)));
  }
  template <class... T>
  void CatL(RgbaF c, float width, Vec2 haunch, Vec2 shoulder, T... v) {
    Fill(v...);
    PetBend(false, sizeof...(T) / 2, haunch, shoulder);
    LCore(c, width, xyScratch.data(), static_cast<int>(sizeof...(T)));
  }
  template <class... T>
  void DogP(RgbaF c, Vec2 haunch, Vec2 shoulder, T... v) {
    Fill(v...);
    PetBend(true, sizeof...(T) / 2, haunch, shoulder);
    PCore(c, xyScratch.data(), static_cast<int>(sizeof...(T)));
  }
  template <class... T>
  void DogL(RgbaF c, float width, Vec2 haunch, Vec2 shoulder, T... v) {
    Fill(v...);
    PetBend(true, sizeof...(T) / 2, haunch, shoulder);
    LCore(c, width, xyScratch.data(), static_cast<int>(sizeof...(T)));
  }
  // Long outlines from a list.
  void PetP(bool dog, RgbaF c, Vec2 haunch, Vec2 shoulder, std::span<const float> xy);

  void DetailedTrex();
  void DetailedTrexLeg(RgbaF hide, Vec2 hip, float swing);

 public:
  // Researcher: near arm angles (upper, elbow) of the current action and phase, absolute in
  // model space (0 hangs straight down); leg swing of the current action and phase.
  Vec2 HumanNearArm() const;
  float HumanLegSwing() const;

 private:
  void DetailedHuman();
  void DetailedPetLeg(RgbaF coat, Vec2 hip, float upper, float lower, float swing, bool hind);
  void DetailedHumanFoot(float x, float swing, RgbaF boot);
  void DetailedHumanArm(Vec2 shoulder, float upperAngle, float elbowAngle, RgbaF sleeve, RgbaF skin);

 public:
  // Road vehicles: damage-aware parts read the active body; without one they stand at rest.
  bool DVCollapsed() const;
  float DVDamage() const;
  float DVWheelY(float x, float rest) const;
  float DVWheelAngle(float radius) const;

 private:
  void DVDisc(RgbaF c, float x, float y, float radius);
  void DVWheel(float x, float rest, float radius, bool heavy);
  void DVSpring(float x, float top, float rest, float thickness);
  void DVGlass(float rear, float front, float bottom, float roof, bool sloped);
  void DVPanelWear(float left, float right, float y);
  void DVCollapsedCar(bool cargo);
  // Struts and wheels at x = +-51 (mount 31, rest 17, radius 15), and the bumper blocks.
  void DVRunningGear(float thickness, bool heavy);
  void DVBumpers(RgbaF dark, RgbaF light);
  void DetailedCityCar();
  void DetailedCargoTruck();
  void DetailedPoliceCruiser();
  void DetailedMonsterTruck();
  void NewVehicle(int id);
  // Axis-aligned block x0..x1, y0..y1 in model units.
  void Block(RgbaF c, float x0, float y0, float x1, float y1);
  std::array<Vec2, 32> discScratch{};

  void GardenPlant(int kind);
  void GardenAnimal(int kind);

  void Wolf();
  void Horse();
  void Cow();
  void Chicken();
  void Eagle();
  void Bat();
  void Ant();
  void Beetle();
  void Crocodile();
  void Shark();
  void Salmon();
  void Crab();

  // Species 65..79; other ids draw nothing.
  void NewLife(int id);
  void Panda();
  void Giraffe();
  void Zebra();
  void Dolphin();
  void Octopus();
  void Snake();
  void Rhino();
  void Gorilla();
  void Peacock();
  void Flamingo();
  void Ankylosaurus();
  void Raptor();
  void Ambulance();
  void Bulldozer();
  void Rocket();

  // Species 80..95 and 97..99; other ids draw nothing.
  void MoreLife(int id);
  void Tiger();
  void PolarBear();
  void Kangaroo();
  void Koala();
  void Hippo();
  void Camel();
  void Seal();
  void Whale();
  void SeaTurtle();
  void Macaw();
  void Toucan();
  void Ostrich();
  void Mantis();
  void Mosquito();
  void Orchid();
  void Oak();
  void Excavator();
  void Locomotive();
  void FireworkCannon();

  // Species 100..119; other ids draw nothing.
  void NewestLife(int id);
  void Leopard();
  void Otter();
  void Moose();
  void Bison();
  void Llama();
  void Sheep();
  void Pig();
  void Donkey();
  void Raccoon();
  void Badger();
  void Orangutan();
  void BrownBear();
  void Lobster();
  void Jellyfish();
  void Seahorse();
  void Pteranodon();
  void Stegosaurus();
  void Helicopter();
  void Sailboat();
  void FuelTanker();

  // Species 120..129; other ids draw nothing.
  void LatestLife(int id);
  void Cheetah();
  void Chimpanzee();
  void Orca();
  void MantaRay();
  void Firefly();
  void Earthworm();
  void VenusFlytrap();
  void SnowLeopard();
  void Firefighter();
  void Submarine();

  // Species 130..134, 135..139 and 140..147 with 149; other ids draw nothing.
  void FinalLife(int id);
  void NextLife(int id);
  void FurtherLife(int id);
  void Hummingbird();
  void Brachiosaurus();
  void Meerkat();
  void Axolotl();
  void BombRobot();
  void ElectricEel();
  void Beaver();
  void Komodo();
  void Pufferfish();
  void WaterTender();
  void RedPanda();
  void Capybara();
  void Goose();
  void Hammerhead();
  void Nautilus();
  void Leafcutter();
  void Allosaurus();
  void Parasaurolophus();
  void RescueDrone();

  // Species 150..154 and 163..171; ToyProps draws the wind fan for any other id.
  void ReactiveProps(int id);
  void ToyProps(int id);
  void Volcano();
  void StormCloud();
  void DepthCharge();
  void OilRig();
  void FireworkLauncher();
  void ToyStand();
  void ToyTap();
  void ToyBlackHole();
  void ToyMegaBomb();
  void ToyFan();
  void ToyFreezeRay();
  void ToyFlamethrower();
  void ToyMagnet();
  void ToyLantern();
  void ToyGhost();

  // Species 155..162; other ids draw nothing.
  void HorizonModels(int id);
  void Anteater();
  void SnowyOwl();
  void Walrus();
  void Diplodocus();
  void TeslaCoil();
  void Meteor();
  void Tornado();
  void Geyser();

  // Transform cache.
  bool transformReady = false;
  bool transformVehicle = false;
  float transformSquash = 1;
  float transformBodyAngle = 0, bodyCos = 1, bodySin = 0;
  float transformHeadAngle = NAN, headCos = 1, headSin = 0;
};

}  // namespace Kestrum2D
