#include "app/Lumbra.h"
#include "engine/ui/UiSystem.h"

namespace Kestrum2D {

bool Lumbra::KitOverlayOpen() const {
  const Engine::UiSystem* ui = Engine::UiSystem::Main();
  return ui && ui->AnyCanvasOpen();
}

}  // namespace Kestrum2D
