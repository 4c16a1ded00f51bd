#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Kestrum2D {

enum class CampaignGoal : std::int32_t {
  FillBasin = 0,
  Quench = 1,
  DissolveGate = 2,
  Freeze = 3,
  RescueBody = 4,
  Pollinate = 5,
  Grow = 6,
  FishHabitat = 7,
  Power = 8,
  Fireworks = 9,
  Delivery = 10,
  Demolish = 11,
  Burn = 12,
  Collect = 13,
};

// An integer rectangle of cells: x, y of the lower-left cell, width and height.
struct CellBox {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const CellBox&, const CellBox&) = default;
};

struct CampaignRoom {
  std::int32_t Id = 0;
  std::string Name;
  std::string Subtitle;
  std::string Glyph;
  std::array<float, 4> Accent{};  // r, g, b, a
};

// A material allowance of one level: at most `cells` cells of `token`.
struct StockAllowance {
  std::int32_t token = 0;
  std::int32_t cells = 0;
};

// One authored campaign level. Positions are room coordinates (x from the room's left edge,
// y from the bottom row of the grid).
class CampaignLevel {
 public:
  std::int32_t Id = 0;
  std::int32_t Room = 0;
  std::int32_t Number = 1;  // 1..4 inside its room
  std::int32_t ActionBudget = 0;
  std::int32_t Target = 0;
  std::int32_t TargetSpecies = -1;
  std::string Title, Objective, Hint, Failure;
  CampaignGoal Goal = CampaignGoal::FillBasin;
  std::vector<std::int32_t> Tools;  // drawer order; the first is selected at start
  float TimeLimit = 0, HoldSeconds = 0, SilverSeconds = 0, GoldSeconds = 0;
  CellBox Region;
  std::vector<StockAllowance> Stock;

  // The most actions a three-star run may use, and the whole budget in hard mode.
  std::int32_t GoldActions() const { return ActionBudget / 2 > 2 ? ActionBudget / 2 : 2; }
  bool Allows(int token) const;
  // Cells of the material this level allows, -1 for unlimited.
  std::int32_t StockLimit(int token) const;
  // What the player must do before a run counts, and what must then hold.
  std::string QualifyingAction() const;
  std::string StabilityAction() const;

  // The failure text of a goal.
  static std::string FailureFor(CampaignGoal goal);
};

}  // namespace Kestrum2D
