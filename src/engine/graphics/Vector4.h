#pragma once

namespace Engine {

// Four floats, as a shader's vector property.
struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend bool operator==(const Vector4&, const Vector4&) = default;
};

}  // namespace Engine
