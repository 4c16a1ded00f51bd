/*
 * Pins down the density lookup by material code: exact results of Of, the extent of the Named and
 * ByNumber tables behind it, and which gases HeavyGas counts as sinking. Element samples use
 * atomic number plus 32 as their code, so iron, number 26, is code 58 and matches entry 26 of
 * ByNumber. One test walks the whole catalogue against the movement rules, so a new moving
 * material without a named density fails there.
 */
#include <gtest/gtest.h>

#include "world/MaterialClasses.h"
#include "world/MatterDensity.h"
#include "world/SandTables.h"

namespace Kestrum2D {
namespace {

TEST(MatterDensity, ValuesOfTellingCodes) {
  struct Case {
    int code;
    float value;
  };
  // Gases carry a molar mass, such as 18 for Steam, while powders and liquids carry a density on a
  // scale where water is 1, so the two sorts of value do not compare directly. Stone, 269 and -1
  // show the fallback of 1.0. Mineral gives 2.0 although it is not in Named.
  const Case cases[] = {
      {Code(Element::Sand), 2.65f},
      {Code(Element::Water), 1.0f},
      {Code(Element::Gas), 29.0f},
      {Code(Element::Mineral), 2.0f},
      {Code(Element::LiquidSample), 1.0f},
      {Code(Element::Stone), 1.0f},
      {Code(Element::Plant), 1.0f},
      {Code(Element::Fire), 1.0f},
      {Code(Element::Empty), 1.0f},
      {Code(Element::Steam), 18.0f},
      {Code(Element::Smoke), 22.0f},
      {Code(Element::Mercury), 13.53f},
      {Code(Element::Resin), 1.0f},           // fixed, not named
      {Code(Element::LiquidHydrogen), 0.071f},
      {Code(Element::Pumice), 0.65f},
      {112, 13.53f},                          // mercury sample
      {58, 7.87f},                            // iron sample
      {33, 2.0f},                             // hydrogen sample, molar mass
      {49, 71.0f},                            // chlorine sample
      {86, 131.0f},                           // xenon sample
      {118, 222.0f},                          // radon sample
      {150, 10.0f},                           // oganesson sample
      {1000, 1.0f},
      {269, 1.0f},
      {-1, 1.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(MatterDensity::Of(c.code), c.value) << c.code;
}

TEST(MatterDensity, TableSizes) {
  EXPECT_EQ(MatterDensity::Named().size(), 112u);
  // Entry 0 belongs to no element and keeps the index equal to the atomic number, so entry 118 is
  // the value for code 150.
  EXPECT_EQ(MatterDensity::ByNumber()[0], 0.0f);
  EXPECT_EQ(MatterDensity::ByNumber()[26], 7.87f);
  EXPECT_EQ(MatterDensity::ByNumber()[118], 10.0f);
}

TEST(MatterDensity, EveryMovingMaterialButTheSampleKindsIsNamed) {
  for (int code = 0; code < MaterialCodes::Count; ++code) {
    // Samples get their value by atomic number and need no entry in Named.
    if (MaterialCodes::IsSample(code)) continue;
    bool moves = MaterialClasses::PowderRule(code) || MaterialClasses::LiquidRule(code) || MaterialClasses::AddedGasRule(code);
    bool named = MatterDensity::Named().count(static_cast<Element>(code)) != 0;
    // These two do move, but they are the kinds that samples map to, so they must stay out of
    // Named. Materials that do not move are left unchecked here.
    if (code == Code(Element::Mineral) || code == Code(Element::LiquidSample)) {
      EXPECT_FALSE(named) << code;
    } else if (moves) {
      EXPECT_TRUE(named) << code;
    }
  }
}

TEST(MatterDensity, HeavyGas) {
  // The answer can change with the second argument: Gas counts as heavy at 14 but not at 15, and
  // SulfurDioxide at 119 but not at 120.
  EXPECT_TRUE(MatterDensity::HeavyGas(Code(Element::Gas), 14));
  EXPECT_FALSE(MatterDensity::HeavyGas(Code(Element::Gas), 15));
  EXPECT_TRUE(MatterDensity::HeavyGas(Code(Element::SulfurDioxide), 119));
  EXPECT_FALSE(MatterDensity::HeavyGas(Code(Element::SulfurDioxide), 120));
  EXPECT_TRUE(MatterDensity::HeavyGas(Code(Element::Oxygen), 20));
  EXPECT_FALSE(MatterDensity::HeavyGas(Code(Element::Steam), 20));
  for (Element heavy : {Element::Chlorine, Element::CarbonDioxide, Element::Propane, Element::NitrousOxide,
                        Element::PetrolVapour, Element::Foam}) {
    EXPECT_TRUE(MatterDensity::HeavyGas(Code(heavy), 20)) << Code(heavy);
  }
  for (Element light : {Element::Smoke, Element::Methane, Element::Hydrogen, Element::Ammonia, Element::Acetylene,
                        Element::Bubble, Element::Plasma}) {
    EXPECT_FALSE(MatterDensity::HeavyGas(Code(light), 20)) << Code(light);
  }
  // Element gases: argon, fluorine, krypton, xenon, radon and chlorine sink; H, He, N, Ne rise.
  for (int number : {18, 9, 36, 54, 86, 17}) EXPECT_TRUE(MatterDensity::HeavyGas(number + 32, 20)) << number;
  // Nitrogen, at a molar mass of about 28, lies just under air at about 29 and is the closest case
  // on the rising side.
  for (int number : {1, 2, 7, 10}) EXPECT_FALSE(MatterDensity::HeavyGas(number + 32, 20)) << number;
}

}  // namespace
}  // namespace Kestrum2D
