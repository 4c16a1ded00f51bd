/*
 * Covers the small pictures of species and circuit parts: how a fit places a model in its 96-pixel
 * square, where fits come from and when pictures are redrawn. Fits are read from a resource and
 * accepted only as a complete valid list; otherwise each one is measured by drawing the model on a
 * probe. They are shared statically between BodyPreviews objects, so ResourceScope has to be set
 * up before the previews are built. BoxModelScope supplies a model of known size, which makes the
 * measured numbers predictable.
 */
#include "render/BodyPreviews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/TempDir.h"
#include "engine/gui/Gui.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "life/LifeWorld.h"
#include "life/tables/SpeciesTable.h"
#include "render/BodyFixtures.h"

namespace Kestrum2D {
namespace {

using Fit = BodyPreviews::PreviewFit;
// Every species plus the five circuit parts that follow them, 177 in all.
constexpr int N = SpeciesTable::Count + 5;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

std::vector<Fit> GoodFits() {
  std::vector<Fit> fits(N);
  // Each entry is valid for its index: the model id matches, and the uv ends at 0.9, inside the
  // picture.
  for (int i = 0; i < N; ++i) fits[static_cast<size_t>(i)] = {BodyPreviews::PreviewModelId(i), {48, 10}, 0.5f, {0.1f, 0, 0.8f, 1}};
  return fits;
}

std::string Text(int version, const std::vector<Fit>& fits) {
  BodyPreviews::PreviewFitMetadata meta;
  meta.version = version;
  meta.fits = fits;
  // Uses the engine's own JSON writer, so a change in field names shows up in the reading tests
  // too.
  return Engine::Json::Write(meta);
}

// Builds previews with the fits resource in a folder of its own; empty text means no resource.
struct ResourceScope {
  TempDir dir;
  explicit ResourceScope(const std::string& text) {
    if (!text.empty()) Engine::Files::WriteAllText(dir / "NativePreviewFits.json", text);
    Engine::Resources::SetRoot(dir.Path());
    // The fits are cached statically. Without this the next BodyPreviews would keep those of an
    // earlier test and never look in the new folder.
    BodyPreviews::ForgetSharedPreviewFits();
  }
  ~ResourceScope() {
    // Root and cache are both reset, because the folder goes away with this scope.
    Engine::Resources::SetRoot({});
    BodyPreviews::ForgetSharedPreviewFits();
  }
};

TEST(PreviewFits, ModelIdsCoverSpeciesThenCircuitParts) {
  EXPECT_EQ(BodyPreviews::Count(), 177);
  // A species index is its own model id, and a circuit part adds 28: 172 gives 200 and 176 gives
  // 204.
  for (auto [index, model] : {std::pair{0, 0}, {171, 171}, {172, 200}, {174, 202}, {176, 204}})
    EXPECT_EQ(BodyPreviews::PreviewModelId(index), model) << index;
}

TEST(PreviewFits, ValidFitNeedsFiniteValuesInRange) {
  // The base uv fills the whole picture, so moving x by just 0.01 already pushes the right edge
  // past 1.
  const Fit good{172 + 28, {0, 0}, 1, {0, 0, 1, 1}};
  EXPECT_TRUE(BodyPreviews::ValidPreviewFit(good, 172));
  struct Case {
    const char* name;
    void (*change)(Fit&);
  };
  // Each case breaks one rule. The one below 0 also halves the height, so its far edge stays in
  // range and only the negative y can cause the refusal.
  const Case bad[] = {
      {"model of another index", [](Fit& f) { f.model = 201; }},
      {"x at 1024", [](Fit& f) { f.at.x = -1024; }},
      {"y not a number", [](Fit& f) { f.at.y = NaN; }},
      {"scale 20", [](Fit& f) { f.scale = 20; }},
      {"scale 0.01", [](Fit& f) { f.scale = 0.01f; }},
      {"scale infinite", [](Fit& f) { f.scale = std::numeric_limits<float>::infinity(); }},
      {"uv width 0", [](Fit& f) { f.uv.width = 0; }},
      {"uv past the right edge", [](Fit& f) { f.uv.x = 0.01f; }},
      {"uv below 0", [](Fit& f) { f.uv.y = -0.01f, f.uv.height = 0.5f; }},
      {"uv not a number", [](Fit& f) { f.uv.height = NaN; }},
  };
  for (const Case& c : bad) {
    Fit f = good;
    c.change(f);
    EXPECT_FALSE(BodyPreviews::ValidPreviewFit(f, 172)) << c.name;
  }
  // Close to the largest float, yet still finite: the check is about infinity and NaN, not size.
  EXPECT_TRUE(BodyPreviews::Finite(3.4e38f));
  EXPECT_FALSE(BodyPreviews::Finite(-std::numeric_limits<float>::infinity()));
}

// The text with the first entry's model key renamed.
std::string NoModel(std::string text) {
  // Swaps seven characters for seven, in the first entry only. The text must contain the key, or
  // replace throws.
  text.replace(text.find("\"model\""), 7, "\"mode1\"");
  return text;
}

TEST(PreviewFits, DamagedResourceTextsReadAsNone) {
  const std::vector<Fit> good = GoodFits();
  auto wrongModel = good;
  // Index 172 is the first circuit part, so its model must be 200, not 172.
  wrongModel[172].model = 172;
  auto bigScale = good;
  bigScale[40].scale = 20;
  auto shorter = good;
  shorter.pop_back();
  const std::pair<const char*, std::string> cases[] = {
      {"version 2", Text(2, good)},
      {"176 entries", Text(1, shorter)},
      {"scale 20", Text(1, bigScale)},
      {"index 172 not 200", Text(1, wrongModel)},
      {"not JSON", "{\"version\": 1, \"fits\": ["},
      {"no fits", "{\"version\": 1}"},
      {"no version", "{\"fits\": []}"},
      {"fits not a list", "{\"version\": 1, \"fits\": 3}"},
      {"an entry of the wrong type", "{\"version\": 1, \"fits\": [{\"model\": \"zero\"}]}"},
      {"an entry without its model", NoModel(Text(1, good))},
      {"a list", "[1, 2]"},
      {"empty", ""},
  };
  // One bad entry is enough to refuse the whole list, so a partly damaged resource is never mixed
  // with good fits.
  for (const auto& [name, text] : cases) EXPECT_FALSE(BodyPreviews::ReadPreviewFitMetadata(text, N)) << name;
  auto read = BodyPreviews::ReadPreviewFitMetadata(Text(1, good), N);
  ASSERT_TRUE(read);
  EXPECT_EQ((*read)[172].model, 200);
  EXPECT_FLOAT_EQ((*read)[5].uv.width, 0.8f);
}

TEST(PreviewFits, ResourceIsUsedWhenValidAndMeasuredOtherwise) {
  BoxModelScope models;
  NativeBodies renderer(8, 8);
  {
    ResourceScope resource(Text(1, GoodFits()));
    BodyPreviews previews(renderer);
    EXPECT_TRUE(BodyPreviews::PreviewFitsFromAsset);
    EXPECT_FLOAT_EQ(previews.PreviewUV[3].x, 0.1f);
    EXPECT_FLOAT_EQ(BodyPreviews::SharedPreviewFits()[3].scale, 0.5f);
  }
  auto damaged = GoodFits();
  // A single entry with a uv twice as wide as the picture makes all 177 fits be measured again.
  damaged[100].uv.width = 2;
  for (const std::string& text : {Text(1, damaged), std::string("not json at all"), std::string()}) {
    ResourceScope resource(text);
    BodyPreviews previews(renderer);
    EXPECT_FALSE(BodyPreviews::PreviewFitsFromAsset);
    EXPECT_GE(BodyPreviews::PreviewFitBuildMilliseconds, 0);
    const auto& fits = BodyPreviews::SharedPreviewFits();
    ASSERT_EQ(static_cast<int>(fits.size()), N);
    // Measured fits have to pass the same check as loaded ones, including the model id of their
    // index.
    for (int i = 0; i < N; ++i) EXPECT_TRUE(BodyPreviews::ValidPreviewFit(fits[static_cast<size_t>(i)], i)) << i;
  }
}

// The box model: 40 x 100 units from the origin up. Measured at size 1 on the probe its extent
// is (-20..20, 0..100) widened by 2; the fit scales the taller axis into 80 pixels.
TEST(PreviewFits, MeasuredFitCentresTheWholeMotion) {
  BoxModelScope models;
  NativeBodies renderer(8, 8);
  PixelPainter probe(512, 384, 1);
  const Fit fit = BodyPreviews::MeasurePreviewFit(renderer, probe, 7);
  // Measuring leaves the model at 0 even for species 7, so the id has to be set before the fit can
  // pass for its index.
  EXPECT_EQ(fit.model, 0);
  // The height of 104 is the taller side, so the scale is 80 / 104, about 0.769. The feet then sit
  // at 48 - 38.5, about 9.5, and the uv takes 84 of 96 pixels, 0.875.
  EXPECT_NEAR(fit.scale, 80.0f / 104, 1e-5f);
  EXPECT_NEAR(fit.at.x, 48, 1e-4f);
  EXPECT_NEAR(fit.at.y, 48 - 100 * fit.scale / 2, 1e-4f);
  EXPECT_NEAR(fit.uv.height, (104 * fit.scale + 4) / 96, 1e-5f);
  EXPECT_NEAR(fit.uv.y + fit.uv.height / 2, 0.5f, 1e-5f);
  // The probe wrote nothing and has no clip left.
  for (const auto& px : probe.Pixels) ASSERT_EQ(px.a, 0);
  // A clip left on the probe would cut the next model measured on it.
  EXPECT_FALSE(probe.Clip);
  EXPECT_EQ(renderer.activeCreature, nullptr);
}

// Draws only in the roaring pose, shifted up by 10 while roaring.
void RoarOnly(NativeBodies& r, PixelPainter& p, const ModelCall& call) {
  // Draws nothing in any other pose, so a model that is never sampled roaring measures as empty.
  if (r.action != 5 || r.activeCreature == nullptr || r.activeCreature->species != call.id) return;
  r.bodyShift = {0, 10};
  BoxModel::Draw(r, p, call);
}

TEST(PreviewFits, RoaringSamplesOnlyForSpeciesThatAreNotVehicles) {
  BoxModelScope models;
  NativeBodies::SetModelDraw(&RoarOnly);
  NativeBodies renderer(8, 8);
  PixelPainter probe(512, 384, 1);
  const Fit animal = BodyPreviews::MeasurePreviewFit(renderer, probe, 11);
  EXPECT_NE(animal.scale, 0.4f);
  // The shift range 0..10, widened to -1..11, takes 12 of the 80 pixels.
  EXPECT_NEAR(animal.scale, (80.0f - 12) / 104, 1e-5f);
  // Nothing gets drawn for these ids, so each keeps the default fit: scale 0.4, centred at x 48,
  // with the full picture as uv.
  for (int id : {22, 61, 200, 999}) {
    const Fit fit = BodyPreviews::MeasurePreviewFit(renderer, probe, id);
    EXPECT_EQ(fit.scale, 0.4f) << id;
    EXPECT_EQ(fit.at.x, 48) << id;
    EXPECT_EQ(fit.uv, (Engine::Rect{0, 0, 1, 1})) << id;
  }
}

TEST(PreviewDrawing, RedrawsOncePerTenthOfASecondAndOnlyVisibleSpecies) {
  BoxModelScope models;
  ResourceScope resource("");
  NativeBodies renderer(8, 8);
  LifeWorld::BodyScale = 2;
  BodyPreviews previews(renderer);
  EXPECT_EQ(LifeWorld::BodyScale, 2);
  // Building the previews draws each picture once.
  EXPECT_EQ(previews.Redraws(), N);
  previews.AnimatePreviews(0.21f);
  const long long afterFirst = previews.Redraws();
  // Time counts in whole tenths: 0.21 and 0.26 are the same frame, and 0.31 is the next. Each new
  // frame redraws 169 of the 172 species and no circuit part, so the count goes from 177 to 346.
  EXPECT_EQ(afterFirst, N + SpeciesTable::Count - 3);  // the detailed vehicles keep frame 0
  previews.AnimatePreviews(0.26f);
  EXPECT_EQ(previews.Redraws(), afterFirst);
  previews.AnimatePreviews(0.31f);
  EXPECT_EQ(previews.Redraws(), afterFirst + SpeciesTable::Count - 3);
  // Six entries lead to one redraw. -1, 172 and 500 are not species, 22 keeps its first frame, and
  // the second 5 finds its picture already current.
  const int visible[] = {-1, 172, 500, 5, 22, 5};
  const long long before = previews.Redraws();
  previews.AnimatePreviews(0.45f, visible);
  EXPECT_EQ(previews.Redraws(), before + 1);
  EXPECT_EQ(LifeWorld::BodyScale, 2);
}

// Models see a body scale of 1 while previews draw.
void ScaleChecking(NativeBodies& r, PixelPainter& p, const ModelCall& call) {
  // Throwing stops at the first draw made at a wrong scale, even deep inside the constructor.
  if (LifeWorld::BodyScale != 1) throw std::runtime_error("body scale not 1");
  BoxModel::Draw(r, p, call);
}

TEST(PreviewDrawing, EveryPreviewDrawsInsideItsBoxAndRestoresTheBodyScale) {
  BoxModelScope models;
  NativeBodies::SetModelDraw(&ScaleChecking);
  ResourceScope resource("");
  NativeBodies renderer(8, 8);
  LifeWorld::BodyScale = 2;
  BodyPreviews previews(renderer);
  for (int i = 0; i < SpeciesTable::Count; ++i) {
    const Engine::Texture2D* t = previews.Texture(i);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Width(), 96);
    int painted = 0;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x)
        if (t->GetPixel(x, y).a > 0) {
          ++painted;
          const Engine::Rect& uv = previews.PreviewUV[static_cast<size_t>(i)];
          // Compares pixel centres, hence the half, with the uv box scaled to 96 pixels.
          ASSERT_GE(x + 0.5f, uv.x * 96) << i;
          ASSERT_LE(x + 0.5f, uv.xMax() * 96) << i;
          ASSERT_GE(y + 0.5f, uv.y * 96) << i;
          ASSERT_LE(y + 0.5f, uv.yMax() * 96) << i;
        }
    // Without a minimum, an empty picture would pass the box checks above.
    EXPECT_GT(painted, 400) << i;
  }
  EXPECT_EQ(previews.Texture(N), nullptr);
  EXPECT_EQ(previews.Texture(-1), nullptr);
  // A throwing model still gives the scale back.
  NativeBodies::SetModelDraw([](NativeBodies&, PixelPainter&, const ModelCall&) { throw std::runtime_error("x"); });
  // The scale of 2 set earlier has to come back even when the draw ends in an exception.
  EXPECT_THROW(previews.AnimatePreview(3, 5), std::runtime_error);
  EXPECT_EQ(LifeWorld::BodyScale, 2);
}

TEST(PreviewDrawing, PreviewKeepsItsAspectAndCentres) {
  using R = Engine::Rect;
  const std::tuple<R, R, R> cases[] = {
      {R(0, 0, 1, 0.5f), R(10, 20, 40, 40), R(10, 30, 40, 20)},     // wide picture in a square
      {R(0, 0, 0.5f, 1), R(10, 20, 40, 40), R(20, 20, 20, 40)},     // tall picture
      {R(0.25f, 0.25f, 0.5f, 0.5f), R(0, 0, 80, 40), R(20, 0, 40, 40)},  // square in a wide box
  };
  // The first uv is 96 x 48 pixels. In a 40 x 40 box it gets the full width and a height of 20,
  // and the 20 left over is split evenly, which moves y from 20 to 30.
  for (const auto& [uv, box, want] : cases) EXPECT_EQ(BodyPreviews::FitInto(uv, 96, 96, box), want);
}

TEST(PreviewDrawing, PreviewDrawsItsUvPartIntoTheGui) {
  BoxModelScope models;
  ResourceScope resource("");
  NativeBodies renderer(8, 8);
  BodyPreviews previews(renderer);
  // Half the picture's height is a 2 to 1 shape, so in the 100 x 100 box it becomes 100 x 50.
  previews.PreviewUV[7] = {0, 0, 1, 0.5f};
  Engine::Image frame(100, 100, {0, 0, 0, 255});
  Engine::Gui gui;
  gui.SetTarget(&frame);
  // The client draws while the event is dispatched, so target and client must both be in place
  // before that.
  gui.AddClient([&] { previews.Preview(7, Engine::Rect(0, 0, 100, 100)); });
  Engine::GuiEvent repaint;
  repaint.type = Engine::GuiEventType::Repaint;
  gui.Dispatch(repaint);
  // Drawn only in the middle band, 50 points high (y down: rows 25..74).
  int outside = 0, inside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      // The frame starts black, so any red came from the preview.
      const bool lit = frame.At(x, y).r > 0;
      (y >= 25 && y < 75 ? inside : outside) += lit;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 100);
}

}  // namespace
}  // namespace Kestrum2D
