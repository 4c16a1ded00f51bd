#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/Json.h"
#include "render/PixelPainter.h"

namespace Kestrum2D {

class NativeBodies;

// Small animated pictures of every species and of the five circuit parts, 96 x 96 each, drawn
// with the world's models through a renderer. Index k below the species count is species k;
// the five above it are the battery, lamp off, lamp on, switch open and switch closed.
//
// Each model is drawn at a fixed origin and scale, its fit, so that its whole animation fills
// the picture. Fits come from the optional text resource "NativePreviewFits" or are measured
// once per process on a probe that records row spans without writing pixels.
//
// Main thread only (measuring spreads over the worker pool inside the call): drawing sets the process-wide body scale to 1 for the call and uses the
// renderer's pose, so it must not interleave with a body render or a life step.
class BodyPreviews {
 public:
  using Vec2 = Engine::Vec2;
  using Rect = Engine::Rect;
  static constexpr int Size = 96;
  static constexpr int CircuitParts = 5;
  static constexpr int FirstCircuitModel = 200;

  struct PreviewFit {
    int32_t model = -1;
    // Origin of the model in the preview, pixels.
    Vec2 at{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    // Model size passed to the draw.
    float scale = std::numeric_limits<float>::quiet_NaN();
    // The part of the texture that holds the picture, 0..1.
    Rect uv{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    ENGINE_JSON_FIELDS(model, at, scale, uv)
  };
  struct PreviewFitMetadata {
    int32_t version = 1;
    std::vector<PreviewFit> fits;
    ENGINE_JSON_FIELDS(version, fits)
  };

  // Species count + 5.
  static int Count();
  static int PreviewModelId(int index);

  // The fits of a resource text, or none when it is not valid JSON, has another version, the
  // wrong number of entries, or any entry that is not valid for its index.
  static std::optional<std::vector<PreviewFit>> ReadPreviewFitMetadata(std::string_view json, int count);
  static bool ValidPreviewFit(const PreviewFit& fit, int index);
  // Neither infinite nor not-a-number.
  static bool Finite(float value);

  // Fits of indices 0..count-1, measured on the worker pool, each run with a renderer of its own.
  static std::vector<PreviewFit> MeasureAllPreviewFits(int count);
  // Fit of model id measured on the 512 x 384 probe; its model is left 0.
  static PreviewFit MeasurePreviewFit(NativeBodies& renderer, PixelPainter& probe, int id);
  static void ResetPreviewPose(NativeBodies& renderer);

  // The fits of the process, built by the first set-up; empty before it.
  static const std::vector<PreviewFit>& SharedPreviewFits() { return sharedPreviewFits; }
  // Drops the fits, so the next set-up loads or measures them again.
  static void ForgetSharedPreviewFits() { sharedPreviewFits.clear(); }
  static inline bool PreviewFitsFromAsset = false;
  static inline double PreviewFitBuildMilliseconds = 0;

  // Where the uv part of a texture of tw x th pixels lands in r: as large as fits, keeping its
  // aspect, centred.
  static Rect FitInto(const Rect& uv, int tw, int th, const Rect& r);

  // Sets up every preview and draws its first frame.
  explicit BodyPreviews(NativeBodies& renderer);
  BodyPreviews(const BodyPreviews&) = delete;
  BodyPreviews& operator=(const BodyPreviews&) = delete;
  ~BodyPreviews();

  // Redraws preview id at the 0.1 s step of time when that step changed.
  void AnimatePreview(int id, float time);
  // Every species preview.
  void AnimatePreviews(float time);
  // The species in visible; entries outside the species are skipped. Circuit previews stay.
  void AnimatePreviews(float time, std::span<const int> visible);
  // Draws preview id into a GUI rectangle during a repaint; nothing for an index outside.
  void Preview(int id, const Rect& r) const;

  const Engine::Texture2D* Texture(int id) const;
  // Times a preview was drawn, over all of them (set-up included).
  long long Redraws() const { return redraws; }

  std::vector<std::shared_ptr<Engine::Texture2D>> Previews;
  std::vector<Rect> PreviewUV;

 private:
  void AnimatePreviewAtUnitScale(int id, float time);

  NativeBodies& renderer;
  PixelPainter painter;
  std::vector<float> previewTimes;
  long long redraws = 0;

  static inline std::vector<PreviewFit> sharedPreviewFits;
};

}  // namespace Kestrum2D
