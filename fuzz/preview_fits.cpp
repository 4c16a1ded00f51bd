// The body preview fits resource: read against the species count, and every fit it gives back
// must be one the previews can draw with.
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "render/BodyPreviews.h"

using namespace Kestrum2D;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int count = BodyPreviews::Count();
  const auto fits = BodyPreviews::ReadPreviewFitMetadata(FuzzInput::Text(data, size), count);
  if (!fits) return 0;
  if (static_cast<int>(fits->size()) != count) std::abort();
  for (int i = 0; i < count; ++i)
    if (!BodyPreviews::ValidPreviewFit((*fits)[static_cast<size_t>(i)], i)) std::abort();
  return 0;
}
