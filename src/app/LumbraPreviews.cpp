#include <algorithm>
#include <cmath>

#include "app/Lumbra.h"
#include "life/tables/SpeciesTable.h"

namespace Kestrum2D {

std::vector<int> Lumbra::AnimatedPreviewIds() const {
  std::vector<int> ids;
  if (feel_.reducedMotion) return ids;
  auto add = [&](int species) {
    if (SpeciesTable::Valid(species) && std::find(ids.begin(), ids.end(), species) == ids.end()) ids.push_back(species);
  };
  if (home_.menu) {
    // The home menu's showcase.
    for (int s : {0, 1, 2, 6, 12, 16, 17, 19}) add(s);
    return ids;
  }
  if (studio_.tab == 2) {
    // The Life tab's category pictures, then the items in view with a margin either side.
    for (int s : {7, 12, 2, 0, 4, 17, 6, 8, 13, 22, 100}) add(s);
    const std::vector<int> items = Items();
    const float a = studio_.ui.layout.ItemWidth() * 1.3f, w = studio_.ui.layout.DrawerWidth();
    const int start = std::max(0, static_cast<int>(std::floor(studio_.scroll / a)) - 1);
    const int end = std::min(static_cast<int>(items.size()), start + static_cast<int>(std::ceil(w / a)) + 3);
    for (int i = start; i < end; ++i) add(StudioItems::Token(2, items[static_cast<size_t>(i)]) - LifeTokenOffset);
  }
  if (studio_.selectedLife >= 0) add(studio_.selectedLife);
  return ids;
}

void Lumbra::AnimatePreviews() {
  if (!studio_.itemPictures || Now() <= studio_.previewsAt) return;
  studio_.previewsAt = Now() + 0.1f;
  const std::vector<int> ids = AnimatedPreviewIds();
  studio_.itemPictures->AnimatePreviews(Now(), ids);
}

}  // namespace Kestrum2D
