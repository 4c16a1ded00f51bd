/*
 * Looks up named properties and runs a shader's passes over a destination texture. Render binds
 * the source as "_MainTex" and hands the material itself to each pass, so kernels can read its
 * properties.
 */
#include "engine/graphics/Material.h"

#include <optional>

#include "engine/graphics/Texture2D.h"

namespace Engine {

namespace {
template <typename Map, typename T>
T Lookup(const Map& map, std::string_view name, T fallback) {
  // The maps use std::less<>, so a string_view is looked up without building a string.
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}
}  // namespace

float Material::GetFloat(std::string_view name, float fallback) const { return Lookup(floats_, name, fallback); }
Color Material::GetColor(std::string_view name, Color fallback) const { return Lookup(colors_, name, fallback); }
Vector4 Material::GetVector(std::string_view name, Vector4 fallback) const {
  return Lookup(vectors_, name, fallback);
}
const Texture2D* Material::GetTexture(std::string_view name) const {
  return Lookup(textures_, name, static_cast<const Texture2D*>(nullptr));
}

bool Material::HasProperty(std::string_view name) const {
  return floats_.contains(name) || colors_.contains(name) || vectors_.contains(name) || textures_.contains(name);
}

bool Material::Render(const Texture2D* src, Texture2D& dst, int pass) {
  if (!alive_ || !shader_ || !shader_->IsSupported()) return false;
  if (pass < -1 || pass >= shader_->PassCount()) return false;
  // A kernel reading the texture it writes would see its own output: sample a copy instead.
  std::optional<Texture2D> copy;
  if (src == &dst) {
    copy.emplace(dst.GetImage());
    // The copy must sample as the original did, so it takes over the filter.
    copy->SetFilter(dst.Filter());
    src = &*copy;
  }
  SetTexture("_MainTex", src);
  // With three passes, -1 runs 0 to 2, while 1 runs only pass 1.
  const int first = pass < 0 ? 0 : pass;
  const int last = pass < 0 ? shader_->PassCount() - 1 : pass;
  for (int p = first; p <= last; ++p) shader_->Run(ShaderContext{src, dst, *this, p});
  // The copy dies on return, so the property must not keep pointing at it.
  if (copy) SetTexture("_MainTex", nullptr);
  return true;
}

void Material::Destroy() {
  // Makes later Render calls return false; shader_ itself is kept.
  alive_ = false;
  floats_.clear();
  colors_.clear();
  vectors_.clear();
  textures_.clear();
}

}  // namespace Engine
