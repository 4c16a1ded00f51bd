#pragma once

#include <memory>
#include <string>

#include "app/studio/BrushCursor.h"
#include "app/studio/CircuitSwitches.h"
#include "app/studio/Drawer.h"
#include "app/studio/Painter.h"
#include "app/studio/StudioDock.h"
#include "app/studio/StudioPictures.h"
#include "engine/graphics/Color.h"
#include "engine/core/Vec2.h"
#include "ui/Collections.h"
#include "ui/PointerGate.h"
#include "ui/UiKit.h"

namespace Engine {
class Font;
}

namespace Kestrum2D {

// The studio: the interface kit and fonts, the drawer (tabs, categories, items, search, the
// periodic table), the header and controls, the tool with its brush, painting strokes and the
// keyboard cursor.
class StudioState {
 public:
  StudioState(const AppClock& clock, WorldSession& session, Overlays& overlays, StageView& stage, HomeMenu& home,
              Guides& guides, SoundAndFeel& feel, StudioHost& host)
      : drawer(*this, clock, session, overlays, stage, home, feel, host),
        dock(*this, clock, session, overlays, stage, home, guides, feel, host),
        painter(*this, clock, session, overlays, stage, feel, host),
        brushCursor(*this, stage, host),
        switches(*this, clock, session, overlays, stage, home, guides, host) {}

  // The parts that do the studio's work on the state below.
  Drawer drawer;
  StudioDock dock;
  Painter painter;
  BrushCursor brushCursor;
  CircuitSwitches switches;

  // The interface kit and the collection preferences; the kit's state is filled each frame and
  // GUI event from the app's.
  UiKit ui;
  Collections collections;
  std::shared_ptr<Engine::Font> font;
  std::shared_ptr<Engine::Font> bold;
  // The cards and HUDs of the modes and guides refuse strokes through it.
  PointerGate gate;
  std::unique_ptr<StudioPictures> itemPictures;
  float previewsAt = 0;

  // The tool.
  std::string query;
  int brush = 4;
  std::uint16_t selected = 1;
  int selectedLife = -1;
  Engine::Color muted{0.55f, 0.58f, 0.62f};  // the eraser's cursor

  // Strokes and the keyboard cursor.
  bool stroke = false;
  bool previous = false;
  float paintAt = 0;
  Engine::Vec2 cursor{160, 180};
  Engine::Vec2 last{0, 0};
  bool drawerGesture = false;
  bool keyboard = false;
  bool campaignStrokeCharged = false;

  // The drawer.
  int tab = 0;
  int category = 0;
  int collection = 2;
  int chemicalGroup = 0;
  bool expanded = false;
  bool periodicOpen = false;
  int periodicPage = 0;
  int periodicPageCount = 8;
  bool periodicDragging = false;
  Engine::Vec2 periodicDragOrigin;
  bool experimentsOpen = false;
  bool quickStartDismissed = false;
  float scroll = 0;
  float maxScroll = 0;
  float catScroll = 0;
  int sceneSetting = 0;
  int compactCollectionKey = -1;
};

}  // namespace Kestrum2D
