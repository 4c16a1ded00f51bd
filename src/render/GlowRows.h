#pragma once
#include <cstdint>

#include "engine/core/Image.h"

namespace Kestrum2D {

// One row of the picture under the world's light, eight pixels at a time on processors with
// AVX2 (sixteen with AVX-512). Each lane does the very float steps of the one-pixel form, so both give the same bytes.
class GlowRows {
 public:
  // Tests turn it off to compare the wide form with the one-pixel form.
  static inline bool Wide = true;
  // Sixteen pixels at a time where the processor has AVX-512; tests turn it off to compare with
  // eight at a time.
  static inline bool Widest = true;
  // Tests turn it off to light whole rows instead of only the runs that light reaches.
  static inline bool Runs = true;
  // Tests turn it off to light every row, also those whose light rows are dark.
  static inline bool DarkRows = true;
  // A compose keeps the light's taps for the next one of the same shape and window; tests turn it
  // off to work them out at every compose.
  static inline bool KeepTaps = true;

  // Whether Compose does any work here: Wide and AVX2 present.
  static bool Enabled();

  // Lights in[x] into out[x] from the start of the row for as many whole groups of eight as
  // fit in n, and returns how many pixels it did (0 when not Enabled). Column x takes the light
  // rows ga and gb at columns colA[x] and colB[x], weighted colT[x] across and ty up; a pixel
  // whose four light texels are all dark is copied as it is. The light rows hold `lightWidth`
  // texels.
  static int Compose(const Engine::Rgba8* in, Engine::Rgba8* out, int n, const int* colA, const int* colB,
                     const float* colT, const Engine::Rgba8* ga, const Engine::Rgba8* gb, int lightWidth, float ty,
                     float strength);

  // One row of the 9-tap binomial blur (weights 1 8 28 56 70 56 28 8 1, over 256): out[x] takes
  // taps[k][x] for k = 0..8, faint light (every channel under 3) dropped, alpha 255. Does as many
  // whole groups of eight from the start of the row as fit in n and returns how many pixels it
  // did (0 when not Enabled).
  static int Blur(const Engine::Rgba8* const taps[9], Engine::Rgba8* out, int n);

  // Marks the cells that may give light: any[i] |= 1 where cell i is not empty (red or green
  // set) and codeLight[code] or heatLight[alpha] is not zero; code is 256 + red when green is
  // 150, else red. Tables of 512 and 256 entries, and the same as bits (bit k of word k / 32 set
  // where entry k is not zero: 16 and 8 words) for the sixteen-lane form. Does whole groups of
  // eight from the start and returns how many cells it did (0 when not Enabled).
  static int MayLight(const Engine::Rgba8* cells, int n, const int* codeLight, const int* heatLight,
                      const uint32_t* codeBits, const uint32_t* heatBits, uint8_t* any);
};

}  // namespace Kestrum2D
