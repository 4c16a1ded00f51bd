#pragma once

#include <map>
#include <memory>

#include "ui/UiKit.h"

namespace Kestrum2D {

// Item pictures until the renderer's icon set and body previews arrive: a pile of the material
// in its own colour, and a species' paw glyph with its name.
class StudioPictures : public ItemPictures {
 public:
  explicit StudioPictures(UiKit& kit) : kit_(kit) {}
  const Engine::Texture2D* MaterialIcon(int code) override;
  const Engine::Texture2D* ChemicalIcon(int index) override;
  void Preview(int index, const Engine::Rect& r) override;

 private:
  const Engine::Texture2D* Pile(int key, float r, float g, float b);
  UiKit& kit_;
  std::map<int, std::shared_ptr<Engine::Texture2D>> piles_;
};

}  // namespace Kestrum2D
