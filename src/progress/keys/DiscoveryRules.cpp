/*
 * Decides which material meetings count as discoveries and converts between two 16-bit codes, a
 * 32-bit pair key and a 64-bit log entry of key and result. Packing loses nothing, so the readers
 * get back what went in, except that a key forgets the order of its two codes. A small table gives
 * each contact result its family and verb.
 */
#include "progress/keys/DiscoveryRules.h"

namespace Kestrum2D {

bool DiscoveryRules::Collectable(std::int32_t result) {
    return result != 0 && !(result >= 10 && result <= 13);
}

bool DiscoveryRules::InBook(std::uint16_t a, std::uint16_t b, bool authored) {
    return authored || (a <= 32 && b <= 32);
}

std::uint32_t DiscoveryRules::Key(std::uint16_t a, std::uint16_t b) {
    // Sorting first gives both orders of a pair the same key: (5, 3) and (3, 5) both become
    // 0x00030005.
    const std::uint32_t lo = a < b ? a : b;
    const std::uint32_t hi = a < b ? b : a;
    return (lo << 16) | hi;
}

std::uint32_t DiscoveryRules::MigrateKey(std::uint32_t key) {
    // A key whose lower code is at least 1 exceeds 0xFFFF in the current layout, so the size alone
    // tells the layouts apart. An old 0x0305 becomes 0x00030005.
    if (key > 0xFFFFu) return key;
    return Key(static_cast<std::uint16_t>((key >> 8) & 0xFFu), static_cast<std::uint16_t>(key & 0xFFu));
}

std::int64_t DiscoveryRules::Pack(std::uint32_t key, std::int32_t result) {
    // Shift on unsigned so a negative result packs without undefined behaviour.
    const std::uint64_t packed =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(result)) << 32) | key;
    return static_cast<std::int64_t>(packed);
}

std::int32_t DiscoveryRules::PackedKey(std::int64_t packed) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(packed)));
}

std::int32_t DiscoveryRules::PackedResult(std::int64_t packed) {
    // The shift runs on unsigned bits, and the narrowing then restores the sign of a negative
    // result.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(packed) >> 32));
}

std::uint16_t DiscoveryRules::Low(std::int32_t key) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(key) >> 16);
}

std::uint16_t DiscoveryRules::High(std::int32_t key) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(key) & 0xFFFFu);
}

bool DiscoveryRules::ValidKey(std::int32_t key) {
    // The signed comparison also rejects negative keys. Since the higher code is not below the
    // lower, checking it against 1000 bounds both.
    return key >= 0x10000 && High(key) >= Low(key) && High(key) < 1000;
}

const std::array<std::string_view, DiscoveryRules::Families> DiscoveryRules::FamilyNames = {
    "Boom", "Fire", "Steam", "Freeze", "Corrode", "Mix"};
const std::array<std::string_view, DiscoveryRules::Families> DiscoveryRules::FamilyIcons = {
    "Spark", "Fire", "Water", "Heat", "Warn", "Matter"};

namespace {

struct ResultCard {
    std::int32_t family;
    std::string_view verb;
};

// Contact results 0..18: family and verb.
constexpr std::array<ResultCard, 19> ResultCards = {{
    {5, "Reacts"},     // StableContact
    {5, "Mixes"},      // Mixes
    {2, "Douses"},     // Extinguishes
    {3, "Freezes"},    // Freezes
    {2, "Melts"},      // Melts
    {2, "Boils"},      // Boils
    {1, "Burns"},      // Burns
    {4, "Dissolves"},  // Dissolves
    {0, "Boom!"},      // Explodes
    {1, "Ignites"},    // Ignites
    {5, "Reacts"},     // Conducts
    {5, "Reacts"},     // Pollinates
    {5, "Reacts"},     // Predation
    {5, "Reacts"},     // Crushes
    {5, "Soaks up"},   // Hydrates
    {5, "Dries"},      // Dries
    {4, "Fizzes"},     // Fizzes
    {5, "Grows"},      // Grows
    {4, "Rusts"},      // Oxidizes
}};

ResultCard CardOf(std::int32_t result) {
    // Results outside the table get the same card as StableContact, so a lookup cannot leave the
    // array.
    if (result < 0 || result >= static_cast<std::int32_t>(ResultCards.size())) return {5, "Reacts"};
    return ResultCards[static_cast<std::size_t>(result)];
}

}  // namespace

std::int32_t DiscoveryRules::Family(std::int32_t result) { return CardOf(result).family; }

std::string_view DiscoveryRules::Verb(std::int32_t result) { return CardOf(result).verb; }

}  // namespace Kestrum2D
