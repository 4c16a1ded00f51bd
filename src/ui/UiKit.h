#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/GuiCanvas.h"
#include "engine/gui/GuiStyle.h"
#include "ui/UiLayout.h"
#include "ui/UiPalette.h"

namespace Engine {
class Font;
class Gui;
}  // namespace Engine

namespace Kestrum2D {

// How a glass face dresses its fill.
enum class GlassKind { Plain = 0, Tint = 1, Solid = 2 };

// What the game tells the kit before each GUI event.
struct UiState {
  float now = 0;  // unscaled time
  bool reducedMotion = false;
  bool captureReview = false;
  bool menu = false;         // the home menu is shown
  bool pointerHeld = false;  // the primary pointer button is held
  bool modalOpen = false;
  bool challengeEntryOpen = false;
  bool ageGateOpen = false;
  bool tuneOpen = false;
  bool raceMenuOpen = false;
  float suppressTapUntil = 0;  // taps up to this unscaled time are ignored
  int dailyDone = 0;           // Daily Lab tasks done today (0..3)

  bool OverlayOpen() const { return modalOpen || challengeEntryOpen || ageGateOpen || tuneOpen || raceMenuOpen; }
};

// Pictures of item tokens, supplied by the renderer: material and element icons, body previews.
class ItemPictures {
 public:
  virtual ~ItemPictures() = default;
  virtual const Engine::Texture2D* MaterialIcon(int code) = 0;   // codes 0..32 and 151 and up
  virtual const Engine::Texture2D* ChemicalIcon(int index) = 0;  // atomic number - 1
  virtual void Preview(int index, const Engine::Rect& r) = 0;    // species index, or count + k
};

// The interface kit: every surface, caption, glyph and button of the interface is drawn through
// it, in UI points (y down), into the running GUI event. Drawing outside a GUI event does nothing.
//
// Split by concern: UiKitGlass.cpp (fills, panels, sheet, ring, backdrop), UiKitText.cpp
// (styles, captions, surface-aware ink), UiKitGlyphs.cpp (glyph textures and item pictures),
// UiKitFaces.cpp (hit tests, faces and the ready-made buttons), UiKitEffects.cpp (result
// effects and easing).
class UiKit {
 public:
  struct Star {
    float x, y, twinkle;
  };
  static constexpr float BounceSeconds = 0.32f;

  UiKit();
  ~UiKit();
  UiKit(const UiKit&) = delete;
  UiKit& operator=(const UiKit&) = delete;

  UiLayout layout;
  UiState state;
  std::shared_ptr<Engine::Font> font;
  std::shared_ptr<Engine::Font> bold;
  ItemPictures* pictures = nullptr;

  // Instance colours read by the pages.
  Engine::Color homePaper = UiPalette::glassDeepInk;
  Engine::Color homeInk = UiPalette::glassText;
  Engine::Color homeMuted{0.953f, 0.969f, 0.984f, 0.64f};
  Engine::Color homeGreen = UiPalette::toyAqua;
  Engine::Color mint = UiPalette::toyMint;
  Engine::Color uiPanel{1, 1, 1, 1};
  Engine::Color uiLavender = UiPalette::Bytes(124, 77, 255);
  Engine::Color uiCoral = UiPalette::Bytes(255, 79, 123);
  Engine::Color uiGold = UiPalette::Bytes(255, 200, 61);
  Engine::Color border{1, 1, 1, 0.17f};

  // Fade of the kit's fills; 1 at the start of every GUI event.
  float glassAlpha = 1;
  // Bright opaque faces of this GUI event, in screen pixels, in drawing order.
  std::vector<Engine::Rect> brightFaces;
  // Unscaled time of each key's last accepted tap.
  std::map<std::string, float> uiTaps;
  bool uiTapPending = false;
  // True while the overlays (modal, code entry, race menu, tuning, age question) are drawn.
  bool uiOverlayLayer = false;
  std::map<int, Engine::Rect> homeTargets;
  int homeFocus = 0;
  bool homeKeyboardNavigation = false;
  float resultShownAt = -1;
  // Textured rectangles drawn so far (a shadow counts three).
  long long drawCalls = 0;

  // --- GUI event ---
  // Starts a GUI event: full alpha, no bright faces, the pages layer, points scaled to pixels.
  void BeginGuiEvent();
  // The tap cue is due; true once per accepted tap, read once a frame.
  bool ConsumeTap();
  float UiTime() const { return state.reducedMotion ? 0.0f : state.now; }

  // --- Fills and glass ---
  void Box(const Engine::Rect& r, Engine::Color c);
  void PaintRound(const Engine::Rect& r, float radius, Engine::Color color);
  void RoundFill(const Engine::Rect& r, float radius, Engine::Color color);
  void RoundLine(const Engine::Rect& r, float radius, Engine::Color color, float width);
  void RoundTexture(const Engine::Rect& r, const Engine::Texture2D* t, float radius, Engine::Color color);
  void HomeRound(const Engine::Rect& r, float radius, Engine::Color color);
  void GlassShadow(const Engine::Rect& r, float radius, float depth);
  void GlassPanel(const Engine::Rect& r, float radius, Engine::Color fill, float depth);
  static GlassKind ClassifyFill(Engine::Color fill, Engine::Color& accent, float& strength);
  void ToySurface(const Engine::Rect& r, Engine::Color fill, float radius, float lip);
  static float ToyLip(const Engine::Rect& r);
  void UiSurface(const Engine::Rect& r, Engine::Color fill, float radius);
  void GlassSheet(const Engine::Rect& r);
  void GlassRing(Engine::Vec2 c, float radius, float thick, float fraction, Engine::Color color);
  void GlassGlow(Engine::Vec2 centre, Engine::Vec2 size, Engine::Color color);
  void ToyBackground();
  static std::shared_ptr<Engine::Texture2D> Ramp(int n, const std::function<Engine::Color(float)>& at, bool vertical);
  static float Luminance(Engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
  Engine::Rect ScreenRect(const Engine::Rect& r) const;
  void NoteFace(const Engine::Rect& r, bool bright);
  static const std::array<Star, 46>& GlassStars();

  const Engine::Texture2D* GlassSheen();
  const Engine::Texture2D* GlassShade();
  const Engine::Texture2D* GlassGlowTexture();
  const Engine::Texture2D* ToySky();

  // --- Text ---
  float TextScale() const;
  Engine::GuiStyle StudioText(float size, Engine::Color color, bool strong, Engine::TextAnchor align) const;
  void Caption(const Engine::Rect& r, std::string_view text, float size, bool strong, Engine::Color color,
               Engine::TextAnchor align = Engine::TextAnchor::MiddleLeft);
  void Caption(const Engine::Rect& r, std::string_view text, float size, bool strong = false) {
    Caption(r, text, size, strong, homeInk);
  }
  // One line whose font shrinks a point at a time until it fits (not below floor); returns the
  // font size drawn.
  int FitCaption(const Engine::Rect& r, std::string_view text, float size, bool strong, Engine::Color color,
                 Engine::TextAnchor align, float floor);
  void ToyLabel(const Engine::Rect& r, std::string_view text, float size, Engine::Color fill,
                Engine::TextAnchor align = Engine::TextAnchor::MiddleCenter);
  static int PageTitleSize(float width, std::string_view text);
  void PageTitle(const Engine::Rect& r, std::string_view text);
  void CardTitle(const Engine::Rect& r, std::string_view text);
  // Light ink over a bright opaque face turns deep ink.
  Engine::Color OnSurface(const Engine::Rect& r, Engine::Color c) const;

  // --- Glyphs and pictures ---
  static std::string PictureKey(std::string_view label);
  const Engine::Texture2D* GlyphTexture(std::string_view key);
  static std::shared_ptr<Engine::Texture2D> MakeGlyph(std::string_view key);
  // The keys that have a drawing of their own (everything else gets the seven squares).
  static const std::vector<std::string_view>& DrawnGlyphKeys();
  void Glyph(std::string_view key, const Engine::Rect& r, Engine::Color color);
  void Image(const Engine::Texture2D* t, const Engine::Rect& r);
  void CollectionPicture(int token, const Engine::Rect& r);
  static std::shared_ptr<Engine::Texture2D> BakeKeyline(const Engine::Texture2D& source, int sw, int sh, int radius);
  static Engine::Rect KeylineRect(const Engine::Rect& art, float bakedWidth, float radius, float extra);
  size_t GlyphCount() const { return glyphs_.size(); }

  // --- Hit tests and faces ---
  bool UiHit(const Engine::Rect& r, const std::string& key);
  bool HomeHit(const Engine::Rect& r, int id);
  Engine::Rect UiFace(const Engine::Rect& r, const std::string& key, Engine::Color fill, bool selected, float corner);
  static float UiRebound(float age, bool reduced);
  void FocusHome(const Engine::Rect& r, int id);
  bool CardAction(const Engine::Rect& r, const std::string& key, std::string_view icon, std::string_view label,
                  Engine::Color fill);
  bool StudioButton(const Engine::Rect& r, std::string_view icon, std::string_view title, bool active);
  static std::string StudioKey(std::string_view icon, std::string_view title, float x, float y);
  bool GlassIconButton(const Engine::Rect& r, std::string_view icon, const std::string& key, bool active);
  bool GlassChip(const Engine::Rect& r, std::string_view icon, Engine::Color iconColor, std::string_view text,
                 const std::string& key);
  void UiPill(const Engine::Rect& r, std::string_view icon, std::string_view text, Engine::Color accent);
  float ChipWidth(std::string_view text, float h) const;

  // --- Result effects and easing ---
  // Starts the result age when the shown result differs from the last one noted.
  void NoteResultShown(long long result);
  float ResultAge() const;
  void ToySunburst(Engine::Vec2 centre, float size);
  void ToyConfetti(const Engine::Rect& area);
  void ToyRibbon(const Engine::Rect& r, std::string_view title, Engine::Color fill);
  void ToyStars(Engine::Vec2 centre, float size, int earned, int total);
  static float StarScale(float t);
  const Engine::Texture2D* ToyBurst();
  float TransitionEase(float since, float length) const;

  // Frees every texture the kit made; they are made again on next use.
  void DestroyToyTextures();

 private:
  Engine::Gui* Gui() const;
  // One textured rectangle tinted `tint`; the GUI tint is white again afterwards.
  void Draw(const Engine::Rect& r, const Engine::Texture2D* t, Engine::Color tint, bool blend,
            const Engine::EdgeWidths& borders, const Engine::CornerRadii& radii);
  static float ClampRadius(const Engine::Rect& r, float radius);
  // A side x side white texture whose alpha is given at each texel centre (x, y from the middle,
  // in texture widths).
  static std::shared_ptr<Engine::Texture2D> WhiteMask(int side,
                                                      const std::function<std::uint8_t(float x, float y)>& alpha);
  Engine::Color Faded(Engine::Color c) const { return {c.r, c.g, c.b, c.a * glassAlpha}; }

  std::shared_ptr<Engine::Texture2D> sheen_, shade_, glow_, sky_, burst_;
  std::map<std::string, std::shared_ptr<Engine::Texture2D>, std::less<>> glyphs_;
  long long lastResult_ = 0;
  bool hasResult_ = false;
};

}  // namespace Kestrum2D
