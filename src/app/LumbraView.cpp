/*
 * Passes Lumbra's view calls to stage_ with their arguments unchanged, from layout, zoom and pan
 * to drawing the world and its frame. Nothing is stored or checked here, so a change to how the
 * view behaves belongs in the stage view.
 */
#include "app/Lumbra.h"

namespace Kestrum2D {

using Engine::Vec2;

// The view's work lives with the stage view.
void Lumbra::Layout() { stage_.Layout(); }

bool Lumbra::CanvasPointerAllowed(Vec2 p) const { return stage_.CanvasPointerAllowed(p); }

void Lumbra::ZoomViewAt(float factor, Vec2 anchor) { stage_.ZoomViewAt(factor, anchor); }

void Lumbra::ZoomView(float factor) { stage_.ZoomView(factor); }

void Lumbra::PanView(Vec2 delta) { stage_.PanView(delta); }

void Lumbra::FitView() { stage_.FitView(); }

void Lumbra::CloseView() { stage_.CloseView(); }

void Lumbra::SetViewMode(bool on) { stage_.SetViewMode(on); }

void Lumbra::SettleFrameClear() { stage_.SettleFrameClear(); }

void Lumbra::DrawWorld(Engine::Image& frame) { stage_.DrawWorld(frame); }

void Lumbra::WorldFrameUI(Engine::Gui& gui) { stage_.WorldFrameUI(gui); }

}  // namespace Kestrum2D
