/*
 * Declares plain row types and the functions that return each table by const reference, with rows
 * tied to levels by id or by position.
 */
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "modes/campaign/CampaignCatalog.h"
#include "modes/campaign/CampaignLevel.h"

// The raw rows of the campaign, one row a line; CampaignCatalog builds its records from them.
namespace Kestrum2D::CampaignTables {

// The rows are filled by position, so field order is part of the data: two swapped floats would
// still compile.
struct LevelRow {
  std::int32_t id;
  const char* title;
  CampaignGoal goal;
  std::int32_t target;
  std::int32_t targetSpecies;
  std::vector<std::int32_t> tools;
  std::int32_t budget;
  float timeLimit, hold, silver, gold;
  CellBox region;
};

struct LevelText {
  const char* objective;
  const char* hint;
};

struct StockRow {
  std::int32_t level, token, cells;
};

struct ViewRow {
  float x, width, height;
};

const std::vector<CampaignRoom>& RoomRows();
const std::vector<LevelRow>& LevelRows();
const std::vector<LevelText>& LevelTexts();
const std::vector<StockRow>& StockRows();
const std::vector<LevelHints::Spot>& HintRows();
const std::vector<ViewRow>& ViewRows();

}  // namespace Kestrum2D::CampaignTables
