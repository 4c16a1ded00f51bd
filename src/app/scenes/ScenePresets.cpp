/*
 * Holds the tables and drawing code behind the numbered scenes. A scene number selects a caption,
 * a hint and a Setup, and Layout sends it to the routine that paints its cells. Each painting
 * routine clears the grid first and then writes rectangles in order, so a later fill replaces
 * whatever it overlaps. Devices and bodies arrive through callbacks, which may be empty; the
 * terrain is drawn either way. Coordinates are fixed for the 320 x 300 grid.
 */
#include "app/scenes/ScenePresets.h"

#include <algorithm>
#include <array>

#include "world/SandWorld.h"

namespace Kestrum2D {

namespace {

// Indexed directly by scene number, so reordering the entries renames scenes.
constexpr std::array<std::string_view, ScenePresets::Count> WorldNames = {
    "Garden discovery", "Hot & cold",      "Build a circuit", "Reaction theatre", "Blank sandbox",
    "Chain reactions",  "Animal gallery",  "Wild encounters", "Dinosaur park",    "Farm meadow",
    "Worm garden",      "Traffic town",    "Volcano island"};

// Indexed by scene number for 0 to 8; Hint sends 9 and above to MoreSceneNote before it reads this
// table.
constexpr std::array<std::string_view, ScenePresets::Count> Hints = {
    "Choose something below, then touch the world",
    "Erase the middle divider, then press Play",
    "Press Play, then C or tap the switch. Fireworks ignite along the upper fuse",
    "Slow motion \u00b7 Play to watch bite, swallow and contact burning. Use Speed \u2212/+ below.",
    "Choose something below, then touch the world",
    "Press Play: pouring, growth, cooling and combustion chains",
    "Pixel menagerie \u00b7 use the arrows to explore each room",
    "Press Play to watch food chains, fly swatting and elephant stomping",
    "Press Play to watch dinosaur fights and lions breaking cage walls",
    "", "", "", ""};

// Inclusive cell ranges x0..x1, y0..y1.
void Fill(SandWorld& g, Element e, int x0, int x1, int y0, int y1) {
  // Rect takes a size, hence the + 1: columns 28..290 become a width of 263. Swapped bounds would
  // give a zero or negative size.
  g.Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, e);
}

void FireCell(SandWorld& g, int x, int y) { g.Set(x, y, Element::Fire, ScenePresets::FireLife); }

// A glass test cell x0..x1 standing on a three-row stone floor at y0, closed by a glass lid at y1.
void TestCell(SandWorld& g, int x0, int x1, int y0, int y1) {
  // The interior is x0 + 3..x1 - 3 by y0 + 3..y1 - 3. TestCell(g, 10, 79, 73, 120) leaves columns
  // 13..76 and rows 76..117 free for the contents.
  Fill(g, Element::Stone, x0, x1, y0, y0 + 2);
  Fill(g, Element::Glass, x0, x0 + 2, y0 + 3, y1);
  Fill(g, Element::Glass, x1 - 2, x1, y0 + 3, y1);
  Fill(g, Element::Glass, x0, x1, y1 - 2, y1);
}

}  // namespace

std::string_view ScenePresets::Caption(int p) { return Valid(p) ? WorldNames[static_cast<size_t>(p)] : ""; }

std::string ScenePresets::MoreSceneNote(int p) {
  switch (p) {
    case 9: return "Press Play: cows, sheep and horses graze the meadow plants";
    case 10: return "Press Play: earthworms tunnel the damp soil into compost";
    case 11: return "Press Play: traffic drives head-on. Watch the crashes!";
    default: return "Press Play: lava pours down the volcano into the sea";
  }
}

std::string ScenePresets::Hint(int p) {
  // The order of the tests keeps the index in range: 9 and above leave first, negatives borrow the
  // blank sandbox hint, and 0 to 8 reach the table.
  if (p >= 9) return MoreSceneNote(p);
  if (p < 0) return std::string(Hints[BlankSandbox]);
  return std::string(Hints[static_cast<size_t>(p)]);
}

ScenePresets::Setup ScenePresets::SetupOf(int p) {
  Setup s;
  // Cases set just what differs from the Setup defaults, so scene 1 still has brush 4 and the
  // cursor at (160, 150).
  switch (p) {
    case 0: s.selected = 2; break;
    case 1: s.selected = 0; s.paused = true; break;
    // The cursor starts on the switch: CircuitWorkshop anchors it at (105, 75), and row 79 is the
    // copper row leading into it.
    case 2: s.selected = 8; s.brush = 3; s.paused = true; s.cursor = {105, 79}; break;
    case 3: s.selected = 2; s.paused = true; s.cursor = {55, 34}; break;
    case 5: s.selected = 2; s.paused = true; s.cursor = {142, 60}; break;
    default: break;
  }
  if (p >= Gallery && p < Count) {
    s.paused = true;
    s.tab = 2;
  }
  return s;
}

float ScenePresets::ShowcaseZoom(int p, int width, int height) {
  if (p != 3) return 1;
  // The smaller ratio wins so that a 270 x 180 area still fits both ways. A 400 x 200 grid gives
  // min(1.48, 1.11) = 1.11.
  return std::clamp(std::min(static_cast<float>(width) / 270.0f, static_cast<float>(height) / 180.0f), 1.0f, 1.4f);
}

void ScenePresets::Layout(SandWorld& world, int p, const SpawnBody& spawn, const PlaceDevice& placeDevice) {
  switch (p) {
    case 1: Preset(world, 1); break;
    case 2: CircuitWorkshop(world, placeDevice); break;
    case 3: ReactionTheatre(world, spawn); break;
    case 5: ReactionPlayground(world); break;
    default: world.Clear(); break;
  }
}

void ScenePresets::Preset(SandWorld& g, int p) {
  g.Clear();
  if (p != 1) return;
  Fill(g, Element::Stone, 28, 290, 70, 74);
  Fill(g, Element::Stone, 28, 32, 75, 145);
  Fill(g, Element::Stone, 286, 290, 75, 145);
  // The divider reaches row 143, above both the water (top 128) and the lava (top 117), so the
  // pools stay apart until it is erased.
  Fill(g, Element::Stone, 155, 159, 75, 143);
  Fill(g, Element::Water, 34, 153, 76, 128);
  Fill(g, Element::Lava, 161, 284, 76, 117);
  Fill(g, Element::Sand, 65, 254, 5, 11);
}

void ScenePresets::ReactionPlayground(SandWorld& g) {
  g.Clear();
  Fill(g, Element::Sand, 0, 319, 0, 7);
  // Seed bed with a layer of water hanging above the seeds.
  Fill(g, Element::Soil, 15, 86, 8, 19);
  // The seeds lie directly on the soil, whose top row is 19; five empty rows separate them from
  // the water.
  for (int x : {23, 36, 49, 62, 75}) g.Set(x, 20, Element::Seed);
  Fill(g, Element::Water, 20, 74, 26, 30);
  // Burning pole in a glass box.
  Fill(g, Element::Wood, 121, 128, 8, 55);
  // Drawn after the wood, the lid cuts the pole at rows 30..32. Wood is left inside the box up to
  // row 29 and outside it from row 33 to 55.
  Fill(g, Element::Glass, 119, 171, 30, 32);
  Fill(g, Element::Glass, 119, 121, 8, 32);
  Fill(g, Element::Glass, 169, 171, 8, 32);
  Fill(g, Element::Fuse, 129, 154, 9, 11);
  // The powder overlaps the last four fuse columns, 151..154, so a flame started at column 130 has
  // to run along the fuse before it reaches the powder.
  Fill(g, Element::Gunpowder, 151, 167, 12, 17);
  g.Paint(123, 57, 3, Element::Fire);
  FireCell(g, 130, 12);
  // Cooling basin.
  Fill(g, Element::Stone, 223, 310, 8, 12);
  Fill(g, Element::Stone, 223, 226, 13, 58);
  Fill(g, Element::Stone, 307, 310, 13, 58);
  Fill(g, Element::Water, 228, 305, 13, 29);
  Fill(g, Element::Ice, 249, 271, 30, 41);
  // The lava starts eight empty rows above the water, whose top row is 29, and clear of the ice,
  // which ends at column 271.
  Fill(g, Element::Lava, 288, 295, 38, 49);
  // Draining water tank.
  Fill(g, Element::Glass, 12, 43, 153, 155);
  // The floor is left open at columns 44..49, which is the tank's drain.
  Fill(g, Element::Glass, 50, 95, 153, 155);
  Fill(g, Element::Glass, 12, 14, 153, 197);
  Fill(g, Element::Glass, 93, 95, 153, 197);
  Fill(g, Element::Water, 15, 91, 157, 180);
  // Draining sand tank.
  Fill(g, Element::Glass, 119, 154, 215, 217);
  // Columns 155..161 stay open as the drain of this tank.
  Fill(g, Element::Glass, 162, 198, 215, 217);
  Fill(g, Element::Glass, 119, 121, 215, 256);
  Fill(g, Element::Glass, 196, 198, 215, 256);
  Fill(g, Element::Sand, 123, 192, 219, 245);
  // Snow box.
  Fill(g, Element::Stone, 236, 285, 135, 137);
  Fill(g, Element::Stone, 236, 238, 135, 174);
  Fill(g, Element::Stone, 284, 286, 135, 174);
  Fill(g, Element::Snow, 240, 281, 139, 155);
  // Four test cells.
  for (int b : {0, 78, 156, 234}) TestCell(g, b + 10, b + 79, 73, 120);
  // The cells repeat every 78 columns, with interiors starting at row 76. The carbide and the
  // water are one empty column apart, at 35, so they meet once either spreads.
  Fill(g, Element::CalciumCarbide, 17, 34, 77, 84);
  Fill(g, Element::Water, 36, 53, 77, 86);
  Fill(g, Element::AluminiumPowder, 95, 110, 77, 84);
  Fill(g, Element::Rust, 112, 127, 77, 84);
  FireCell(g, 132, 77);
  Fill(g, Element::FireRetardantGel, 173, 191, 77, 86);
  FireCell(g, 193, 77);
  Fill(g, Element::Dynamite, 251, 264, 77, 85);
  Fill(g, Element::Fuse, 265, 281, 77, 78);
  FireCell(g, 283, 77);
}

void ScenePresets::CircuitWorkshop(SandWorld& g, const PlaceDevice& placeDevice) {
  g.Clear();
  Fill(g, Element::Stone, 0, 319, 0, 7);
  if (placeDevice) {
    // Each device's wires end 6 columns either side of its anchor and 4 rows above it: the switch
    // at (105, 75) meets copper at columns 99 and 111 on row 79. Moving a device means moving its
    // copper too.
    placeDevice(Code(Element::Battery), 45, 35);
    placeDevice(Code(Element::Switch), 105, 75);
    placeDevice(Code(Element::Lamp), 185, 75);
  }
  // Copper loop: battery right pin, switch, lamp, back to the battery's left pin.
  Fill(g, Element::Copper, 51, 60, 39, 39);
  Fill(g, Element::Copper, 60, 60, 39, 79);
  Fill(g, Element::Copper, 60, 99, 79, 79);
  Fill(g, Element::Copper, 111, 179, 79, 79);
  Fill(g, Element::Copper, 191, 210, 79, 79);
  // This column closes the loop downwards and also touches the fuse that starts at column 211,
  // rows 40..41.
  Fill(g, Element::Copper, 210, 210, 20, 79);
  Fill(g, Element::Copper, 39, 210, 20, 20);
  Fill(g, Element::Copper, 39, 39, 20, 39);
  // Firework fuse on a glass shelf.
  Fill(g, Element::Glass, 70, 254, 132, 133);
  Fill(g, Element::Fuse, 72, 250, 134, 134);
  for (int x : {78, 158, 238}) g.Set(x, 135, Element::Firework);
  // The flame sits on the left end of the fuse, so the fireworks at 78, 158 and 238 are reached in
  // that order.
  FireCell(g, 72, 135);
  // Charged fuse to the explosive.
  Fill(g, Element::Fuse, 211, 253, 40, 41);
  Fill(g, Element::Explosive, 254, 258, 38, 44);
  // Gunpowder base.
  Fill(g, Element::Gunpowder, 267, 286, 8, 11);
  Fill(g, Element::Wood, 268, 270, 12, 34);
  // Lower row of four test cells.
  for (int a : {0, 77, 154, 231}) TestCell(g, a + 12, a + 80, 176, 223);
  Fill(g, Element::FireworkStars, 20, 37, 180, 186);
  Fill(g, Element::Fuse, 38, 64, 180, 181);
  // Written after the fuse, the fire replaces its last cell at column 64, and burning runs left
  // towards the stars ending at column 37.
  FireCell(g, 64, 180);
  Fill(g, Element::Thermite, 96, 110, 180, 187);
  FireCell(g, 112, 180);
  Fill(g, Element::FlashPowder, 172, 186, 180, 186);
  FireCell(g, 188, 180);
  Fill(g, Element::Nitroglycerin, 248, 259, 180, 188);
  Fill(g, Element::Fuse, 261, 270, 180, 181);
  FireCell(g, 271, 180);
  // Upper row of four test cells.
  for (int a : {0, 77, 154, 231}) TestCell(g, a + 12, a + 80, 232, 277);
  Fill(g, Element::TNT, 20, 35, 236, 243);
  Fill(g, Element::DetonatorCord, 36, 62, 236, 237);
  FireCell(g, 64, 236);
  Fill(g, Element::RocketFuel, 96, 107, 236, 247);
  // This is the one cell of the upper row that gets no flame of its own; three empty columns part
  // the two materials.
  Fill(g, Element::LiquidOxygen, 111, 122, 236, 247);
  Fill(g, Element::Flour, 172, 189, 236, 247);
  FireCell(g, 191, 236);
  Fill(g, Element::CarbonDioxide, 247, 264, 236, 244);
  FireCell(g, 266, 236);
}

void ScenePresets::ReactionTheatre(SandWorld& g, const SpawnBody& spawn) {
  g.Clear();
  Fill(g, Element::Sand, 0, 319, 0, 17);
  if (spawn) {
    // Three bodies stand on row 18, just above the sand; the last two start in the air at rows 110
    // and 115.
    const std::array<BodyPlacement, 5> bodies = {{{1, 55, 18}, {6, 135, 18}, {7, 170, 18}, {8, 275, 110}, {9, 284, 115}}};
    for (const BodyPlacement& b : bodies) spawn(b);
  }
  g.Paint(55, 29, 3, Element::Fire);
}

}  // namespace Kestrum2D
