#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/graphics/Color.h"
#include "engine/graphics/GraphicsObject.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Vector4.h"

namespace Engine {

class Texture2D;

// A shader plus named properties: floats, colours, vectors and textures. Textures are not
// owned: the caller keeps them alive while the material refers to them.
class Material : public GraphicsObject {
 public:
  explicit Material(const Shader* shader) : shader_(shader) {}

  const Shader* GetShader() const { return shader_; }
  int PassCount() const { return shader_ ? shader_->PassCount() : 0; }

  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  void SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
  void SetVector(std::string_view name, Vector4 value) { vectors_[std::string(name)] = value; }
  void SetTexture(std::string_view name, const Texture2D* texture) { textures_[std::string(name)] = texture; }

  // Unset properties read as the fallback (0, transparent black, zero vector, null texture).
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  Color GetColor(std::string_view name, Color fallback = {}) const;
  Vector4 GetVector(std::string_view name, Vector4 fallback = {}) const;
  const Texture2D* GetTexture(std::string_view name) const;
  bool HasProperty(std::string_view name) const;

  // Runs pass (or every pass in order when pass is -1) over dst with src as "_MainTex".
  // False when there is no supported shader or the pass does not exist.
  bool Render(const Texture2D* src, Texture2D& dst, int pass = -1);

  void Destroy() override;
  bool IsAlive() const override { return alive_; }

 private:
  const Shader* shader_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  std::map<std::string, const Texture2D*, std::less<>> textures_;
  bool alive_ = true;
};

}  // namespace Engine
