/*
 * Holds the fixed data of the daily tasks and weekly themes as parallel tables joined by row
 * number. DailyRules::Pick returns row numbers of Pool, and the same number in Counter gives the
 * value that task watches. The four week tables share the theme number in the same way. Changing
 * the row order changes which tasks a date brings.
 */
#include "progress/DailyRules.h"

namespace Kestrum2D {

// One row per task: title, glyph, goal; the counter each watches is the row of Counter.
const std::array<DailyRules::Task, DailyRules::PoolSize> DailyRules::Pool = {{
    {"Cause 3 explosions", "Spark", 3},
    {"Cool lava 40 times", "Water", 40},
    {"Set 150 things alight", "Fire", 150},
    {"Grow plants 25 times", "Leaf", 25},
    {"Corrode 80 cells with acid", "Warn", 80},
    {"Launch 2 fireworks", "Spark", 2},
    {"Light up a lamp", "Power", 1},
    {"Make 2 new discoveries", "Star", 2},
    {"Let bees pollinate 3 flowers", "Leaf", 3},
    {"Put out a burning animal", "Water", 1},
    {"Start 2 animal chases", "Paw", 2},
    {"Earn a star in any room", "Star", 1},
    {"Win a playground", "Car", 1},
    {"Cause 8 explosions", "Spark", 8},
    {"Cool lava 150 times", "Water", 150},
    {"Set 400 things alight", "Fire", 400},
    {"Grow plants 60 times", "Leaf", 60},
    {"Corrode 200 cells with acid", "Warn", 200},
    {"Burst 3 fireworks", "Spark", 3},
    {"Make 4 new discoveries", "Star", 4},
    {"Let bees pollinate 6 times", "Leaf", 6},
    {"Reach a chain reaction of 60", "Fire", 60},
    {"Watch a predator catch a meal", "Paw", 1},
    {"Earn 3 room stars", "Star", 3},
    {"Win 2 playgrounds", "Car", 2},
    {"Beat today's room challenge", "Star", 1},
}};

// Entry n belongs to row n of Pool: entry 13 is Explosions, for the goal of 8. A missing entry
// would still compile and read as 0, which is Explosions.
const std::array<std::int32_t, DailyRules::PoolSize> DailyRules::Counter = {
    Explosions, Cooled, Burned, Grown,     Corroded, Launched,   LampLit, Discoveries, Pollinated,
    Extinguished, Chases, RoomStars, Playgrounds, Explosions, Cooled,   Burned,  Grown,       Corroded,
    Burst,      Discoveries, Pollinated, ChainTotal, Eaten,    RoomStars, Playgrounds, ChallengeWon,
};

// Weekly themes 0..3 are drawn by the week key; 4 is the seasonal one.
const std::array<std::string_view, DailyRules::WeekThemes> DailyRules::WeekTitles = {
    "Big Bang Week", "Fire Week", "Ice & Steam Week", "Garden Week", "Spooky Week"};
// These texts spell out the numbers of WeekTargets, so both must change together.
const std::array<std::string_view, DailyRules::WeekThemes> DailyRules::WeekGoals = {
    "Cause 40 explosions this week", "Set 2,000 things alight this week", "Cool lava 800 times this week",
    "Grow plants 300 times this week", "Set 1,500 things alight this spooky week"};
// Burned serves themes 1 and 4, so the theme number, not the counter, must select the target: 2000
// or 1500.
const std::array<std::int32_t, DailyRules::WeekThemes> DailyRules::WeekCounters = {Explosions, Burned, Cooled,
                                                                                    Grown, Burned};
const std::array<std::int32_t, DailyRules::WeekThemes> DailyRules::WeekTargets = {40, 2000, 800, 300, 1500};

}  // namespace Kestrum2D
