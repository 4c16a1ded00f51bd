#pragma once
#include <utility>

#include "app/session/SavedWorld.h"

namespace Kestrum2D {

// The grid size rule and the reframing of a saved world into another size: the old grid is
// centred horizontally and anchored at the bottom, material that falls outside moves into the
// lowest free cells, and bodies, devices and firework particles move along.
//
// Every size these functions choose lies within the grid limits; a record that cannot be
// reframed raises InvalidDataError and is left as it was.
class CanvasResize {
 public:
  static constexpr int SandboxSpan = 3;
  static constexpr int MinWidth = 160;
  static constexpr int MaxWidth = 2048;
  static constexpr int MinHeight = 120;
  static constexpr int MaxHeight = 2048;
  static constexpr int AuthoredWidth = 320;

  struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
  };

  // Size for a canvas of the aspect (width / height), span canvases wide, holding `occupied`
  // non-empty cells.
  static Size Dimensions(float aspect, int occupied, int span);
  // The size rule for a record, grown (by one factor both ways, within the limits) until every
  // circuit device has room.
  static Size FitDimensions(const SavedWorld& saved, float aspect, int span);
  // The record reframed to the size: the source itself when the size is unchanged.
  static SavedWorld Reframe(const SavedWorld& source, int width, int height, bool extendGround);
  // The same for a campaign room (side walls Soil in room 1, else Stone, rebuilt in rows 1..9)
  // and a playground (Stone in rows 1..63, 1..11 for a pet rescue or a dinosaur divider): the
  // authored middle 320 columns are kept and the side walls are rebuilt for the new edges.
  static SavedWorld ReframeCampaign(const SavedWorld& source, int width, int height, int room);
  static SavedWorld ReframePlayground(const SavedWorld& source, int width, int height);
  // Copies one cell: material, corrosion (0 when a has none), life, temperature (20 when a has
  // none).
  static void CopyCell(const SavedWorld& a, int from, SavedWorld& b, int to);
  // Shift of the columns when a grid of width `from` becomes `to` wide.
  static int Shift(int from, int to) { return (to - from) / 2; }

  static void Validate(const SavedWorld& source);
};

}  // namespace Kestrum2D
