#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "modes/campaign/CampaignLevel.h"

namespace Kestrum2D {

// The fixed campaign: 7 rooms of 4 levels, level id 0..27, room = id / 4. Built on first use.
class CampaignCatalog {
 public:
  static constexpr std::int32_t Version = 1;
  static constexpr std::int32_t RoomCount = 7;
  static constexpr std::int32_t LevelCount = 28;

  static const std::vector<CampaignRoom>& Rooms();
  static const std::vector<CampaignLevel>& Levels();
  // The level, or null when id is outside 0..27.
  static const CampaignLevel* Get(int id);
  // The code of the added material named "Iron Filings", else -1.
  static int IronFilings();

  // Framing rectangles of a level in room coordinates: the whole view, the close-up, and where
  // the keyboard cursor starts.
  static Engine::Rect ViewBounds(int id);
  static Engine::Rect CloseBounds(int id);
  static Engine::Vec2 InitialCursor(const CampaignLevel& level);
};

// Where the hint overlay points: the tool and the room position.
class LevelHints {
 public:
  struct Spot {
    std::int32_t Token = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const Spot&, const Spot&) = default;
  };
  // True with the level's spot for id 0..27; false with a spot of zeros otherwise.
  static bool TryGet(int id, Spot& spot);
};

}  // namespace Kestrum2D
