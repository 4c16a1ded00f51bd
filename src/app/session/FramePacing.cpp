/*
 * Chooses the app's target frame rate and derives a display scale from the screen's dpi. On a
 * phone the refresh rates come from the backend and pass through TargetFor; elsewhere the target
 * is fixed. Without a current App, Apply changes nothing, and the other queries return their
 * fallback values.
 */
#include "app/session/FramePacing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Numbers.h"

namespace Kestrum2D {

int FramePacing::TargetFor(const std::vector<double>& rates, bool failed) {
  double best = 0;
  if (!failed) {
    for (double rate : rates) {
      if (std::isfinite(rate) && rate > best) best = rate;
    }
  }
  // An empty, failed or unusable list falls back to 60. A reported 59.94 gives 60, 90 stays 90 and
  // 144 becomes 120.
  if (best <= 1) best = 60;
  float rounded = Engine::RoundHalfEven(static_cast<float>(best));
  if (rounded <= 60) return 60;
  if (rounded >= 120) return 120;
  return static_cast<int>(rounded);
}

void FramePacing::Apply() {
  Engine::App* app = Engine::App::Current();
  if (!app) return;
  if (!app->IsPhone()) {
    app->SetTargetFrameRate(60);
    return;
  }
  app->SetVSyncCount(0);
  app->SetTargetFrameRate(MobileTarget());
}

int FramePacing::MobileTarget() {
  Engine::App* app = Engine::App::Current();
  std::vector<double> rates;
  bool failed = app == nullptr;
  if (app) {
    try {
      Engine::Backend& backend = app->GetBackend();
      rates.push_back(backend.CurrentDisplayMode().RefreshRate());
      for (const Engine::DisplayMode& mode : backend.DisplayModes()) rates.push_back(mode.RefreshRate());
    } catch (const std::exception&) {
      // Rates gathered before the exception are ignored, because TargetFor skips the list when
      // failed is set.
      failed = true;
    }
  }
  return TargetFor(rates, failed);
}

void BrowserPersistence::Flush(bool) {}

void BrowserPersistence::ReportFailure() {}

float BrowserPersistence::DisplayRatio() {
  Engine::App* app = Engine::App::Current();
  if (!app) return 1;
  return DisplayRatioFor(app->IsPhone(), app->GetBackend().Dpi());
}

float BrowserPersistence::DisplayRatioFor(bool phone, float dpi) {
  if (!phone) return 1;
  float ratio = dpi / 160.0f;
  // Written as a negation so that a NaN ratio also gives 1. 320 dpi gives 2 and 800 dpi is capped
  // at 4.
  if (!(ratio >= 1)) return 1;
  return std::min(ratio, 4.0f);
}

}  // namespace Kestrum2D
