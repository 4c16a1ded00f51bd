// The animated previews of the drawer.
#include "app/Lumbra.h"

namespace Kestrum2D {

std::vector<int> Lumbra::AnimatedPreviewIds() const { return studio_.drawer.AnimatedPreviewIds(); }

void Lumbra::AnimatePreviews() { studio_.drawer.AnimatePreviews(); }

}  // namespace Kestrum2D
