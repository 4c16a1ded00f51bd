/*
 * Holds the compile-time list of species and hands it out read-only, either as the whole list or
 * one entry at a time. A species has no index field: its position in the list is its identity, and
 * the food web's predator and prey numbers are those same positions. Inserting, removing or
 * reordering a row therefore changes what every later number means, while appending at the end
 * leaves existing numbers intact. The list stores authored sizes and speeds without scaling, and
 * the two accessors on a species apply the shared body scale when called, so a scale change never
 * requires touching the rows.
 */
#include "life/tables/SpeciesTable.h"

#include <cassert>

namespace Kestrum2D {

// Multiplies on every call and stores nothing, so the result follows the current scale while the
// row stays constant. With a scale of 0.5, the elephant's authored 44 cells become 22; with 1 they
// stay 44. The public field with the lower-case name is the unscaled number, so code that needs
// the size of a body in the world must call this method instead of reading the field. A caller
// that keeps the result holds the height for the scale at that moment and has to ask again after
// the scale changes. The body sits here because Species.h doesn't include the table's header,
// where the scale is declared.
float Species::Height() const { return height * SpeciesTable::BodyScale; }
// Uses the same factor as the height, so a body's speed relative to its own size doesn't depend on
// the scale. The rabbit is authored at height 15 and speed 17; at scale 2 it is 30 cells tall and
// moves 34 cells/s, still about 1.13 of its heights per second. Scaling only one of the two would
// break that ratio. Rows authored with speed 0, such as the plants, the cannon and the magnet,
// remain at 0 for any finite scale, so a test for a zero speed gives the same answer before and
// after scaling.
float Species::Speed() const { return speed * SpeciesTable::BodyScale; }

namespace {

// Name, asset, category, behaviour, height, speed, frames; one row per index.
constexpr std::array<Species, SpeciesTable::Count> kRows = {{
    {"Goldfish", "Goldfish", "Fish", "Swims in water", 9, 12, 4},  // 0
    {"Ginger cat", "Cat", "Pets", "Hunts fish and flies; water extinguishes fur; oil fuels burning", 14, 8, 4},  // 1
    {"Golden retriever", "Dog", "Pets", "Walks on terrain and eats fish; reacts to water, burial and heat", 18, 10, 4},  // 2
    {"Red deer", "Deer", "Animals", "Grazes ferns and flees T. rex; reacts to water, burial and heat", 26, 11, 4},  // 3
    {"Monarch", "Butterfly", "Insects", "Flies above the terrain", 8, 17, 4},  // 4
    {"Fern", "Fern", "Plants", "Grows near water", 25, 0, 1},  // 5
    {"T. rex", "Dinosaur", "Dinosaurs", "Hunts humans, pets and deer; water, oil and heat affect its body", 38, 7, 4},  // 6
    {"Researcher", "Human", "Humans", "Walks and flees predators", 27, 9, 4},  // 7
    {"Web spider", "Spider", "Spiders", "Builds a web and catches flies", 9, 14, 4},  // 8
    {"Housefly", "Fly", "Insects", "Avoids swatting humans; spiders catch it", 5, 24, 4},  // 9
    {"Field mouse", "Mouse", "Pets", "Flees cats and owls; nibbles seeds and flowers", 10, 16, 4},  // 10
    {"Lion", "Lion", "Animals", "Roars, hunts, and claws at cage walls", 30, 12, 4},  // 11
    {"Elephant", "Elephant", "Animals", "Grazes plants; tramples cars and people in its path", 44, 7, 4},  // 12
    {"Robin", "Bird", "Birds", "Flies around obstacles and catches insects", 12, 22, 4},  // 13
    {"Triceratops", "Triceratops", "Dinosaurs", "Grazes and fights nearby rival dinosaurs", 35, 9, 4},  // 14
    {"Meadow grass", "Grass", "Plants", "Sways, grows near water and feeds grazers", 13, 0, 4},  // 15
    {"Wildflowers", "Flowers", "Plants", "Attract butterflies and bees for pollination", 20, 0, 4},  // 16
    {"Sunflower", "Sunflower", "Plants", "Tall swaying flower; attracts pollinators", 34, 0, 4},  // 17
    {"Rabbit", "Rabbit", "Pets", "Hops, grazes and flees predators", 15, 17, 4},  // 18
    {"Honeybee", "Bee", "Insects", "Visits and pollinates flowers; flees birds", 6, 20, 4},  // 19
    {"Pond frog", "Frog", "Animals", "Hops and catches nearby flies", 10, 11, 4},  // 20
    {"Tortoise", "Turtle", "Animals", "Slow grazer with a protective shell", 13, 3, 4},  // 21
    {"City car", "Car", "Objects", "Solid prop; elephants crush it, heat damages it", 20, 0, 4},  // 22
    {"Barn owl", "Owl", "Birds", "Flies, hunts mice and avoids larger predators", 18, 17, 4},  // 23
    {"Rose", "Rose", "Plants", "Blooms, drinks water and attracts pollinators", 24, 0, 4},  // 24
    {"Tulip", "Tulip", "Plants", "Opens in warmth and attracts pollinators", 20, 0, 4},  // 25
    {"Daisy patch", "Daisy", "Plants", "Spreads low flowers for bees and butterflies", 15, 0, 4},  // 26
    {"Lavender", "Lavender", "Plants", "Sways and attracts bees", 22, 0, 4},  // 27
    {"Cactus", "Cactus", "Plants", "Stores water and tolerates dry ground", 28, 0, 4},  // 28
    {"Lily pad", "LilyPad", "Plants", "Floats on water and shelters pond life", 10, 0, 4},  // 29
    {"Apple tree", "AppleTree", "Plants", "Grows fruit after pollination", 44, 0, 4},  // 30
    {"Cherry tree", "CherryTree", "Plants", "Drops blossom after pollination", 42, 0, 4},  // 31
    {"Mushroom", "Mushroom", "Plants", "Grows in damp shade", 12, 0, 4},  // 32
    {"Pumpkin vine", "Pumpkin", "Plants", "Creeps along wet soil and grows fruit", 15, 0, 4},  // 33
    {"Bamboo", "Bamboo", "Plants", "Grows tall beside water", 43, 0, 4},  // 34
    {"Water lily", "WaterLily", "Plants", "Floats and flowers on ponds", 12, 0, 4},  // 35
    {"Bluebells", "Bluebell", "Plants", "Swaying woodland flowers", 18, 0, 4},  // 36
    {"Mallard duck", "Duck", "Birds", "Swims, walks and eats pond insects", 15, 12, 4},  // 37
    {"Swan", "Swan", "Birds", "Swims and protects nearby young", 23, 10, 4},  // 38
    {"Koi carp", "Koi", "Fish", "Swims in water and eats pond insects", 13, 14, 4},  // 39
    {"Garden snail", "Snail", "Insects", "Crawls over wet ground and eats leaves", 7, 3, 4},  // 40
    {"Ladybird", "Ladybird", "Insects", "Flies between plants and eats pests", 5, 19, 4},  // 41
    {"Dragonfly", "Dragonfly", "Insects", "Flies over water and hunts flies", 7, 25, 4},  // 42
    {"Red squirrel", "Squirrel", "Animals", "Climbs, gathers seeds and flees predators", 14, 16, 4},  // 43
    {"Hedgehog", "Hedgehog", "Animals", "Forages for insects and curls under threat", 10, 8, 4},  // 44
    {"Pony", "Pony", "Pets", "Walks, grazes and flees fire", 25, 11, 4},  // 45
    {"Pygmy goat", "Goat", "Pets", "Climbs and grazes garden plants", 20, 12, 4},  // 46
    {"Red fox", "Fox", "Animals", "Hunts mice and rabbits", 18, 15, 4},  // 47
    {"Penguin", "Penguin", "Birds", "Walks on cold ground and swims", 18, 9, 4},  // 48
    {"Grey wolf", "Wolf", "Animals", "Tracks deer and rabbits; can be driven away by fire", 27, 14, 4},  // 49
    {"Chestnut horse", "Horse", "Pets", "Walks and nibbles grass without destroying it", 29, 12, 4},  // 50
    {"Dairy cow", "Cow", "Animals", "Grazes gently and retreats from predators", 27, 7, 4},  // 51
    {"Hen", "Chicken", "Birds", "Walks, pecks insects and avoids foxes", 14, 10, 4},  // 52
    {"Golden eagle", "Eagle", "Birds", "Soars and catches mice, rabbits and insects", 23, 21, 4},  // 53
    {"Pipistrelle bat", "Bat", "Birds", "Flutters and catches flying insects", 11, 22, 4},  // 54
    {"Garden ant", "Ant", "Insects", "Crawls and nibbles nearby plants", 4, 7, 4},  // 55
    {"Stag beetle", "Beetle", "Insects", "Flies between flowers and pollinates them", 8, 13, 4},  // 56
    {"Crocodile", "Crocodile", "Animals", "Stalks the water edge and catches pond life", 26, 8, 4},  // 57
    {"Reef shark", "Shark", "Fish", "Swims toward fish and catches them underwater", 25, 18, 4},  // 58
    {"Atlantic salmon", "Salmon", "Fish", "Swims in schools and escapes larger fish", 13, 17, 4},  // 59
    {"Shore crab", "Crab", "Animals", "Scuttles across beaches and catches insects", 8, 9, 4},  // 60
    {"Delivery truck", "Truck", "Objects", "Rolls across firm ground and brakes for wildlife", 25, 11, 4},  // 61
    {"Farm tractor", "Tractor", "Objects", "Rolls over soil, gently turning the top layer", 27, 7, 4},  // 62
    {"City bus", "Bus", "Objects", "Drives along the ground and stops for people", 28, 9, 4},  // 63
    {"Fire engine", "FireEngine", "Objects", "Sprays water onto nearby fire", 27, 10, 4},  // 64
    {"Giant panda", "Panda", "Animals", "Ambles between plants and eats bamboo", 25, 7, 4},  // 65
    {"Giraffe", "Giraffe", "Animals", "Browses tall plants and strides over low obstacles", 48, 9, 4},  // 66
    {"Zebra", "Zebra", "Animals", "Grazes in herds and flees large predators", 28, 13, 4},  // 67
    {"Bottlenose dolphin", "Dolphin", "Fish", "Swims quickly and chases small fish", 21, 20, 4},  // 68
    {"Giant octopus", "Octopus", "Fish", "Glides along pools and catches fish and crabs", 19, 10, 4},  // 69
    {"Grass snake", "Snake", "Animals", "Slithers after frogs, mice and insects", 9, 14, 4},  // 70
    {"White rhino", "Rhino", "Animals", "Charges predators and crushes light obstacles", 35, 10, 4},  // 71
    {"Silverback gorilla", "Gorilla", "Animals", "Forages, displays and protects nearby animals", 31, 8, 4},  // 72
    {"Peacock", "Peacock", "Birds", "Fans its animated tail and pecks insects", 24, 11, 4},  // 73
    {"Flamingo", "Flamingo", "Birds", "Wades in shallow water and hunts pond insects", 31, 9, 4},  // 74
    {"Ankylosaurus", "Ankylosaurus", "Dinosaurs", "Defends itself with an armoured tail club", 31, 7, 4},  // 75
    {"Velociraptor", "Raptor", "Dinosaurs", "Runs in pursuit of small animals and rivals dinosaurs", 25, 18, 4},  // 76
    {"Ambulance", "Ambulance", "Objects", "Drives across firm ground and brakes around life", 25, 12, 4},  // 77
    {"Bulldozer", "Bulldozer", "Objects", "Pushes loose material and can be crushed by elephants", 28, 6, 4},  // 78
    {"Launch rocket", "Rocket", "Objects", "A tall launch vehicle that ignites beside fire", 43, 0, 4},  // 79
    {"Bengal tiger", "Tiger", "Animals", "Stalks deer, zebra and smaller grazing animals", 30, 15, 4},  // 80
    {"Polar bear", "PolarBear", "Animals", "Hunts seals and fish beside cold pools", 34, 11, 4},  // 81
    {"Red kangaroo", "Kangaroo", "Animals", "Bounds across open ground and grazes plants", 29, 16, 4},  // 82
    {"Koala", "Koala", "Animals", "Climbs slowly and feeds on nearby trees", 20, 5, 4},  // 83
    {"Hippopotamus", "Hippo", "Animals", "Wades through pools and charges nearby threats", 32, 8, 4},  // 84
    {"Dromedary camel", "Camel", "Animals", "Crosses hot dry ground and browses plants", 35, 10, 4},  // 85
    {"Harbour seal", "Seal", "Fish", "Dives after fish and rests beside pools", 18, 15, 4},  // 86
    {"Blue whale", "Whale", "Fish", "Glides through deep water and surfaces to breathe", 38, 12, 4},  // 87
    {"Green sea turtle", "SeaTurtle", "Fish", "Swims gently and browses water plants", 17, 8, 4},  // 88
    {"Scarlet macaw", "Macaw", "Birds", "Flies between flowers and spreads pollen", 18, 21, 4},  // 89
    {"Toucan", "Toucan", "Birds", "Flies between trees, flowers and insects", 17, 18, 4},  // 90
    {"Ostrich", "Ostrich", "Birds", "Runs on the ground and pecks insects", 31, 18, 4},  // 91
    {"Praying mantis", "Mantis", "Insects", "Stalks and catches smaller flying insects", 10, 12, 4},  // 92
    {"Mosquito", "Mosquito", "Insects", "Flies near animals and is hunted by frogs and mantises", 4, 23, 4},  // 93
    {"Orchid", "Orchid", "Plants", "Blooms after watering and attracts pollinators", 22, 0, 4},  // 94
    {"Oak tree", "Oak", "Plants", "A broad tree that grows near water and shelters wildlife", 48, 0, 4},  // 95
    {"Police car", "PoliceCar", "Objects", "Patrols firm ground, brakes for life and flashes a siren", 21, 15, 4},  // 96
    {"Excavator", "Excavator", "Objects", "Scoops and shifts loose sand, soil and powders", 31, 6, 4},  // 97
    {"Steam locomotive", "Locomotive", "Objects", "Rolls across firm ground with animated rods and steam", 29, 10, 4},  // 98
    {"Firework cannon", "FireworkCannon", "Objects", "Loads pyrotechnic grains and launches a firework when lit", 25, 0, 4},  // 99
    {"Clouded leopard", "Leopard", "Animals", "Stalks grazing animals and climbs over rough ground", 27, 16, 4},  // 100
    {"River otter", "Otter", "Animals", "Swims after fish and scampers along the bank", 16, 15, 4},  // 101
    {"Bull moose", "Moose", "Animals", "Browses plants and stands its ground against predators", 39, 9, 4},  // 102
    {"American bison", "Bison", "Animals", "Grazes in open ground and charges nearby threats", 34, 8, 4},  // 103
    {"Llama", "Llama", "Pets", "Walks with livestock and browses flowers and grass", 28, 10, 4},  // 104
    {"Woolly sheep", "Sheep", "Pets", "Grazes gently and flees large predators", 20, 8, 4},  // 105
    {"Farm pig", "Pig", "Pets", "Roots through soil and eats garden plants", 18, 9, 4},  // 106
    {"Grey donkey", "Donkey", "Pets", "Walks steadily, grazes and avoids fire", 25, 9, 4},  // 107
    {"Raccoon", "Raccoon", "Animals", "Forages for insects and scraps after dark", 15, 12, 4},  // 108
    {"European badger", "Badger", "Animals", "Digs, forages and hunts insects and mice", 16, 9, 4},  // 109
    {"Bornean orangutan", "Orangutan", "Animals", "Climbs, forages and feeds on fruiting plants", 30, 7, 4},  // 110
    {"Brown bear", "BrownBear", "Animals", "Catches fish and pursues smaller land animals", 34, 11, 4},  // 111
    {"European lobster", "Lobster", "Fish", "Walks along pool floors and catches small pond life", 11, 7, 4},  // 112
    {"Moon jellyfish", "Jellyfish", "Fish", "Pulses through water and stings nearby prey", 14, 8, 4},  // 113
    {"Long-snouted seahorse", "Seahorse", "Fish", "Drifts upright through plants and sheltered water", 10, 7, 4},  // 114
    {"Pteranodon", "Pteranodon", "Dinosaurs", "Soars over obstacles and dives after fish", 28, 23, 4},  // 115
    {"Stegosaurus", "Stegosaurus", "Dinosaurs", "Grazes and fights rival dinosaurs with its tail", 34, 7, 4},  // 116
    {"Rescue helicopter", "Helicopter", "Objects", "Flies over the world and drops water onto fire", 27, 18, 4},  // 117
    {"Sailing dinghy", "Sailboat", "Objects", "Glides across water and turns at the shore", 22, 10, 4},  // 118
    {"Fuel tanker", "FuelTanker", "Objects", "Carries diesel; fire can rupture and ignite its tank", 27, 10, 4},  // 119
    {"Cheetah", "Cheetah", "Animals", "Sprints after rabbits and grazing animals", 27, 24, 4},  // 120
    {"Chimpanzee", "Chimpanzee", "Animals", "Forages from fruit trees and protects nearby troop members", 28, 10, 4},  // 121
    {"Orca", "Orca", "Fish", "Powerful marine hunter that pursues fish and seals", 30, 22, 4},  // 122
    {"Manta ray", "MantaRay", "Fish", "Glides through open water with broad flapping fins", 20, 17, 4},  // 123
    {"Firefly", "Firefly", "Insects", "Flies among plants with a pulsing natural light", 5, 21, 4},  // 124
    {"Earthworm", "Earthworm", "Insects", "Crawls through damp soil and leaves rich compost", 12, 7, 4},  // 125
    {"Venus flytrap", "VenusFlytrap", "Plants", "Snaps shut on flies and mosquitoes that approach", 18, 0, 4},  // 126
    {"Snow leopard", "SnowLeopard", "Animals", "Climbs cold terrain and stalks sheep and rabbits", 26, 16, 4},  // 127
    {"Firefighter", "Firefighter", "Humans", "Finds nearby flames and sprays them with water", 27, 12, 4},  // 128
    {"Research submarine", "Submarine", "Objects", "Cruises through water and illuminates nearby sea life", 24, 14, 4},  // 129
    {"Ruby hummingbird", "Hummingbird", "Birds", "Hovers between flowers and carries pollen across the garden", 8, 28, 4},  // 130
    {"Brachiosaurus", "Brachiosaurus", "Dinosaurs", "Browses tall plants and defends itself against rival dinosaurs", 50, 7, 4},  // 131
    {"Meerkat", "Meerkat", "Animals", "Stands watch, forages and catches insects on the ground", 15, 13, 4},  // 132
    {"Axolotl", "Axolotl", "Fish", "Swims through sheltered pools and hunts tiny pond animals", 10, 12, 4},  // 133
    {"Bomb disposal robot", "BombRobot", "Objects", "Rolls toward nearby explosives and blankets them with suppressant", 16, 9, 4},  // 134
    {"Electric eel", "ElectricEel", "Fish", "Hunts small pond life and releases a visible pulse when threatened", 12, 13, 4},  // 135
    {"Beaver", "Beaver", "Animals", "Gnaws fallen wood into chips and carries material around the habitat", 18, 10, 4},  // 136
    {"Komodo dragon", "Komodo", "Animals", "Low stalking hunter that pursues rodents, birds and rabbits", 24, 12, 4},  // 137
    {"Pufferfish", "Pufferfish", "Fish", "Inflates its spined body when a large marine predator approaches", 11, 10, 4},  // 138
    {"Wildfire water tender", "WaterTender", "Objects", "Carries a large tank and sprays a broad water curtain over nearby flames", 20, 12, 4},  // 139
    {"Red panda", "RedPanda", "Animals", "Climbs through bamboo and fruit trees, then flees larger predators", 18, 13, 4},  // 140
    {"Capybara", "Capybara", "Animals", "Grazes beside pools and cools itself in shallow water", 19, 9, 4},  // 141
    {"Canada goose", "Goose", "Birds", "Flies between ponds and defends nearby water birds", 18, 17, 4},  // 142
    {"Hammerhead shark", "Hammerhead", "Fish", "Patrols open water and hunts fish with a wide sweeping head", 27, 19, 4},  // 143
    {"Chambered nautilus", "Nautilus", "Fish", "Pulses through sheltered water and retreats from marine hunters", 12, 8, 4},  // 144
    {"Leafcutter ant", "Leafcutter", "Insects", "Carries leaf fragments and turns plant cuttings into compost", 5, 8, 4},  // 145
    {"Allosaurus", "Allosaurus", "Dinosaurs", "Hunts large land animals and visibly fights rival dinosaurs", 37, 12, 4},  // 146
    {"Parasaurolophus", "Parasaurolophus", "Dinosaurs", "Browses plants and uses its crest when facing predators", 35, 10, 4},  // 147
    {"Monster truck", "MonsterTruck", "Objects", "Rolls over rough terrain and crushes abandoned light vehicles", 30, 13, 4},  // 148
    {"Rescue drone", "RescueDrone", "Objects", "Flies to nearby fires and drops suppressant foam from above", 14, 22, 4},  // 149
    {"Volcano vent", "Volcano", "Objects", "Builds pressure, then releases simulated lava, ash and smoke", 32, 0, 4},  // 150
    {"Storm cloud", "StormCloud", "Objects", "Drifts overhead and sends visible lightning toward conductive material", 18, 15, 4},  // 151
    {"Depth charge", "DepthCharge", "Objects", "Sinks through water before producing an underwater shockwave", 14, 0, 4},  // 152
    {"Offshore oil rig", "OilRig", "Objects", "A working platform that spills and ignites oil when its structure burns", 35, 0, 4},  // 153
    {"Firework launcher", "FireworkLauncher", "Objects", "Launches a fan of simulated fireworks after its fuse catches", 24, 0, 4},  // 154
    {"Giant anteater", "Anteater", "Animals", "Sweeps the ground with its long snout and catches ants", 24, 10, 4},  // 155
    {"Snowy owl", "SnowyOwl", "Birds", "Glides over the habitat and hunts mice and insects", 19, 20, 4},  // 156
    {"Atlantic walrus", "Walrus", "Fish", "Swims through cold pools and forages along the bottom", 25, 10, 4},  // 157
    {"Diplodocus", "Diplodocus", "Dinosaurs", "Browses plants with a long animated neck and defends itself from rivals", 46, 7, 4},  // 158
    {"Tesla coil", "TeslaCoil", "Objects", "Builds charge and arcs toward nearby conductive material", 27, 0, 4},  // 159
    {"Meteor", "Meteor", "Objects", "Falls from the sky, leaves a hot trail and creates a crater blast", 17, 0, 4},  // 160
    {"Tornado", "Tornado", "Objects", "Crosses the world while lifting loose material and pushing nearby bodies", 30, 15, 4},  // 161
    {"Geyser", "Geyser", "Objects", "Cycles between quiet pressure and tall eruptions of water and steam", 24, 0, 4},  // 162
    {"Water tap", "WaterTap", "Objects", "Pours a steady stream of water from its spout", 16, 0, 4},  // 163
    {"Black hole", "BlackHole", "Objects", "Hovers, pulls loose matter inward and swallows its core", 18, 0, 4},  // 164
    {"Mega bomb", "MegaBomb", "Objects", "Any flame lights its fuse for a huge, powerful blast", 14, 0, 4},  // 165
    {"Wind fan", "WindFan", "Objects", "Blows grains, liquids and gases away from its face", 20, 0, 4},  // 166
    {"Freeze ray", "FreezeRay", "Objects", "Fires an icy beam that freezes water, cools lava and puts out flames", 16, 0, 4},  // 167
    {"Flamethrower", "Flamethrower", "Objects", "Blasts pulses of flame that light whatever they reach", 16, 0, 4},  // 168
    {"Magnet", "Magnet", "Objects", "Pulls iron, nickel, cobalt and iron filings, and tugs nearby vehicles", 18, 0, 4},  // 169
    {"Jack-o'-lantern", "JackOLantern", "Objects", "Lights up from nearby flames and spits glowing embers until it is doused", 14, 0, 4},  // 170
    {"Ghost", "Ghost", "Objects", "Floats through walls, spooks nearby animals and snuffs out small flames", 18, 0, 4},  // 171
}};

}  // namespace

// Returns a view over the static array, without copying a row. The array lasts for the whole
// program, so the span and references taken from it stay valid, and its elements are const, so
// callers can't edit a species through it. Position in the span equals species index: element 0 is
// the goldfish and element 171 the ghost. A loop that needs the index must keep its own counter,
// because a row doesn't carry one. The array is constexpr, so it is already filled in when other
// static objects are being constructed. Its size always matches the declared count: extra rows
// don't compile, and neither do missing ones, since a species has no default constructor.
std::span<const Species> SpeciesTable::Rows() { return kRows; }

// Looks up one species by its position and returns a reference into the static array, which stays
// valid for the life of the program. The numbers are the ones FoodWeb uses: index 1 gives the
// ginger cat and index 10 the field mouse, and the food web row for predator 1 lists 10 as prey,
// so FoodWeb::Eats(1, 10) is true. Unlike Eats, which answers false for an index out of range,
// this method has no value to return for one, so a valid index is a precondition and the caller
// must check any number it doesn't already know to be good.
const Species& SpeciesTable::At(int index) {
  // The check runs on the signed value, before the conversion below. It is active only in builds
  // that don't define NDEBUG, where a bad index stops the program here; with NDEBUG defined the
  // line expands to nothing. It documents the precondition and helps catch mistakes during
  // development, so callers can't use it as their range check, and its expression must stay free
  // of side effects.
  assert(Valid(index));
  // The cast matches the array's unsigned index type and relies on the precondition above: a
  // negative number doesn't stay negative but wraps to a very large one, so -1 would become the
  // largest std::size_t value. The subscript itself does no range check, and an index outside the
  // array is undefined behaviour rather than an exception.
  return kRows[static_cast<std::size_t>(index)];
}

}  // namespace Kestrum2D
