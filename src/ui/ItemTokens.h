#pragma once

#include <string>

namespace Kestrum2D {

// Item tokens: a material code below 1000, or 1000 + species index for a body.
struct ItemTokens {
  static constexpr int LifeOffset = 1000;

  // A material code 0 .. the last added code, or a species token.
  static bool Valid(int token);
  // Records before version 2 numbered species 200 + index.
  static int Migrate(int token, int version);
  // The token of the current tool.
  static int CurrentTool(int selected, int selectedLife) { return selectedLife >= 0 ? selectedLife + LifeOffset : selected; }
  // The player-facing name of a token ("" for none).
  static std::string Name(int token);
  // What selecting a material code tells the player.
  static std::string MaterialNotice(int code);
  // What selecting a species tells the player.
  static std::string SpeciesNotice(int species);
};

}  // namespace Kestrum2D
