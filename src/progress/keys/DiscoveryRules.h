#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace Kestrum2D {

// Which material meetings enter the discoveries book, and how a pair is keyed and packed.
// Pure functions, shared by the material grid (which logs pairs) and the book (which reads them).
struct DiscoveryRules {
    // Every contact result except StableContact (0), Conducts (10), Pollinates (11),
    // Predation (12) and Crushes (13).
    static bool Collectable(std::int32_t result);

    // Authored meetings always count; generic ones only between two core materials (codes <= 32).
    static bool InBook(std::uint16_t a, std::uint16_t b, bool authored);

    // Unordered pair key: (smaller << 16) | larger.
    static std::uint32_t Key(std::uint16_t a, std::uint16_t b);

    // Keys written as (smaller << 8) | larger become 16 + 16-bit keys; current keys stay.
    static std::uint32_t MigrateKey(std::uint32_t key);

    // Log entry: (result << 32) | key, the key taken as unsigned 32-bit.
    static std::int64_t Pack(std::uint32_t key, std::int32_t result);
    static std::int32_t PackedKey(std::int64_t packed);
    static std::int32_t PackedResult(std::int64_t packed);

    // The two codes of a key: the lower in the high half, the higher in the low half.
    static std::uint16_t Low(std::int32_t key);
    static std::uint16_t High(std::int32_t key);
    // Lower code at least 1, higher not below it and below 1000.
    static bool ValidKey(std::int32_t key);

    // The book's families, by index: names and glyph keys.
    static constexpr int Families = 6;
    static const std::array<std::string_view, Families> FamilyNames;
    static const std::array<std::string_view, Families> FamilyIcons;
    // The family and the card verb of a contact result; Mix and "Reacts" for any other value.
    static std::int32_t Family(std::int32_t result);
    static std::string_view Verb(std::int32_t result);
};

}  // namespace Kestrum2D
