// The progress number file, read at start-up.
#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "app/session/ProgressNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = FuzzInput::Text(data, size);
  int value = 0;
  if (Kestrum2D::ReadProgressNumber(text, value)) {
    // What is accepted reads back from its own decimal form.
    int again = 0;
    if (!Kestrum2D::ReadProgressNumber(std::to_string(value), again) || again != value) std::abort();
  }
  return 0;
}
