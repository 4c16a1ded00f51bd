/*
 * Lays out one fixed sheet of the kit's widgets for tests to paint and inspect. The constructor
 * puts the kit into a known state, with a set clock, a recent tap and a held pointer, so that the
 * animated and pressed looks come out the same on each run. Draw then paints from the back to the
 * front and records where the glyphs went. Some positions appear in both places and have to be
 * changed together.
 */
#include "ui/UiKitSheet.h"

namespace Kestrum2D {

using Engine::Rect;
using Engine::TextAnchor;

// The pressed rectangle is the sixth studio button of Draw, at x 20 + 5 * 124 = 640. Pointer()
// aims inside it, and together with pointerHeld that gives the held look.
KitSheet::KitSheet(UiKit& kit) : kit(kit), pressed(20 + 5 * 124, 236, 112, 44) {
  keys.assign(UiKit::DrawnGlyphKeys().begin(), UiKit::DrawnGlyphKeys().end());
  keys.push_back("Zebra");  // a key without a drawing: the seven squares
  kit.state.now = 3;
  kit.state.dailyDone = 2;
  kit.state.pointerHeld = true;
  // Marks the Bounce button as tapped 0.1 before the clock, so it is caught in mid-bounce. The
  // glyph, caption, x and y must equal those Draw passes for button 4, or the key names no button
  // and the bounce is lost.
  kit.uiTaps[UiKit::StudioKey("Undo", "Bounce", 20 + 4 * 124, 236)] = 3 - 0.1f;
  kit.resultShownAt = 1;
}

// Surfaces go down before their captions, because a caption chooses its ink from the face already
// under it.
void KitSheet::Draw(Engine::Gui& gui) {
  kit.ToyBackground();
  // A glass panel with a title, a caption, a ring and a pill.
  kit.UiSurface(Rect(20, 20, 380, 150), kit.uiPanel, 22);
  kit.PageTitle(Rect(40, 30, 300, 36), "Lab tools");
  kit.Caption(Rect(40, 66, 240, 40), "Pick a material, then draw anywhere in the world.", 13, false, kit.homeMuted,
              TextAnchor::UpperLeft);
  kit.GlassRing({340, 60}, 20, 5, 0.6f, UiPalette::toyMint);
  kit.UiPill(Rect(40, 120, 150, 30), "Heat", "Heat view on", UiPalette::toyBerry);
  kit.UiPill(Rect(200, 120, 150, 30), "Leaf", "Garden", UiPalette::toyMint);
  // Solid faces: light captions turn to deep ink over them.
  kit.UiSurface(Rect(420, 20, 170, 64), UiPalette::toySun, 18);
  kit.Caption(Rect(436, 20, 150, 64), "Bright face", 15, true, UiPalette::glassText, TextAnchor::MiddleLeft);
  kit.UiSurface(Rect(600, 20, 180, 64), UiPalette::toyGrape, 18);
  kit.ToyLabel(Rect(600, 20, 180, 64), "Grape label", 16, UiPalette::glassText);
  kit.UiSurface(Rect(420, 100, 170, 64), ColorBytes(255, 230, 230), 18);
  kit.Caption(Rect(436, 100, 150, 64), "Tinted glass", 15, true, UiPalette::glassText, TextAnchor::MiddleLeft);
  kit.ToyStars({690, 132}, 30, 2, 3);
  // Chips.
  kit.GlassChip(Rect(20, 186, 170, 36), "Ring", kit.homeInk, "Daily Lab 2/3", "chip-daily");
  kit.GlassChip(Rect(200, 186, 120, 36), "Star", UiPalette::toySun, "12 stars", "chip-stars");
  kit.GlassChip(Rect(330, 186, 150, 36), "Warn", UiPalette::toyBerry, "Not saved", "chip-warn");
  kit.GlassIconButton(Rect(500, 182, 44, 44), "Settings", "icon-settings", false);
  kit.GlassIconButton(Rect(554, 182, 44, 44), "Close", "icon-close", true);
  kit.CardAction(Rect(610, 186, 170, 36), "card", "Play", "Continue my world", UiPalette::toyMint);
  // Studio buttons in each state: normal, active, selected, disabled, bouncing, held.
  const char* states[] = {"Normal", "Active", "Selected", "Disabled", "Bounce", "Held"};
  for (int i = 0; i < 6; ++i) {
    Rect r(20 + i * 124.0f, 236, 112, 44);
    // The selected look is built by hand from a face, a glyph and a caption. The contents are
    // placed from the rectangle UiFace returns rather than from r, so they follow the face if it
    // moves.
    if (i == 2) {
      Rect face = kit.UiFace(r, "selected", kit.uiPanel, true, -1);
      kit.Glyph("Matter", Rect(face.x + 12, face.y + 10.5f, 23, 23), kit.homeInk);
      kit.Caption(Rect(face.x + 44, face.y, face.width - 50, face.height), "Selected", 13, true);
    } else {
      gui.enabled = i != 3;
      kit.StudioButton(r, i == 4 ? "Undo" : i == 5 ? "Fire" : "Play", states[i], i == 1);
      // Enabled again at once, so that the disabled look stays with button 3 and doesn't reach the
      // glyph sheet below.
      gui.enabled = true;
    }
  }
  // Every glyph, with its key under it.
  kit.GlassSheet(Rect(0, 300, 800, 220));
  // Draw may run more than once. Without clearing, old squares would pile up and cells[k] would no
  // longer belong to keys[k].
  cells.clear();
  for (size_t k = 0; k < keys.size(); ++k) {
    // Fourteen columns to a row: key 15 lands in column 1 of row 1, at x 69.5 and y 384. Three
    // rows, or 42 keys, fit; a fourth would start at y 508 and run past the sheet's 520 points.
    float x = 14 + static_cast<float>(k % 14) * 55.5f, y = 322 + static_cast<float>(k / 14) * 62;
    Rect cell(x + 10, y, 34, 34);
    cells.push_back(cell);
    kit.Glyph(keys[k], cell, kit.homeInk);
    kit.FitCaption(Rect(x, y + 36, 54, 14), keys[k], 10, false, kit.homeMuted, TextAnchor::MiddleCenter, 7);
  }
}

}  // namespace Kestrum2D
