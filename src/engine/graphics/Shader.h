#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/graphics/Color.h"

namespace Engine {

class Material;
class Texture2D;

// What a shader pass sees: the main texture (may be null), the target and the material.
struct ShaderContext {
  const Texture2D* mainTexture;
  Texture2D& target;
  const Material& material;
  int pass;
};

// A shader is a C++ kernel registered under a name. The kernel renders every pixel of
// ctx.target for ctx.pass; it reads the material's properties by name.
using ShaderKernel = std::function<void(const ShaderContext& ctx)>;
// Per-pixel form: the colour of target pixel (x, y), whose centre is at uv (u, v).
using PixelKernel = std::function<Color(const ShaderContext& ctx, float u, float v, int x, int y)>;

class Shader {
 public:
  // Adds or replaces the shader called name. passCount is at least 1.
  static void Register(std::string name, int passCount, ShaderKernel kernel, bool supported = true);
  static void Unregister(std::string_view name);
  // The shader called name, or null when none is registered. Pointers stay valid until the
  // shader is replaced or unregistered.
  static const Shader* Find(std::string_view name);

  // Wraps a per-pixel function into a kernel that visits every target pixel in row order.
  static ShaderKernel PerPixel(PixelKernel pixel);

  const std::string& Name() const { return name_; }
  int PassCount() const { return passCount_; }
  bool IsSupported() const { return supported_; }
  void Run(const ShaderContext& ctx) const { kernel_(ctx); }

  Shader(std::string name, int passCount, ShaderKernel kernel, bool supported)
      : name_(std::move(name)), passCount_(passCount), kernel_(std::move(kernel)), supported_(supported) {}

 private:
  std::string name_;
  int passCount_;
  ShaderKernel kernel_;
  bool supported_;
};

}  // namespace Engine
