#include "render/SkyThemes.h"

namespace Kestrum2D {

namespace {

// bottom, middle, top, features
const SkyTheme themes[SkyThemes::Count] = {
    {{36, 56, 100}, {20, 31, 57}, {12, 20, 42}, SkyGrid},                         // 0 Lab
    {{255, 206, 128}, {245, 154, 107}, {104, 76, 160}, SkySun | SkyClouds},       // 1 Sunset
    {{54, 66, 126}, {30, 42, 90}, {10, 16, 44}, SkyStars | SkyMoon},              // 2 Night
    {{14, 70, 106}, {30, 127, 160}, {84, 192, 220}, SkyRays},                     // 3 Underwater
    {{26, 16, 60}, {10, 8, 32}, {4, 3, 16}, SkyStars},                            // 4 Space
    {{40, 128, 112}, {13, 51, 64}, {6, 24, 34}, SkyStars | SkyAurora},            // 5 Aurora
    {{204, 189, 255}, {246, 196, 232}, {250, 189, 219}, SkyClouds},               // 6 Candy
    {{242, 102, 26}, {110, 20, 16}, {60, 10, 12}, SkyEmbers},                     // 7 Volcano
    {{115, 89, 153}, {40, 22, 70}, {20, 10, 40}, SkyStars | SkyMoon},             // 8 Spooky
    {{222, 248, 255}, {159, 230, 255}, {84, 178, 250}, SkySun | SkyClouds},       // 9 Day
};

// Accent of each campaign room, in room order.
const uint8_t roomAccents[7][3] = {
    {79, 227, 255},   // Matter
    {94, 242, 185},   // Garden
    {255, 198, 92},   // Power
    {255, 122, 158},  // Garage
    {169, 139, 255},  // Chaos lab
    {255, 162, 92},   // Toy workshop
    {127, 168, 255},  // Wild forces
};

}  // namespace

const SkyTheme& SkyThemes::Theme(int id) { return themes[id >= 0 && id < Count ? id : 0]; }

const uint8_t* SkyThemes::RoomAccent(int room) { return room >= 1 && room <= 7 ? roomAccents[room - 1] : nullptr; }

}  // namespace Kestrum2D
