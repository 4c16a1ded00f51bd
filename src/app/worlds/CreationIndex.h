#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrum2D {

// The index of "My worlds": which of the 12 slots hold a kept world, newest first, the day each
// slot was written and the slot the next snap fills. Saved as compact JSON keyed by field name.
struct CreationIndex {
  static constexpr int Slots = 12;

  std::int32_t version = 1;
  std::int32_t next = 0;
  std::vector<std::string> days;  // per slot "yyyy-MM-dd"; empty for a slot never used
  std::vector<std::int32_t> order;

  // Raises InvalidDataError("Invalid creations index") for text that is no index, a version of
  // 0 or less, or a record without `order` or `days`. No other check is made here.
  static CreationIndex Parse(const std::string& text);
  std::string ToJson() const;

  // Drops slots outside 0..11, repeats and slots whose world file is gone (`present`), makes
  // `days` 12 entries long and clamps `next` to 0..11.
  template <class Present>
  void Tidy(const Present& present) {
    std::vector<std::int32_t> kept;
    for (std::int32_t slot : order) {
      if (slot < 0 || slot >= Slots) continue;
      bool seen = false;
      for (std::int32_t k : kept) seen = seen || k == slot;
      if (!seen && present(slot)) kept.push_back(slot);
    }
    order = std::move(kept);
    days.resize(Slots);
    next = next < 0 ? 0 : next >= Slots ? Slots - 1 : next;
  }

  // A snap into slot `next`: the slot moves to the front of `order`, its day becomes `today`
  // and `next` moves on round the ring. Returns the slot written.
  int Keep(const std::string& today);
};

}  // namespace Kestrum2D
