/*
 * Tells whether a UI canvas is open; false without a main UiSystem.
 */
#include "app/Lumbra.h"
#include "engine/ui/UiSystem.h"

namespace Kestrum2D {

bool Lumbra::KitOverlayOpen() const {
  const Engine::UiSystem* kit = Engine::UiSystem::Main();
  return kit && kit->AnyCanvasOpen();
}

}  // namespace Kestrum2D
