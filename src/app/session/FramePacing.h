#pragma once

#include <vector>

namespace Kestrum2D {

// Frame-rate policy, applied once after the first scene: 60 on desktop and in the browser; on a
// phone vsync off and the display's best refresh rate clamped to 60..120.
class FramePacing {
 public:
  static void Apply();
  static int MobileTarget();

  // The rule behind MobileTarget: the highest rate (Hz) of the current mode and the listed
  // modes; `failed` when the modes could not be read.
  static int TargetFor(const std::vector<double>& rates, bool failed);
};

// Browser storage hooks (empty on this platform) and the host display ratio.
class BrowserPersistence {
 public:
  static void Flush(bool acknowledge);
  static void ReportFailure();
  static float DisplayRatio();
  static float DisplayRatioFor(bool phone, float dpi);
};

}  // namespace Kestrum2D
