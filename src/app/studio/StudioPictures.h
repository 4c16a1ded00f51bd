#pragma once

#include <memory>
#include <span>

#include "ui/UiKit.h"

namespace Kestrum2D {

class BodyPreviews;
class NativeBodies;
class SampleIcons;

// Item pictures from the renderer: the material and element icons, made together the first
// time one is asked for, and the animated body previews, set up with the pictures.
class StudioPictures : public ItemPictures {
 public:
  StudioPictures(UiKit& kit, NativeBodies& renderer);
  ~StudioPictures() override;

  const Engine::Texture2D* MaterialIcon(int code) override;
  const Engine::Texture2D* ChemicalIcon(int index) override;
  void Preview(int index, const Engine::Rect& r) override;

  // Redraws the previews of these species at the 0.1 s step of `time` when it changed.
  void AnimatePreviews(float time, std::span<const int> species);

  BodyPreviews& Previews() { return *previews_; }
  SampleIcons& Icons();

 private:
  UiKit& kit_;
  std::unique_ptr<BodyPreviews> previews_;
  std::unique_ptr<SampleIcons> icons_;
};

}  // namespace Kestrum2D
