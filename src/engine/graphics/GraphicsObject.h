#pragma once

namespace Engine {

// Anything the graphics layer can free: textures, render targets, materials.
// Destroy() frees the storage at once; Graphics::Release() can defer it to the end of the frame.
class GraphicsObject {
 public:
  virtual ~GraphicsObject() = default;
  virtual void Destroy() = 0;
  virtual bool IsAlive() const = 0;
};

}  // namespace Engine
