#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Image.h"
#include "engine/gui/Gui.h"
#include "engine/text/Font.h"
#include "ui/UiKit.h"

namespace Kestrum2D {

// One GUI drawing into a frame with the kit laid out on it; `body` runs in every GUI event
// after the kit's event start.
class UiKitTest : public ::testing::Test {
 protected:
  explicit UiKitTest(int width = 400, int height = 300, float scale = 1) : frame(width, height) {
    frame.pixels.assign(frame.pixels.size(), {0, 0, 0, 255});
    gui.SetTarget(&frame);
    UiScreen screen;
    screen.scale = scale;
    screen.UIW = width / scale;
    screen.UIH = height / scale;
    kit.layout.LayOut(screen);
    kit.font = Engine::Font::Load("Fonts/Inter-Regular");
    kit.bold = Engine::Font::Load("Fonts/Inter-SemiBold");
    gui.AddClient([this] {
      kit.BeginGuiEvent();
      if (body) body();
    });
  }

  static Engine::GuiEvent Event(Engine::GuiEventType type, Engine::Vec2 pixel = {}) {
    Engine::GuiEvent e;
    e.type = type;
    e.pixelPosition = pixel;
    return e;
  }
  void Repaint(Engine::Vec2 pointer = {}) { gui.Dispatch(Event(Engine::GuiEventType::Repaint, pointer)); }
  // A press and release at a pixel (y down).
  void Tap(Engine::Vec2 pixel) {
    gui.Dispatch(Event(Engine::GuiEventType::MouseDown, pixel));
    gui.Dispatch(Event(Engine::GuiEventType::MouseUp, pixel));
  }
  // The frame's pixel at x and y counted from the top.
  Engine::Rgba8 PixelTop(int x, int y) const {
    return frame.pixels[static_cast<size_t>(frame.height - 1 - y) * frame.width + x];
  }
  void Clear() { frame.pixels.assign(frame.pixels.size(), {0, 0, 0, 255}); }

  Engine::Image frame;
  Engine::Gui gui;
  UiKit kit;
  std::function<void()> body;
};

}  // namespace Kestrum2D
