#pragma once

#include "app/session/SavedWorld.h"
#include "engine/core/Vec2.h"

namespace Kestrum2D {

// What the studio asks of the app around it: the view, the home screen, stepping and the
// world records that span several concerns.
class StudioHost {
 public:
  virtual void GoHome() = 0;
  virtual void SetViewMode(bool on) = 0;
  virtual void ZoomView(float factor) = 0;
  virtual void FitView() = 0;
  virtual void CloseView() = 0;
  virtual void PanView(Engine::Vec2 delta) = 0;
  virtual bool CanvasPointerAllowed(Engine::Vec2 p) const = 0;
  virtual bool CanvasBlocked() const = 0;
  virtual Engine::Vec2 Pointer() const = 0;
  virtual void CancelCanvasGesture() = 0;
  virtual void ChangeSpeed(int direction) = 0;
  virtual bool StepSimulation() = 0;
  virtual SavedWorld Snapshot() const = 0;
  virtual void Backup() = 0;
  virtual void Restore(const SavedWorld& s) = 0;
  virtual void Save() = 0;
  virtual void Autosave(bool acknowledge) = 0;
  virtual void Load() = 0;

 protected:
  ~StudioHost() = default;
};

}  // namespace Kestrum2D
