/*
 * Turns the campaign's static tables into CampaignLevel objects and answers lookups on them.
 * Levels() builds the list once through Build, and Get hands out pointers into that list, so they
 * stay valid for the rest of the run. The rectangle and hint lookups index their own rows by id
 * and fall back to fixed values when the id is out of range.
 */
#include "modes/campaign/CampaignCatalog.h"

#include <algorithm>

#include "modes/campaign/CampaignTables.h"
#include "world/AddedMaterials.h"

namespace Kestrum2D {

namespace {

CampaignLevel Build(const CampaignTables::LevelRow& row) {
  CampaignLevel level;
  level.Id = row.id;
  // Ids run through the rooms in order: id 13 is level 2 of room 3, since 13 / 4 = 3 and 13 % 4 +
  // 1 = 2.
  level.Room = row.id / 4;
  level.Number = row.id % 4 + 1;
  level.ActionBudget = row.budget;
  level.Target = row.target;
  level.TargetSpecies = row.targetSpecies;
  level.Title = row.title;
  // Texts are matched by position, not by a key, so LevelTexts must follow the order of the ids
  // and have an entry for each level.
  const CampaignTables::LevelText& text = CampaignTables::LevelTexts()[static_cast<std::size_t>(row.id)];
  level.Objective = text.objective;
  level.Hint = text.hint;
  level.Goal = row.goal;
  level.Failure = CampaignLevel::FailureFor(row.goal);
  level.Tools = row.tools;
  level.TimeLimit = row.timeLimit;
  level.HoldSeconds = row.hold;
  level.SilverSeconds = row.silver;
  level.GoldSeconds = row.gold;
  level.Region = row.region;
  for (const CampaignTables::StockRow& stock : CampaignTables::StockRows())
    if (stock.level == row.id) level.Stock.push_back({stock.token, stock.cells});
  return level;
}

}  // namespace

const std::vector<CampaignRoom>& CampaignCatalog::Rooms() { return CampaignTables::RoomRows(); }

const std::vector<CampaignLevel>& CampaignCatalog::Levels() {
  static const std::vector<CampaignLevel> levels = [] {
    std::vector<CampaignLevel> built;
    for (const CampaignTables::LevelRow& row : CampaignTables::LevelRows()) built.push_back(Build(row));
    return built;
  }();
  return levels;
}

const CampaignLevel* CampaignCatalog::Get(int id) {
  if (id < 0 || id >= LevelCount) return nullptr;
  // The position in the list stands for the id, which holds only while LevelRows is sorted by id
  // without gaps.
  return &Levels()[static_cast<std::size_t>(id)];
}

int CampaignCatalog::IronFilings() {
  // The search runs on the first call only; its result is kept, even when it is -1.
  static const int code = [] {
    for (int c = AddedMaterials::First; c <= AddedMaterials::Last; ++c) {
      const AddedMaterial* m = AddedMaterials::ByCode(c);
      if (m != nullptr && m->Name == "Iron Filings") return c;
    }
    return -1;
  }();
  return code;
}

Engine::Rect CampaignCatalog::ViewBounds(int id) {
  const auto& rows = CampaignTables::ViewRows();
  if (id < 0 || id >= static_cast<int>(rows.size())) return {112, 0, 108, 108};
  const CampaignTables::ViewRow& row = rows[static_cast<std::size_t>(id)];
  return {row.x, 0, row.width, row.height};
}

Engine::Rect CampaignCatalog::CloseBounds(int id) {
  switch (id) {
    case 8: return {90, 50, 115, 55};
    case 9: return {91, 47, 112, 66};
    case 10: return {99, 56, 99, 106};
    case 11:
    case 19: return {0, 0, 320, 100};
    default: break;
  }
  // Other levels get the middle 70% of their view: a view at x 112 that is 108 wide gives x 128.2
  // and width 75.6.
  const Engine::Rect v = ViewBounds(id);
  return {v.x + 0.5f * v.width - 0.35f * v.width, v.y + 0.5f * v.height - 0.35f * v.height, 0.7f * v.width,
          0.7f * v.height};
}

Engine::Vec2 CampaignCatalog::InitialCursor(const CampaignLevel& level) {
  if (level.Id == 11) return {57, 27};
  const CellBox& r = level.Region;
  return {static_cast<float>(r.x) + 0.5f * static_cast<float>(r.w), static_cast<float>(r.y) + 0.5f * static_cast<float>(r.h)};
}

bool LevelHints::TryGet(int id, Spot& spot) {
  const auto& rows = CampaignTables::HintRows();
  if (id < 0 || id >= static_cast<int>(rows.size())) {
    spot = Spot{};
    return false;
  }
  spot = rows[static_cast<std::size_t>(id)];
  return true;
}

}  // namespace Kestrum2D
