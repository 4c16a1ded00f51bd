#include "progress/keys/DiscoveryRules.h"

namespace Kestrum2D {

bool DiscoveryRules::Collectable(std::int32_t result) {
    return result != 0 && !(result >= 10 && result <= 13);
}

bool DiscoveryRules::InBook(std::uint16_t a, std::uint16_t b, bool authored) {
    return authored || (a <= 32 && b <= 32);
}

std::uint32_t DiscoveryRules::Key(std::uint16_t a, std::uint16_t b) {
    const std::uint32_t lo = a < b ? a : b;
    const std::uint32_t hi = a < b ? b : a;
    return (lo << 16) | hi;
}

std::uint32_t DiscoveryRules::MigrateKey(std::uint32_t key) {
    if (key > 0xFFFFu) return key;
    return ((key >> 8) << 16) | (key & 0xFFu);
}

std::int64_t DiscoveryRules::Pack(std::uint32_t key, std::int32_t result) {
    // Shift on unsigned so a negative result packs without undefined behaviour.
    const std::uint64_t packed =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(result)) << 32) | key;
    return static_cast<std::int64_t>(packed);
}

}  // namespace Kestrum2D
