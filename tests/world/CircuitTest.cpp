/*
 * Exercises the circuit layer of a SandWorld: devices with two copper pins, the copper cells that
 * join them, and short-lived charge points. Tests place devices through CircuitWorld, draw copper
 * into the cell grid and then run a circuit step, which compares the devices with the cells and
 * works out anew which of them are lit. Toggling a switch or blasting the wiring therefore shows
 * in lit and PoweredLamps only after that next step. The last tests check that Restore refuses bad
 * device lists without changing the layer.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "world/WorldErrors.h"

namespace Kestrum2D {
namespace {

using E = Element;
constexpr int Battery = 27, Lamp = 28, Switch = 29;

class Circuits : public WorldTest {
 protected:
  CircuitWorld& C() { return w().Circuits; }
  // Both ends are included and may be given in either order: 27 to 43 draws 17 cells. The two
  // points must share a row or a column, or a filled rectangle results.
  void Wire(int x0, int y0, int x1, int y1) {
    w().Rect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1, E::Copper);
  }
  // Runs ticks up to and including the next circuit step.
  void CircuitStep() {
    StepsUntilBefore(4);
    w().Step();
  }
  // Battery at 20, lamp at 50, switch at 80 (all on row 10, pins on row 14), wired in one loop
  // that returns over row 40.
  void Loop(bool withSwitch) {
    ASSERT_TRUE(C().Place(w(), Battery, 20, 10));
    ASSERT_TRUE(C().Place(w(), Lamp, 50, 10));
    // Pins sit 6 cells to each side of a device, so the battery's right pin is at 26 and the
    // lamp's left one at 44; the wire fills the gap between them, 27 to 43.
    Wire(27, 14, 43, 14);
    if (withSwitch) {
      ASSERT_TRUE(C().Place(w(), Switch, 80, 10));
      Wire(57, 14, 73, 14);
      Wire(87, 14, 87, 40);
    } else {
      Wire(57, 14, 87, 14);
      Wire(87, 14, 87, 40);
    }
    Wire(13, 40, 87, 40);
    Wire(13, 14, 13, 40);
  }
};

TEST_F(Circuits, PlacementBoundsAndRefusals) {
  const int W = w().Width(), H = w().Height();
  // These are the outermost legal positions: x from 7 to W - 8 and y from 1 to H - 16. Each
  // battery refused below lies one cell beyond one of these limits.
  EXPECT_TRUE(C().Place(w(), Battery, 7, 1));
  EXPECT_TRUE(C().Place(w(), Lamp, W - 8, 1));
  EXPECT_TRUE(C().Place(w(), Switch, 7, H - 16));
  EXPECT_FALSE(C().Place(w(), Battery, 6, 40));
  EXPECT_FALSE(C().Place(w(), Battery, W - 7, 40));
  EXPECT_FALSE(C().Place(w(), Battery, 60, 0));
  EXPECT_FALSE(C().Place(w(), Battery, 60, H - 15));
  EXPECT_FALSE(C().Place(w(), 30, 60, 40));
  EXPECT_FALSE(C().Place(w(), Code(E::Copper), 60, 40));
  EXPECT_EQ(C().Devices.size(), 3u);
  // Block cells, copper stubs and pins.
  EXPECT_EQ(At(3, 1), Code(E::Battery));
  EXPECT_EQ(At(11, 13), Code(E::Battery));
  EXPECT_EQ(At(12, 5), Code(E::Copper));
  EXPECT_EQ(At(13, 5), Code(E::Copper));
  EXPECT_EQ(At(1, 5), Code(E::Copper));
  EXPECT_EQ(C().Pin(C().Devices[0], true), 13 + 5 * W);
  EXPECT_EQ(C().Pin(C().Devices[0], false), 1 + 5 * W);
}

TEST_F(Circuits, OneBusyCellRefusesButPinsOverwrite) {
  // The block of a lamp at (60, 40) covers x 56 to 64 and y 40 to 52, so this grain sits in its
  // top right corner.
  w().Set(64, 52, E::Sand);
  EXPECT_FALSE(C().Place(w(), Lamp, 60, 40));
  EXPECT_EQ(At(60, 40), Code(E::Empty));
  w().Set(54, 24, E::Water);
  w().Set(66, 24, E::Stone);
  EXPECT_TRUE(C().Place(w(), Lamp, 60, 20));
  EXPECT_EQ(At(54, 24), Code(E::Copper));
  EXPECT_EQ(At(66, 24), Code(E::Copper));
  // Where part of a block was erased a new block still may not overlap it.
  w().Rect(56, 28, 9, 5, E::Empty);
  // The first lamp covers rows 20 to 32. A block from row 28 crosses it although those cells are
  // now empty, while one from row 33 just clears it.
  EXPECT_FALSE(C().Place(w(), Lamp, 60, 28));
  EXPECT_TRUE(C().Place(w(), Lamp, 60, 33));
  EXPECT_EQ(C().Devices.size(), 2u);
}

TEST_F(Circuits, FortyNinthDeviceIsRefused) {
  int placed = 0;
  // A device with its pins is 13 columns wide and its block 13 rows high, so these steps keep
  // devices apart. They give 22 * 22 positions, so the limit of 48 stops the placing and not a
  // lack of room.
  for (int y = 1; y <= w().Height() - 16; y += 13)
    for (int x = 7; x <= w().Width() - 8; x += 14)
      if (placed < 49 && C().Place(w(), Lamp, x, y)) ++placed;
  EXPECT_EQ(placed, 48);
  EXPECT_EQ(C().Devices.size(), 48u);
}

TEST_F(Circuits, CopperBetweenTheBatteryPinsChargesTheWireAndLightsNoLamp) {
  ASSERT_TRUE(C().Place(w(), Battery, 20, 10));
  Wire(26, 14, 26, 30);
  Wire(14, 30, 26, 30);
  Wire(14, 14, 14, 30);
  CircuitStep();
  EXPECT_TRUE(C().Devices[0].lit);
  EXPECT_EQ(C().PoweredLamps, 0);
  EXPECT_GE(L(20, 30), 22);  // charged to 24 by the step, then spread and lowered by the cell pass
  EXPECT_GE(L(26, 20), 22);
}

TEST_F(Circuits, ALampOnALoopLightsAndASwitchBreaksIt) {
  Loop(false);
  CircuitStep();
  EXPECT_TRUE(C().Devices[0].lit);
  EXPECT_TRUE(C().Devices[1].lit);
  EXPECT_EQ(C().PoweredLamps, 1);

  w().Clear();
  Loop(true);
  CircuitStep();
  EXPECT_FALSE(C().Devices[1].lit);
  EXPECT_EQ(C().PoweredLamps, 0);
  // The return line still touches one battery pin, but copper joined to a single pin carries no
  // charge.
  EXPECT_EQ(L(60, 40), 0);
  EXPECT_FALSE(C().Toggle(50, 15));  // a lamp is no switch
  EXPECT_TRUE(C().Toggle(88.5f, 7));  // the hit box reaches beyond the block
  EXPECT_TRUE(C().Devices[2].closed);
  EXPECT_EQ(C().PoweredLamps, 0);  // only the next circuit step sees it
  CircuitStep();
  EXPECT_EQ(C().PoweredLamps, 1);
  EXPECT_TRUE(C().Devices[0].lit);
  C().ToggleFirst();
  CircuitStep();
  EXPECT_EQ(C().PoweredLamps, 0);
  EXPECT_FALSE(C().Toggle(80, 26));
}

TEST_F(Circuits, ABlastThroughTheWiringBreaksTheCircuit) {
  Loop(false);
  CircuitStep();
  ASSERT_EQ(C().PoweredLamps, 1);
  w().Explode(60, 40, 3, true);  // copper near a powerful blast is crushed to sand
  EXPECT_EQ(At(60, 40), Code(E::Fire));
  EXPECT_EQ(At(62, 40), Code(E::Sand));
  CircuitStep();
  EXPECT_EQ(C().PoweredLamps, 0);
  EXPECT_FALSE(C().Devices[0].lit);
}

TEST_F(Circuits, ABlastOnADeviceBreaksItIntoSmoke) {
  Loop(false);
  // The blast is centred on the lamp's centre cell, 6 rows above its base. Losing that cell
  // removes the device, and what is left of its block goes with it.
  w().Explode(50, 16, 2, false);
  CircuitStep();
  ASSERT_EQ(C().Devices.size(), 1u);
  EXPECT_EQ(C().Devices[0].type, Battery);
  EXPECT_EQ(C().PoweredLamps, 0);
  EXPECT_EQ(w().Count(E::Lamp), 0);
}

TEST_F(Circuits, PaintedOverCentreRemovesTheDeviceAndSmokesItsBlock) {
  ASSERT_TRUE(C().Place(w(), Lamp, 50, 10));
  w().Set(50, 16, E::Sand);
  C().Step(w());
  EXPECT_TRUE(C().Devices.empty());
  EXPECT_EQ(At(46, 10), Code(E::Smoke));
  EXPECT_EQ(L(46, 10), 50);
  EXPECT_EQ(At(50, 16), Code(E::Sand));
  EXPECT_EQ(At(44, 14), Code(E::Copper));
}

TEST_F(Circuits, EraseByDistanceToTheBlock) {
  ASSERT_TRUE(C().Place(w(), Lamp, 50, 10));
  ASSERT_TRUE(C().Place(w(), Lamp, 80, 10));
  C().Erase(w(), 55.0f, 15.0f, 0.0f);  // just outside the first block
  EXPECT_EQ(C().Devices.size(), 2u);
  C().Erase(w(), 54.0f, 22.0f, 0.0f);  // its top right corner
  ASSERT_EQ(C().Devices.size(), 1u);
  EXPECT_EQ(C().Devices[0].x, 80);
  EXPECT_EQ(At(50, 16), Code(E::Empty));
  EXPECT_EQ(At(44, 14), Code(E::Copper));  // pins stay
  // The second block starts at column 76, exactly 6 away, so a distance equal to the radius still
  // erases.
  C().Erase(w(), 70.0f, 16.0f, 6.0f);
  EXPECT_TRUE(C().Devices.empty());
}

TEST_F(Circuits, LampsOnABranchAndChargePoints) {
  Loop(false);
  // A second lamp hanging off the loop by its left pin; its right pin is a bare copper stub.
  ASSERT_TRUE(C().Place(w(), Lamp, 50, 50));
  Wire(44, 41, 44, 54);
  CircuitStep();
  EXPECT_EQ(C().PoweredLamps, 2);
  // Erase the far pin's copper: dark under a battery, lit by a charge point.
  w().Set(56, 54, E::Empty);
  w().Set(55, 54, E::Empty);
  CircuitStep();
  EXPECT_FALSE(C().Devices[2].lit);
  w().Clear();
  ASSERT_TRUE(C().Place(w(), Lamp, 50, 50));
  Wire(30, 54, 43, 54);
  // Each circuit step takes 0.1 s off a charge point: 0.25 becomes 0.15, then 0.05, and the third
  // step removes it and leaves the lamp dark.
  C().Charge(30, 54, 0.25f);
  C().Step(w());
  EXPECT_TRUE(C().Devices[0].lit);
  EXPECT_EQ(C().PoweredLamps, 1);
  EXPECT_EQ(L(35, 54), 24);
  C().Step(w());
  EXPECT_EQ(C().Charges.size(), 1u);
  C().Step(w());
  EXPECT_TRUE(C().Charges.empty());
  EXPECT_EQ(C().PoweredLamps, 0);
}

TEST_F(Circuits, ChargePointsRefreshAndAreCapped) {
  C().Charge(10, 10, 1.0f);
  // Charging the same cell again replaces the time, even by a shorter one, and adds no entry.
  C().Charge(10, 10, 0.3f);
  ASSERT_EQ(C().Charges.size(), 1u);
  EXPECT_FLOAT_EQ(C().Charges[0].seconds, 0.3f);
  for (int k = 1; k < 9; ++k) C().Charge(10 + k, 10, 1.0f);
  EXPECT_EQ(C().Charges.size(), 8u);
  C().Charge(-1, 10, 1.0f);
  C().Charge(10, w().Height(), 1.0f);
  EXPECT_EQ(C().Charges.size(), 8u);
  C().Step(w());  // no conductor under them: they only count down
  EXPECT_FLOAT_EQ(C().Charges[0].seconds, 0.2f);
}

TEST_F(Circuits, ChargedWireSetsOffExplosivesAndFuses) {
  Floor();
  Loop(false);
  w().Set(30, 41, E::Gunpowder);
  w().Set(70, 41, E::Fuse);
  bool fuseLit = false;
  // Explosions is a running count, but a burning fuse cell may be fire for only a few ticks, so it
  // is sampled after each one.
  for (int k = 0; k < 200 && (w().Explosions == 0 || !fuseLit); ++k) {
    w().Step();
    fuseLit = fuseLit || At(70, 41) == Code(E::Fire);
  }
  EXPECT_GT(w().Explosions, 0);
  EXPECT_TRUE(fuseLit);
  // Without the battery nothing goes off.
  w().Clear();
  Floor();
  Wire(13, 40, 87, 40);
  w().Set(30, 41, E::Gunpowder);
  w().Set(70, 41, E::Fuse);
  Steps(200);
  EXPECT_EQ(w().Explosions, 0);
  EXPECT_EQ(At(70, 41), Code(E::Fuse));
}

TEST_F(Circuits, ClearEmptiesTheLayer) {
  Loop(false);
  C().Charge(30, 14, 1.0f);
  CircuitStep();
  w().Clear();
  EXPECT_TRUE(C().Devices.empty());
  EXPECT_TRUE(C().Charges.empty());
  EXPECT_EQ(C().PoweredLamps, 0);
}

TEST_F(Circuits, ALayerOfAnotherSizeIsRefused) {
  // A layer is tied to the size it was built with: cell indices are x + y * width, so one 16
  // columns wider would address other cells.
  CircuitWorld other(w().Width() + 16, w().Height());
  EXPECT_THROW(other.Step(w()), std::logic_error);
  EXPECT_THROW(other.Place(w(), Lamp, 50, 10), std::logic_error);
}

void ExpectRefused(SandWorld& w, const Snapshot& s, const char* message) {
  const std::vector<CircuitDevice> devices = w.Circuits.Devices;
  const int powered = w.Circuits.PoweredLamps;
  ExpectRestoreRefused(w, s, message);
  EXPECT_EQ(w.Circuits.Devices, devices);
  EXPECT_EQ(w.Circuits.PoweredLamps, powered);
}

TEST_F(Circuits, RestoreValidatesTheDevices) {
  Loop(false);
  CircuitStep();
  const Snapshot good = w().Save(4, true, 0);
  ASSERT_TRUE(good.devices.has_value());
  EXPECT_EQ(good.devices->size(), 2u);
  struct Case {
    const char* what;
    CircuitDevice device;
    const char* message;
  };
  const int W = w().Width(), H = w().Height();
  // The limits are those of Place. In the overlap row the switch covers columns 54 to 62 and rows
  // 20 to 32, and meets the lamp at (50, 10) in column 54, rows 20 to 22.
  const Case cases[] = {
      {"type 30", {30, 100, 60, false, false}, "Invalid circuit component"},
      {"type 26", {26, 100, 60, false, false}, "Invalid circuit component"},
      {"x 6", {Lamp, 6, 60, false, false}, "Invalid circuit component"},
      {"x W-7", {Lamp, W - 7, 60, false, false}, "Invalid circuit component"},
      {"y 0", {Lamp, 100, 0, false, false}, "Invalid circuit component"},
      {"y H-15", {Lamp, 100, H - 15, false, false}, "Invalid circuit component"},
      {"overlap", {Switch, 58, 20, false, false}, "Overlapping circuit components"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Snapshot bad = good;
    bad.devices->push_back(c.device);
    ExpectRefused(w(), bad, c.message);
  }
  Snapshot many = good;
  // All 49 share one spot, so the expected message also shows that the count is checked before
  // overlap.
  many.devices->assign(49, CircuitDevice{Lamp, 100, 60, false, false});
  ExpectRefused(w(), many, "Too many devices");

  SandWorld other;
  Snapshot lit = good;
  (*lit.devices)[1].lit = true;
  // PoweredLamps comes from the lit flags in the snapshot without a circuit step; the lit battery
  // is not counted.
  other.Restore(lit);
  EXPECT_EQ(other.Circuits.Devices, *lit.devices);
  EXPECT_EQ(other.Circuits.PoweredLamps, 1);
  Snapshot absent = good;
  absent.devices.reset();
  other.Restore(absent);
  EXPECT_TRUE(other.Circuits.Devices.empty());
  EXPECT_EQ(other.Circuits.PoweredLamps, 0);
}

TEST_F(Circuits, ARestoredDeviceWithoutItsBlockBreaksAtTheNextStep) {
  Snapshot s = w().Save(4, false, 0);
  s.devices = std::vector<CircuitDevice>{{Lamp, 50, 10, false, true}};
  // Restore checks the device's type and position but not the cells under it, so it is the next
  // step that finds no lamp at the centre.
  w().Restore(s);
  EXPECT_EQ(C().PoweredLamps, 1);
  CircuitStep();
  EXPECT_TRUE(C().Devices.empty());
  EXPECT_EQ(C().PoweredLamps, 0);
}

}  // namespace
}  // namespace Kestrum2D
