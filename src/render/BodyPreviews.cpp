/*
 * Builds and redraws the preview pictures in two stages. First the process gets one shared list of
 * fits, read from a text resource or, if that is rejected, measured by drawing each model on a
 * probe and joining the row spans of its frames. Then an instance draws models at their fits into
 * its single painter, lights the species and copies the pixels into one texture per index.
 * Measuring and drawing both run at body scale 1 and reset the renderer's pose around their draws,
 * since that scale is process-wide and the pose belongs to a renderer the caller passed in.
 */
#include "render/BodyPreviews.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>

#include "engine/gui/Gui.h"
#include "engine/storage/Resources.h"
#include "life/LifeWorld.h"
#include "life/tables/SpeciesTable.h"
#include "life/vehicles/DynamicProps.h"
#include "render/BodyLighting.h"
#include "render/NativeBodies.h"
#include "render/Workers.h"

namespace Kestrum2D {

namespace {

constexpr int ProbeWidth = 512, ProbeHeight = 384;
// Leaves 256 columns on either side of the origin, 64 rows before it and 320 after it.
const Engine::Vec2 ProbeOrigin{256, 64};

// The probe records row spans and writes no pixel.
bool PreviewProbeClip(int, int) { return false; }

// Restores the process-wide body scale when the scope ends, also through an exception.
struct BodyScaleAt {
  // The scale found on entry, so a nested scope gives back what the outer one had set.
  float saved;
  explicit BodyScaleAt(float scale) : saved(LifeWorld::BodyScale) { LifeWorld::BodyScale = scale; }
  ~BodyScaleAt() { LifeWorld::BodyScale = saved; }
};

// The detailed vehicles keep their first frame.
bool DrawnOnce(int id) { return id == 22 || id == 61 || id == 148; }

}  // namespace

int BodyPreviews::Count() { return SpeciesTable::Count + CircuitParts; }

int BodyPreviews::PreviewModelId(int index) {
  // Indices past the species continue from FirstCircuitModel: species count + 2 gives model 202.
  return index < SpeciesTable::Count ? index : index - SpeciesTable::Count + FirstCircuitModel;
}

bool BodyPreviews::Finite(float value) {
  // A float whose exponent bits are all ones is an infinity or a NaN, whatever its sign and
  // fraction.
  return (std::bit_cast<uint32_t>(value) & 0x7f800000u) != 0x7f800000u;
}

bool BodyPreviews::ValidPreviewFit(const PreviewFit& fit, int index) {
  // Entries must stand in index order, because fits are later looked up by position.
  if (fit.model != PreviewModelId(index)) return false;
  // The Finite tests come first because a NaN makes each of these comparisons false and would pass
  // the range limits.
  if (!Finite(fit.at.x) || !Finite(fit.at.y) || std::abs(fit.at.x) >= 1024 || std::abs(fit.at.y) >= 1024) return false;
  if (!Finite(fit.scale) || fit.scale <= 0.01f || fit.scale >= 20) return false;
  const Rect& uv = fit.uv;
  if (!Finite(uv.x) || !Finite(uv.y) || !Finite(uv.width) || !Finite(uv.height)) return false;
  return uv.width > 0 && uv.height > 0 && uv.x >= 0 && uv.y >= 0 && uv.x + uv.width <= 1 && uv.y + uv.height <= 1;
}

std::optional<std::vector<BodyPreviews::PreviewFit>> BodyPreviews::ReadPreviewFitMetadata(std::string_view json,
                                                                                         int count) {
  // Any damage means the fits are measured instead: a bad resource never stops start-up.
  PreviewFitMetadata meta;
  try {
    Engine::JsonValue j = Engine::Json::Parse(json);
    // Both keys are required: version starts at 1 in the struct, so a text without it could
    // otherwise pass for version 1.
    if (!j.is_object() || !j.contains("version") || !j.contains("fits")) return std::nullopt;
    Engine::Json::FromJson(j, meta);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // The count has to match before the loop below indexes the fits.
  if (meta.version != 1 || static_cast<int>(meta.fits.size()) != count) return std::nullopt;
  for (int i = 0; i < count; ++i)
    if (!ValidPreviewFit(meta.fits[static_cast<size_t>(i)], i)) return std::nullopt;
  return std::move(meta.fits);
}

void BodyPreviews::ResetPreviewPose(NativeBodies& r) {
  r.action = 0;
  r.bodyAngle = 0;
  r.headAngle = 0;
  r.activeCreature = nullptr;
  r.bodyShift = {0, 0};
}

BodyPreviews::PreviewFit BodyPreviews::MeasurePreviewFit(NativeBodies& renderer, PixelPainter& probe, int id) {
  // The box starts inside out, so the first span replaces both corners, and mn.x stays above mx.x
  // when nothing was drawn.
  Vec2 mn{static_cast<float>(probe.Width), static_cast<float>(probe.Height)}, mx{-1, -1};
  Vec2 lo{0, 0}, hi{0, 0};
  const bool roars = SpeciesTable::Valid(id) && !DynamicProps::IsVehicle(id);
  // Declared outside the loop because the renderer holds a pointer to it between passes; the reset
  // after the loop drops that pointer.
  CreatureState roaring;
  // Passes 0 to 23 sample the animation every 1/12 s, from about 0.02 s to 1.94 s. The last three
  // show a roaring species at 0, 0.23 and 0.46 s; vehicles and circuit parts just continue the
  // regular steps.
  for (int i = 0; i < 27; ++i) {
    probe.Clear();
    probe.Owner = 0;
    probe.Clip = PreviewProbeClip;
    probe.BeginContours(false);
    ResetPreviewPose(renderer);
    float time = (static_cast<float>(i) + 0.25f) / 12;
    if (i >= 24 && roars) {
      roaring = CreatureState{};
      roaring.id = 1;
      roaring.species = id;
      roaring.roarTime = 0.75f;
      roaring.age = static_cast<float>(i - 24) * 0.23f;
      renderer.activeCreature = &roaring;
      renderer.action = 5;
      time = static_cast<float>(i - 24) * 0.23f;
    }
    renderer.Draw(probe, id, ProbeOrigin, 1, 1, time, 0, 0, 1, 0, 0);
    probe.EndContours();
    const Vec2 shift = renderer.bodyShift;
    for (int r = 0; r < probe.Height; ++r) {
      const int a = probe.OwnedRowStart[static_cast<size_t>(r)], b = probe.OwnedRowEnd[static_cast<size_t>(r)];
      if (b < a) continue;
      // The body shift is taken out here and its range kept apart in lo and hi, because the fit
      // scale multiplies the model's extent but not the shift. Row ends are inclusive, hence the +
      // 1 for the far edge.
      mn = {std::min(mn.x, static_cast<float>(a) - shift.x), std::min(mn.y, static_cast<float>(r) - shift.y)};
      mx = {std::max(mx.x, static_cast<float>(b + 1) - shift.x), std::max(mx.y, static_cast<float>(r + 1) - shift.y)};
    }
    lo = {std::min(lo.x, shift.x), std::min(lo.y, shift.y)};
    hi = {std::max(hi.x, shift.x), std::max(hi.y, shift.y)};
  }
  probe.Clip = nullptr;
  ResetPreviewPose(renderer);

  PreviewFit fit;
  fit.model = 0;
  if (mn.x > mx.x) {
    fit.at = {48, 48};
    fit.scale = 0.4f;
    fit.uv = {0, 0, 1, 1};
    return fit;
  }
  // An axis with any shift gets one spare pixel at both ends; an axis without stays at zero.
  if (hi.x > lo.x) hi.x += 1, lo.x -= 1;
  if (hi.y > lo.y) hi.y += 1, lo.y -= 1;
  const Vec2 g = mn - ProbeOrigin - Vec2{2, 2}, h = mx - ProbeOrigin + Vec2{2, 2};
  // The drawing plus its shift may take 80 of the 96 pixels, and the tighter axis decides. Without
  // shift, a model 96 wide and 156 tall is padded to 100 by 160, so the scale is min(0.8, 0.5) =
  // 0.5.
  fit.scale = std::min((80 - (hi.x - lo.x)) / (h.x - g.x), (80 - (hi.y - lo.y)) / (h.y - g.y));
  const float s = fit.scale;
  // Puts the middle of the scaled extent and shift range at pixel 48. In the same example, with
  // the model's rows starting at the origin, g.y is -2 and h.y is 158, so at.y = 48 - 78 / 2 = 9.
  fit.at = {48 - ((g.x + h.x) * s + lo.x + hi.x) / 2, 48 - ((g.y + h.y) * s + lo.y + hi.y) / 2};
  // The picture's box with 2 more pixels on each side. The example gives 54 by 84 pixels starting
  // at row 6, so uv.y is 0.0625 and uv.height 0.875, inside the 0..1 that ValidPreviewFit demands.
  fit.uv = {(fit.at.x + g.x * s + lo.x - 2) / Size, (fit.at.y + g.y * s + lo.y - 2) / Size,
            ((h.x - g.x) * s + (hi.x - lo.x) + 4) / Size, ((h.y - g.y) * s + (hi.y - lo.y) + 4) / Size};
  return fit;
}

std::vector<BodyPreviews::PreviewFit> BodyPreviews::MeasureAllPreviewFits(int count) {
  count = std::max(0, count);
  std::vector<PreviewFit> fits(static_cast<size_t>(count));
  // Each run measures every runs-th index with a renderer and probe of its own; local painters
  // release their textures when they go, also through an exception.
  const int runs = std::clamp(Workers::Count(), 1, std::max(1, count));
  std::vector<std::unique_ptr<NativeBodies>> renderers;
  std::vector<std::unique_ptr<PixelPainter>> probes;
  for (int r = 0; r < runs; ++r) {
    renderers.push_back(std::make_unique<NativeBodies>(1, 1));
    probes.push_back(std::make_unique<PixelPainter>(ProbeWidth, ProbeHeight, 1));
  }
  // Set once around the whole pool call: runs that saved and restored this process-wide value
  // themselves would race.
  BodyScaleAt unit(1);
  Workers::For(runs, [&](int r) {
    // With 3 runs, run 1 takes 1, 4, 7 and so on. No index belongs to two runs, so the fits are
    // written without a lock.
    for (int i = r; i < count; i += runs) {
      PreviewFit& fit = fits[static_cast<size_t>(i)];
      fit = MeasurePreviewFit(*renderers[static_cast<size_t>(r)], *probes[static_cast<size_t>(r)], PreviewModelId(i));
      fit.model = PreviewModelId(i);
    }
  });
  return fits;
}

BodyPreviews::BodyPreviews(NativeBodies& r) : renderer(r), painter(Size, Size, 1) {
  const int n = Count();
  // True on the first set-up and again after ForgetSharedPreviewFits; later instances reuse the
  // list.
  if (static_cast<int>(sharedPreviewFits.size()) != n) {
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::vector<PreviewFit>> read;
    if (std::optional<std::string> text = Engine::Resources::LoadText("NativePreviewFits"))
      read = ReadPreviewFitMetadata(*text, n);
    PreviewFitsFromAsset = read.has_value();
    sharedPreviewFits = read ? std::move(*read) : MeasureAllPreviewFits(n);
    PreviewFitBuildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  Previews.resize(static_cast<size_t>(n));
  PreviewUV.resize(static_cast<size_t>(n));
  // NaN equals nothing, so it marks a preview as not yet drawn and lets the first AnimatePreview
  // through.
  previewTimes.assign(static_cast<size_t>(n), std::numeric_limits<float>::quiet_NaN());
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    Previews[k] = std::make_shared<Engine::Texture2D>(Size, Size, Engine::TextureFormat::RGBA32, false);
    Previews[k]->SetFilter(Engine::FilterMode::Point);
    PreviewUV[k] = sharedPreviewFits[k].uv;
    AnimatePreview(i, 0);
  }
}

BodyPreviews::~BodyPreviews() = default;

const Engine::Texture2D* BodyPreviews::Texture(int id) const {
  if (id < 0 || id >= static_cast<int>(Previews.size())) return nullptr;
  return Previews[static_cast<size_t>(id)].get();
}

void BodyPreviews::AnimatePreview(int id, float time) {
  if (id < 0 || id >= static_cast<int>(Previews.size())) return;
  BodyScaleAt unit(1);
  AnimatePreviewAtUnitScale(id, time);
}

void BodyPreviews::AnimatePreviewAtUnitScale(int id, float time) {
  const size_t k = static_cast<size_t>(id);
  // Rounds down to tenths: 1.27 becomes 1.2, and calls up to the next tenth return early below.
  const float t = std::floor(10 * time) / 10;
  if (previewTimes[k] == t) return;
  // Must follow the NaN marker, or these models would never get their first frame.
  if (DrawnOnce(id) && !std::isnan(previewTimes[k])) return;
  previewTimes[k] = t;
  // Every preview is drawn afresh in the one painter and kept only as its texture.
  PixelPainter& p = painter;
  const PreviewFit& fit = sharedPreviewFits[k];
  p.Clear();
  // The painter still holds the previous preview, and SetPixels copies the whole square, so
  // leftovers would show.
  std::fill(p.Pixels.begin(), p.Pixels.end(), Engine::Rgba8{});
  std::fill(p.Owners.begin(), p.Owners.end(), 0);
  ResetPreviewPose(renderer);
  renderer.Draw(p, PreviewModelId(id), fit.at, fit.scale, 1, t, 0, 0, 1, 0, 0);
  ResetPreviewPose(renderer);
  if (id < SpeciesTable::Count) {
    const SurfaceStyle style = BodyLighting::StyleFor(id);
    // Pixels with alpha above 40 form region 1 and fainter ones stay unlit; circuit parts skip
    // lighting altogether.
    BodyLighting::Apply(
        p, [&p](int i) { return p.Pixels[static_cast<size_t>(i)].a > 40 ? 1 : 0; },
        [style](int) { return style; }, [](int) { return 7.0f; });
  }
  Previews[k]->SetPixels(p.Pixels);
  Previews[k]->Apply(false);
  ++redraws;
}

void BodyPreviews::AnimatePreviews(float time) {
  for (int k = 0; k < SpeciesTable::Count; ++k) AnimatePreview(k, time);
}

void BodyPreviews::AnimatePreviews(float time, std::span<const int> visible) {
  // A repeated id costs little, as its second call finds the time step unchanged.
  for (int id : visible)
    if (id >= 0 && id < SpeciesTable::Count) AnimatePreview(id, time);
}

Engine::Rect BodyPreviews::FitInto(const Rect& uv, int tw, int th, const Rect& r) {
  // An empty picture gives a zero-sized rectangle at the centre of r and avoids dividing by zero
  // below.
  if (uv.width <= 0 || uv.height <= 0 || tw <= 0 || th <= 0) return {r.x + r.width / 2, r.y + r.height / 2, 0, 0};
  const float a = uv.width * static_cast<float>(tw) / (uv.height * static_cast<float>(th));
  // size is the height. A 48 by 96 picture has a = 0.5, so in a 100 by 80 rectangle it becomes 40
  // by 80, starting 30 in from the left.
  const float size = std::min(r.height, r.width / a);
  return {r.x + r.width / 2 - a * size / 2, r.y + r.height / 2 - size / 2, a * size, size};
}

void BodyPreviews::Preview(int id, const Rect& r) const {
  const Engine::Texture2D* t = Texture(id);
  Engine::Gui* gui = Engine::Gui::Current();
  if (t == nullptr || gui == nullptr) return;
  const Rect& uv = PreviewUV[static_cast<size_t>(id)];
  gui->DrawTextureWithTexCoords(FitInto(uv, t->Width(), t->Height(), r), t, uv, true);
}

}  // namespace Kestrum2D
