/*
 * Picks a frame rate from 60 to 120 out of the display's rates, and a pixel ratio from 1 to 4 out
 * of a phone's dpi.
 */
#include "app/FramePacing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Numbers.h"

namespace Kestrum2D {

int FramePacing::TargetFor(const std::vector<double>& rates, bool failed) {
  double best = 0;
  if (!failed) {
    for (double rate : rates) {
      if (std::isfinite(rate) && rate > best) best = rate;
    }
  }
  if (best <= 1) best = 60;
  float rounded = Engine::RoundHalfEven(static_cast<float>(best));
  if (rounded <= 60) return 60;
  if (rounded >= 120) return 120;
  return static_cast<int>(rounded);
}

void BrowserPersistence::Flush(bool) {}

void BrowserPersistence::ReportFailure() {}

float BrowserPersistence::DisplayRatioFor(bool phone, float dpi) {
  if (!phone) return 1;
  float ratio = dpi / 160.0f;
  // Written as a negation so that a NaN dpi also gives 1; 420 dpi gives 2.625.
  if (!(ratio >= 1)) return 1;
  return std::min(ratio, 4.0f);
}

}  // namespace Kestrum2D
