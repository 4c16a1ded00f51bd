#pragma once

namespace Kestrum2D {

// The world picture kernels, registered in the engine's shader registry:
// "MaterialView" turns the packed data texture ("_MainTex"), "_Palette" and "_Fluid" into the
// picture at two pixels a cell, with the floats "_Clock", "_HeatView", "_Garden", "_Sky",
// "_SkyTheme" and "_Room". "WorldGlow" has four passes: 0 lights from the data texture into a
// small target, 1 and 2 blur across and up, 3 adds "_Glow" at "_Strength" to the picture
// ("_Dark" 1 for dark backdrops).
// Pass 0 takes an optional vector "_Rows" (first, last): only those target rows are lit again;
// passes 0 to 2 an optional vector "_Columns" (first, end): only those target columns are
// written (the others keep what they held). Pass 3 hands its bands of rows to the thread's
// ComposedRows sink, when there is one.
// Both take an optional vector "_Window" (u0, v0, u1, v1): the part of the world, in uv, that
// the target shows; without it the target shows the whole world.
// "MaterialView" also takes an optional float "_Reuse", an id from OpenReuse: the target holds
// what the last run with that id drew, so cells that look the same at any clock and whose data
// did not change keep their pixels. The owner resets the id whenever anything else wrote the
// target or it was made again.
class WorldShaders {
 public:
  // Registers whichever of the two is not registered yet.
  static void Register();
  static int OpenReuse();
  static void ResetReuse(int id);
  static void CloseReuse(int id);

  // Whether "MaterialView" colours a cell's pixels in a picture row once when they cannot differ,
  // works out the wave terms of a cell row or column, the glow pulses and a picture row's flame
  // flicker once, reads the fluid's four channels at once, has each cell read the fluid for its
  // four pixels and work out its own shading terms and a flame's colour once a row, colours a
  // cell once for both its picture rows when they cannot differ, spreads the half-size fluid's
  // reach over cells in lanes, converts pixels in four lanes, and colours a liquid's inner cells
  // and open sky from the few terms they read. Off, every pixel is worked out on its own: the
  // plain result the shortcuts must equal.
  static inline bool RowShortcut = true;
};

}  // namespace Kestrum2D
