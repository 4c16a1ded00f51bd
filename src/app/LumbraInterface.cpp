// The collection preferences and the kit's state of the frame, kept by the studio.
#include "app/Lumbra.h"

namespace Kestrum2D {

void Lumbra::LoadCollectionPreferences() { studio_.drawer.LoadCollectionPreferences(); }

void Lumbra::UiFrameState() { studio_.dock.UiFrameState(); }

}  // namespace Kestrum2D
