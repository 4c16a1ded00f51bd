#pragma once
#include <functional>
#include <string>

#include "engine/graphics/Color.h"
#include "engine/ui/UiSystem.h"

namespace Morrowick::GameServices {

// Builds the services layer's own screens in the engine's retained UI: a full-screen root with
// a dark scrim that takes every tap, a centred card with a column layout, labels, buttons and
// toggles, all in one palette.
class ServicesUi {
 public:
  static constexpr Engine::Color Scrim{0, 0, 0, 0.72f};
  static constexpr Engine::Color Card{0.98f, 0.98f, 0.97f, 1};
  static constexpr Engine::Color Ink{0.11f, 0.12f, 0.14f, 1};
  static constexpr Engine::Color Muted{0.36f, 0.38f, 0.42f, 1};
  static constexpr Engine::Color Primary{0.13f, 0.39f, 0.93f, 1};
  static constexpr Engine::Color Secondary{0.88f, 0.89f, 0.91f, 1};
  static constexpr Engine::Color TestBand{1.0f, 0.78f, 0.1f, 1};
  static constexpr const char* EventSystemName = "Morrowick Services EventSystem";

  // Null when the app has no retained UI.
  static Engine::UiObject* CreateRoot(const std::string& name, int sortingOrder);
  // A card of the given width whose height fits its content (a height above 0 is its least).
  static Engine::UiObject& CardPanel(Engine::UiObject& parent, float width, float height);
  static Engine::UiObject& Label(Engine::UiObject& parent, const std::string& text, float size, Engine::Color colour,
                                 bool bold, Engine::TextAnchor align);
  static Engine::UiObject& Button(Engine::UiObject& parent, const std::string& text, bool primary,
                                  std::function<void()> onClick, float height);
  static Engine::UiToggle& Toggle(Engine::UiObject& parent, const std::string& title, const std::string& detail,
                                  bool value);
  static Engine::UiObject& Image(Engine::UiObject& parent, const std::string& name, Engine::Color colour);
  static void Stretch(Engine::RectTransform& rect) { rect.Stretch(); }
  static void EnsureEventSystem();
  static bool Available() { return Engine::UiSystem::Main() != nullptr; }
};

}  // namespace Morrowick::GameServices
