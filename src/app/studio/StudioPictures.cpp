/*
 * Range-checks codes and indexes before a lookup, so a bad one yields null without building the
 * icon set.
 */
#include "app/studio/StudioPictures.h"

#include "engine/gui/Gui.h"
#include "render/BodyPreviews.h"
#include "render/SampleIcons.h"
#include "world/AddedMaterials.h"
#include "world/ElementCatalog.h"

namespace Kestrum2D {

StudioPictures::StudioPictures(UiKit& kit, NativeBodies& renderer)
    : kit_(kit), previews_(std::make_unique<BodyPreviews>(renderer)) {}

// Defined here, where BodyPreviews and SampleIcons are complete types, as deleting them through
// unique_ptr requires.
StudioPictures::~StudioPictures() = default;

SampleIcons& StudioPictures::Icons() {
  if (!icons_) icons_ = std::make_unique<SampleIcons>();
  return *icons_;
}

const Engine::Texture2D* StudioPictures::MaterialIcon(int code) {
  // Element samples are asked for by ChemicalIcon.
  if (code < 0 || (code > 32 && code < AddedMaterials::First) || code > AddedMaterials::Last) return nullptr;
  return Icons().Icon(code);
}

const Engine::Texture2D* StudioPictures::ChemicalIcon(int index) {
  if (index < 0 || index >= ElementCatalog::Count) return nullptr;
  return Icons().Chemicals[static_cast<size_t>(index)].get();
}

void StudioPictures::Preview(int index, const Engine::Rect& r) {
  Engine::Gui* gui = Engine::Gui::Current();
  // Input and layout passes draw nothing, so they must not raise the draw count either.
  if (gui == nullptr || !gui->IsRepaint()) return;
  ++kit_.drawCalls;
  previews_->Preview(index, r);
}

void StudioPictures::AnimatePreviews(float time, std::span<const int> species) { previews_->AnimatePreviews(time, species); }

}  // namespace Kestrum2D
