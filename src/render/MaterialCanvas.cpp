/*
 * Turns the world's cells into two textures: one holds code, shade class, life and temperature for
 * each cell, the other spreads fluids over its four channels. Sync repacks only the chunks stamped
 * since the epoch it last consumed, and falls back to FullPack when the arrays, their sizes or the
 * way of packing differ from last time. Packing writes the textures' own pixels first, from
 * several threads if there is enough to do, and the uploads follow once the parts have finished.
 * Create builds the graphics objects and Dispose releases them, after which Sync does nothing.
 */
#include "render/MaterialCanvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// Decides only whether PackSixteen is compiled; Sync still asks HasAvx512 at run time before it
// uses it.
#define QUILLORY_WIDE_PACK 1
#endif

#include "engine/core/App.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Shader.h"
#include "render/WorldShaders.h"
#include "render/WideTarget.h"
#include "render/Workers.h"
#include "world/AddedMaterials.h"
#include "world/ElementCatalog.h"
#include "world/MaterialCodes.h"
#include "world/SandTables.h"

namespace Kestrum2D {

namespace {

using Engine::Rgba8;

// Shade classes that get a channel of the fluid texture. StaticTables and PackSixteen each test
// for these, so a class added here has to be added in both.
constexpr uint8_t ClassWater = 2, ClassFire = 5, ClassSteam = 9, ClassSmoke = 21, ClassSaltWater = 174;

// Lookup tables for packing, filled once and then only read, so worker threads share them without
// locks.
struct Tables {
  std::array<uint8_t, MaterialCodes::Count> shade{};
  // The same, widened for gathers.
  std::array<int32_t, MaterialCodes::Count> shadeWide{};
  // Indexed by the raw 16 bits of a signed temperature, so -1 is found at entry 65535.
  std::array<uint8_t, 65536> temperature{};
  std::array<bool, 256> fluid{};
  // The channels a fluid class fills: fire red, water green, smoke blue, steam alpha.
  std::array<uint32_t, 256> fluidChannels{};
};

// Built on the first call. The language lets one thread run the initialiser while others wait for
// it.
const Tables& StaticTables() {
  static const Tables t = [] {
    Tables s;
    for (int code = 0; code < MaterialCodes::Count; ++code) {
      // Codes from 256 up take a class from their high byte: 300 gives 150 and 512 gives 149.
      // GlowRows relies on this when it reads green 150 as codes 256 to 511.
      s.shade[static_cast<size_t>(code)] =
          code < 256 ? static_cast<uint8_t>(SandTables::KindOf(static_cast<uint16_t>(code))) : static_cast<uint8_t>(151 - (code >> 8));
      s.shadeWide[static_cast<size_t>(code)] = s.shade[static_cast<size_t>(code)];
    }
    for (int bits = 0; bits < 65536; ++bits) {
      const float t = static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(bits)));
      // Maps -30 to 1400 onto 0 to 255 and clamps outside it: 20 gives 50 * 255 / 1430 = 8.9,
      // stored as 8. PackSixteen repeats this order of operations so that both round alike.
      float v = (t + 30.0f) * 255.0f / 1430.0f;
      v = std::clamp(v, 0.0f, 255.0f);
      s.temperature[static_cast<size_t>(bits)] = static_cast<uint8_t>(std::floor(v));
    }
    for (int kind : {ClassWater, ClassFire, ClassSteam, ClassSmoke, ClassSaltWater}) s.fluid[kind] = true;
    // The masks follow the byte order of a texel, red lowest, and let PackFluid choose a channel
    // with a single AND.
    s.fluidChannels[ClassFire] = 0xFFu;
    s.fluidChannels[ClassWater] = s.fluidChannels[ClassSaltWater] = 0xFF00u;
    s.fluidChannels[ClassSmoke] = 0xFF0000u;
    s.fluidChannels[ClassSteam] = 0xFF000000u;
    return s;
  }();
  return t;
}

// Bit k set where cell k of a run of len <= 16 differs from its packed copy in code, life or
// temperature.
inline uint32_t ChangedCells(const uint16_t* cells, const uint16_t* life, const int16_t* temp, const uint16_t* wasCells,
                             const uint16_t* wasLife, const int16_t* wasTemp, size_t len) {
#if defined(__SSE2__)
  // Only full runs take this path, as it reads sixteen cells from each array; a narrower chunk at
  // the right edge uses the loop below.
  if (len == 16) {
    auto load = [](const void* p, int half) { return _mm_loadu_si128(static_cast<const __m128i*>(p) + half); };
    auto same = [&](int half) {
      return _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi16(load(cells, half), load(wasCells, half)),
                                         _mm_cmpeq_epi16(load(life, half), load(wasLife, half))),
                           _mm_cmpeq_epi16(load(temp, half), load(wasTemp, half)));
    };
    // The pack squeezes sixteen 16-bit results into bytes, so the mask has one bit per equal cell.
    // Inverting it also sets the upper sixteen bits, which the AND clears.
    return ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(same(0), same(1)))) & 0xFFFFu;
  }
#endif
  uint32_t changed = 0;
  for (size_t k = 0; k < len; ++k) {
    if (cells[k] != wasCells[k] || life[k] != wasLife[k] || temp[k] != wasTemp[k]) changed |= 1u << k;
  }
  return changed;
}

// The data texel of one cell. PackSixteen must give the same bytes, so a change here belongs there
// as well.
inline Rgba8 PackData(const Tables& t, uint16_t code, int16_t temperature, uint16_t life) {
  Rgba8 p;
  p.r = static_cast<uint8_t>(code & 0xFF);
  // A code past the table gets green 0 here, while PackFluid still works out a class for it from
  // the high byte.
  p.g = code < MaterialCodes::Count ? t.shade[code] : 0;
  // Life is doubled to use the whole byte and then held: 100 gives 200, 127 gives 254, and from
  // 128 on it is 255.
  p.b = life < 128 ? static_cast<uint8_t>(2 * life) : 255;
  p.a = t.temperature[static_cast<uint16_t>(temperature)];
  return p;
}

// Fire's red, water's green, smoke's blue and steam's alpha from life; the other channels and
// every channel of other matter 0.
inline Rgba8 PackFluid(const Tables& t, uint16_t code, uint16_t life) {
  const uint8_t s = code < MaterialCodes::Count ? t.shade[code] : static_cast<uint8_t>((151 - (code >> 8)) & 0xFF);
  const int l = life;
  // Each amount starts above zero, so a fluid with life 0 still shows, and each cap ends at
  // exactly 255, so no channel carries into the next. Life 10 gives fire 90, smoke 80 and steam
  // 80.
  const uint32_t fire = static_cast<uint32_t>(std::min(l, 175) + 80), smoke = static_cast<uint32_t>(std::min(2 * l, 195) + 60),
                 steam = static_cast<uint32_t>(std::min(3 * l, 205) + 50);
  // All four amounts are built and the class mask keeps one of them, or none for matter that is
  // not a fluid. Water is full at any life.
  const uint32_t bits = (fire | 0xFF00u | smoke << 16 | steam << 24) & t.fluidChannels[s];
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
          static_cast<uint8_t>(bits >> 24)};
}

#if defined(QUILLORY_WIDE_PACK)
QUILLORY_AVX512_BEGIN
// PackData and PackFluid of sixteen cells at once, lane by lane the same steps; stores the texels
// that changed and returns bit 0 when a data texel changed, bit 1 when a fluid texel did. Faster
// than finding the cells that changed first: it reads the cells and the texels alone.
uint32_t PackSixteen(const Tables& t, const uint16_t* cells, const int16_t* temp, const uint16_t* life, Rgba8* data,
                     Rgba8* fluid) {
  // Codes and life are widened without sign, temperature with it, to match the types of the
  // one-cell form.
  const __m512i code = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells)));
  const __m512i l = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(life)));
  const __m512i heat = _mm512_cvtepi16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(temp)));
  const __m512i byte = _mm512_set1_epi32(0xFF), zero = _mm512_setzero_si512();
  // The gather below reads only lanes set here, so a code past the end of the table never touches
  // memory outside it.
  const __mmask16 known = _mm512_cmplt_epu32_mask(code, _mm512_set1_epi32(MaterialCodes::Count));
  const __m512i shade = _mm512_mask_i32gather_epi32(zero, known, code, t.shadeWide.data(), 4);
  // Takes twice the life where it is under 128 and 255 elsewhere, as PackData does.
  const __m512i young = _mm512_mask_blend_epi32(_mm512_cmplt_epu32_mask(l, _mm512_set1_epi32(128)), byte,
                                                _mm512_add_epi32(l, l));
  // The temperature byte as the table works it out.
  __m512 v = _mm512_div_ps(_mm512_mul_ps(_mm512_add_ps(_mm512_cvtepi32_ps(heat), _mm512_set1_ps(30.0f)), _mm512_set1_ps(255.0f)),
                           _mm512_set1_ps(1430.0f));
  v = _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(255.0f));
  // Truncation equals the table's floor because the value has already been clamped to zero or
  // more.
  const __m512i warmth = _mm512_cvttps_epi32(v);
  const __m512i d = _mm512_or_si512(_mm512_or_si512(_mm512_and_si512(code, byte), _mm512_slli_epi32(shade, 8)),
                                    _mm512_or_si512(_mm512_slli_epi32(young, 16), _mm512_slli_epi32(warmth, 24)));
  // Codes past the table take their class from the high byte.
  const __m512i unknown = _mm512_and_si512(_mm512_sub_epi32(_mm512_set1_epi32(151), _mm512_srli_epi32(code, 8)), byte);
  const __m512i fluidClass = _mm512_mask_blend_epi32(known, unknown, shade);
  // fluidChannels by class, without a gather.
  auto is = [&](uint8_t kind) { return _mm512_cmpeq_epi32_mask(fluidClass, _mm512_set1_epi32(kind)); };
  __m512i channels = _mm512_maskz_mov_epi32(is(ClassFire), _mm512_set1_epi32(0xFF));
  channels = _mm512_mask_mov_epi32(channels, is(ClassWater) | is(ClassSaltWater), _mm512_set1_epi32(0xFF00));
  channels = _mm512_mask_mov_epi32(channels, is(ClassSmoke), _mm512_set1_epi32(0xFF0000));
  channels = _mm512_mask_mov_epi32(channels, is(ClassSteam), _mm512_set1_epi32(static_cast<int>(0xFF000000u)));
  const __m512i fire = _mm512_add_epi32(_mm512_min_epi32(l, _mm512_set1_epi32(175)), _mm512_set1_epi32(80));
  const __m512i smoke = _mm512_add_epi32(_mm512_min_epi32(_mm512_add_epi32(l, l), _mm512_set1_epi32(195)), _mm512_set1_epi32(60));
  const __m512i steam = _mm512_add_epi32(_mm512_min_epi32(_mm512_add_epi32(_mm512_add_epi32(l, l), l), _mm512_set1_epi32(205)),
                                         _mm512_set1_epi32(50));
  const __m512i f = _mm512_and_si512(
      _mm512_or_si512(_mm512_or_si512(fire, _mm512_set1_epi32(0xFF00)), _mm512_or_si512(_mm512_slli_epi32(smoke, 16), _mm512_slli_epi32(steam, 24))),
      channels);
  // The texels themselves are the earlier state to compare with. The packed copies of the cells
  // are not updated on this path, which is why Sync starts with a full pack when it changes
  // between the two paths.
  const bool dataChange = _mm512_cmpneq_epi32_mask(d, _mm512_loadu_si512(data)) != 0;
  const bool fluidChange = _mm512_cmpneq_epi32_mask(f, _mm512_loadu_si512(fluid)) != 0;
  // An unchanged run is not written, so its cache lines stay clean.
  if (dataChange) _mm512_storeu_si512(data, d);
  if (fluidChange) _mm512_storeu_si512(fluid, f);
  return (dataChange ? 1u : 0u) | (fluidChange ? 2u : 0u);
}
QUILLORY_AVX512_END
#endif

// Packs the cells o .. o + len - 1 (len <= 16) whose bits are set in changed into the texels and
// keeps their values; returns bit 0 when a data texel changed, bit 1 when a fluid texel did.
struct RunPacker {
  // Borrowed pointers, good for one Sync: the world's arrays to read, the canvas's copies of them
  // and the texels to write. Threads may share one packer as long as their runs do not overlap.
  const Tables& tables;
  const uint16_t* cells;
  const uint16_t* life;
  const int16_t* temp;
  uint16_t* wasCells;
  uint16_t* wasLife;
  int16_t* wasTemp;
  Rgba8* dataTexels;
  Rgba8* fluidTexels;

  uint32_t Pack(size_t o, size_t len, uint32_t changed) const {
    // Most of a busy run changes: pack it whole (a cell packed from the same values packs the
    // same) and compare the run at once.
    if (len == 16 && std::popcount(changed) >= 4) return Whole<16>(o);
    bool dataChange = false, fluidChange = false;
    // Each turn clears the lowest set bit, so only changed cells are visited: 0b0110 handles cell
    // 1 and then cell 2.
    for (; changed != 0; changed &= changed - 1) {
      const size_t k = o + static_cast<size_t>(std::countr_zero(changed));
      // The copies are brought up to date together with the texel; a cell left out here would be
      // reported as changed again in the next Sync.
      wasCells[k] = cells[k];
      wasLife[k] = life[k];
      wasTemp[k] = temp[k];
      const Rgba8 d = PackData(tables, cells[k], temp[k], life[k]);
      // A cell can change and still pack to the same texel, as when life falls from 200 to 190 and
      // every amount is at its cap. Comparing texels saves an upload then.
      dataChange |= !(d == dataTexels[k]);
      dataTexels[k] = d;
      const Rgba8 f = PackFluid(tables, cells[k], life[k]);
      fluidChange |= !(f == fluidTexels[k]);
      fluidTexels[k] = f;
    }
    return (dataChange ? 1u : 0u) | (fluidChange ? 2u : 0u);
  }

  // Packs into local arrays first, so that the old texels are still there to compare with before
  // they are overwritten.
  template <size_t Len>
  uint32_t Whole(size_t o) const {
    Rgba8 d[Len], f[Len];
    for (size_t k = 0; k < Len; ++k) {
      d[k] = PackData(tables, cells[o + k], temp[o + k], life[o + k]);
      f[k] = PackFluid(tables, cells[o + k], life[o + k]);
    }
    const bool dataChange = std::memcmp(d, dataTexels + o, sizeof d) != 0;
    const bool fluidChange = std::memcmp(f, fluidTexels + o, sizeof f) != 0;
    std::memcpy(static_cast<void*>(dataTexels + o), d, sizeof d);
    std::memcpy(static_cast<void*>(fluidTexels + o), f, sizeof f);
    // The entire run is copied, including cells that had not changed, which leaves the copies
    // equal to the world for all Len cells.
    std::memcpy(wasCells + o, cells + o, Len * sizeof(uint16_t));
    std::memcpy(wasLife + o, life + o, Len * sizeof(uint16_t));
    std::memcpy(wasTemp + o, temp + o, Len * sizeof(int16_t));
    return (dataChange ? 1u : 0u) | (fluidChange ? 2u : 0u);
  }
};

}  // namespace

// Accepts any int, negative ones too: outside the table the class comes from the shifted code and
// wraps to a byte, so -1 gives 152.
uint8_t MaterialCanvas::ShadeClass(int code) {
  if (code >= 0 && code < MaterialCodes::Count) return StaticTables().shade[static_cast<size_t>(code)];
  return static_cast<uint8_t>((151 - (code >> 8)) & 0xFF);
}

uint8_t MaterialCanvas::TemperatureByte(int16_t t) { return StaticTables().temperature[static_cast<uint16_t>(t)]; }

bool MaterialCanvas::FluidKind(uint8_t shadeClass) { return StaticTables().fluid[shadeClass]; }

// Runs the same packing as Sync on a single cell, without touching the textures.
Rgba8 MaterialCanvas::DataPixel(uint16_t code, int16_t temperature, uint16_t life) {
  return PackData(StaticTables(), code, temperature, life);
}

Rgba8 MaterialCanvas::FluidPixel(uint16_t code, uint16_t life) { return PackFluid(StaticTables(), code, life); }

// The smallest power of two that holds all codes, but at least 256; a count of 600 would give
// 1024.
int MaterialCanvas::PaletteWidth() {
  int w = 1;
  while (w < MaterialCodes::Count) w <<= 1;
  return std::max(256, w);
}

// Themes 1, 6 and 9 and negative numbers are not dark; 0 and the other positive ones are.
bool MaterialCanvas::DarkSky(int skyTheme) { return skyTheme == 0 || (skyTheme > 1 && skyTheme != 6 && skyTheme != 9); }

// A disposed canvas hands out a shared empty vector, so the reference is valid either way. One
// obtained earlier should not be kept across Dispose.
const std::vector<Rgba8>& MaterialCanvas::Pixels() const {
  static const std::vector<Rgba8> none;
  return data ? data->GetImage().pixels : none;
}

const std::vector<Rgba8>& MaterialCanvas::FluidPixels() const {
  static const std::vector<Rgba8> none;
  return fluid ? fluid->GetImage().pixels : none;
}

// Sizes below 1 become 1. N is computed from the clamped members, so W and H must be declared
// before it.
MaterialCanvas::MaterialCanvas(int w, int h) : W(std::max(1, w)), H(std::max(1, h)), N(W * H) { Create(); }

MaterialCanvas::~MaterialCanvas() { Dispose(); }

void MaterialCanvas::Create() {
  // Registered first, because the shader is looked up by name further down.
  WorldShaders::Register();
  // Phones redraw for the clock alone at most ShadeHz times a second.
  static const bool phone = [] {
    // There may be no current app, which counts as not a phone. The answer is kept for the life of
    // the process, so it is fixed by the first canvas created.
    Engine::App* app = Engine::App::Current();
    return app && app->GetBackend().GetPlatform() == Engine::Platform::Phone;
  }();
  if (phone) MobileShadeThrottle = true;
  Sky = true;
  Glow = true;
  // NaN is unequal to every clock value, so no clock can pass for one that was already drawn.
  drawnClock = std::numeric_limits<float>::quiet_NaN();
  drawnState = -1;

  data = std::make_shared<Engine::Texture2D>(W, H, Engine::TextureFormat::RGBA32, false);
  // Texels hold codes, not colours: blending codes 2 and 4 would read as 3, a different material.
  data->SetFilter(Engine::FilterMode::Point);
  material = std::make_shared<Engine::Material>(Engine::Shader::Find("MaterialView"));

  palette = std::make_shared<Engine::Texture2D>(PaletteWidth(), 1, Engine::TextureFormat::RGBA32, false);
  palette->SetFilter(Engine::FilterMode::Point);
  for (const Chemical& c : ElementCatalog::All()) {
    palette->SetPixel(c.Code(), 0, Engine::Color(c.Color.r, c.Color.g, c.Color.b, c.Color.a).ToRgba8());
  }
  // Written after the catalog, so an added material that shares a code with it takes over that
  // palette entry.
  for (const AddedMaterial& m : AddedMaterials::All()) {
    palette->SetPixel(static_cast<int>(m.Code), 0, Engine::Color(m.Color.r, m.Color.g, m.Color.b, m.Color.a).ToRgba8());
  }
  palette->Apply(false);
  material->SetTexture("_Palette", palette.get());

  fluid = std::make_shared<Engine::Texture2D>(W, H, Engine::TextureFormat::RGBA32, true);
  // Fluid channels are amounts, so unlike codes they may be blended between neighbours and between
  // mip levels.
  fluid->SetFilter(Engine::FilterMode::Trilinear);
  material->SetTexture("_Fluid", fluid.get());

  // Two pixels per cell in each direction.
  image = std::make_shared<Engine::RenderTarget>(2 * W, 2 * H, Engine::FilterMode::Point);
  image->Create();
}

// Takes its own reference and does nothing for null, so callers can pass a handle that was never
// filled.
void MaterialCanvas::ReleaseObject(std::shared_ptr<Engine::GraphicsObject> obj) {
  if (obj) Engine::Graphics::Release(std::move(obj));
}

// Brings both textures up to date with the world and returns whether anything may have changed.
// After an incremental pack that means a texel really differs; after a full pack it is true
// without comparing.
bool MaterialCanvas::Sync(const Source& world) {
  // A disposed canvas has nothing to pack into.
  if (!data || !fluid) return false;
  const int32_t p = consumedEpoch;
  const int32_t e = world.consumeChanges ? world.consumeChanges() : p;
  // The next call treats stamps from e + 1 on as new: if this one returns epoch 7, a chunk stamped
  // 8 or later is repacked then, and older ones are left alone.
  consumedEpoch = e + 1;

  const size_t n = static_cast<size_t>(N);
  // Runs of sixteen packed sixteen at a time keep no copy of their cells to compare with.
#if defined(QUILLORY_WIDE_PACK)
  const bool wide = WidePack && HasAvx512();
#else
  const bool wide = false;
#endif
  // An epoch that went backwards is another world, even one built at the same address.
  const bool incremental =
      packedValid && packedWide == wide && e >= p && world.world == packedWorld && world.cells == srcCells && world.life == srcLife &&
      world.temperature == srcTemperature && world.stamps && world.stamps == packedStamps && world.cells &&
      world.life && world.temperature && world.cells->data() == srcCellsData && world.life->data() == srcLifeData &&
      world.temperature->data() == srcTemperatureData && world.stamps->data() == packedStampsData &&
      world.allChangedEpoch < p && world.cells->size() == n && world.life->size() == n &&
      world.temperature->size() == n && packedCells.size() == n &&
      world.stamps->size() == static_cast<size_t>(world.chunkColumns) * static_cast<size_t>(world.chunkRows) &&
      world.width == W && world.height == H && world.chunkColumns == (W + 15) >> 4 && world.chunkRows == (H + 15) >> 4;
  // Both the vectors and their buffers were compared, since a vector can keep its address while
  // its storage moves. A failed condition costs a full pack but never leaves stale texels from
  // another array behind.
  if (!incremental) {
    FullPack(world);
    // Remembered for comparison only; the incremental path reads through the pointers of the
    // current source.
    packedWorld = world.world;
    srcCells = world.cells;
    srcLife = world.life;
    srcTemperature = world.temperature;
    packedStamps = world.stamps;
    srcCellsData = world.cells ? world.cells->data() : nullptr;
    srcLifeData = world.life ? world.life->data() : nullptr;
    srcTemperatureData = world.temperature ? world.temperature->data() : nullptr;
    packedStampsData = world.stamps ? world.stamps->data() : nullptr;
    packedValid = true;
    // Records which path filled the textures, since only the narrow one keeps the cell copies
    // current.
    packedWide = wide;
    return true;
  }

  const int ch = world.chunkRows, cw = world.chunkColumns;
  dirtyBands.assign(static_cast<size_t>(ch), 0);
  const uint16_t* cells = world.cells->data();
  const uint16_t* life = world.life->data();
  const int16_t* temp = world.temperature->data();
  const int32_t* stamps = world.stamps->data();
  // Each part of a chunk row packs its own rows; the rows that changed are gathered afterwards.
  struct RowRange {
    int dataLo, dataHi, fluidLo, fluidHi;
  };
  // Aims at about sixteen items per worker and never more parts than chunk columns: 8 workers and
  // 20 chunk rows give (128 + 19) / 20 = 7 parts, so 140 items.
  const int parts = std::clamp((Workers::Count() * 16 + ch - 1) / std::max(1, ch), 1, std::max(1, cw));
  // The range H to -1 is empty, so a part that changes nothing leaves the minima and maxima below
  // as they were.
  std::vector<RowRange> ranges(static_cast<size_t>(ch) * parts, RowRange{H, -1, H, -1});
  int stamped = 0;
  for (int c = 0; c < cw * ch; ++c) stamped += stamps[static_cast<size_t>(c)] >= p;
  // The packed cells live in the textures' own pixels.
  const RunPacker packer{StaticTables(),     cells, life, temp, packedCells.data(), packedLife.data(), packedTemperature.data(),
                         data->Row(0), fluid->Row(0)};
  // The fluid's mip levels down to a texel a chunk are refreshed chunk by chunk as the chunks
  // are packed: each of their texels reads only its own chunk's cells.
  const Engine::Image& full = std::as_const(*fluid).GetImage();
  // Indexed by level, so entry 0 stays null and level 0 is read through full instead. The count of
  // kept levels ends at the first one the texture lacks.
  std::array<Engine::Image*, ChunkMips + 1> mips{};
  int kept = 0;
  while (kept < ChunkMips && (mips[static_cast<size_t>(kept) + 1] = fluid->MipPixels(kept + 1)) != nullptr) ++kept;
  auto packPart = [&](int item) {
    // Gathered here and stored once: neighbouring parts' ranges share a cache line.
    RowRange r = ranges[static_cast<size_t>(item)];
    const int j = item / parts, part = item % parts;
    const int y1 = std::min(H, 16 * j + 16);
    // The bounds meet without gaps or overlap: 10 columns in 3 parts are 0 to 3, 3 to 6 and 6 to
    // 10. Parts therefore write separate texels and need no lock.
    for (int i = cw * part / parts; i < cw * (part + 1) / parts; ++i) {
      // Stamps below p were dealt with by an earlier Sync.
      if (stamps[static_cast<size_t>(i + j * cw)] < p) continue;
      const int x0 = 16 * i, x1 = std::min(W, 16 * i + 16);
      const size_t len = static_cast<size_t>(x1 - x0);
      bool chunkFluid = false;
      for (int y = 16 * j; y < y1; ++y) {
        const size_t o = static_cast<size_t>(y) * W + x0;
        uint32_t what = 0;
#if defined(QUILLORY_WIDE_PACK)
        // PackSixteen always touches sixteen cells, so a narrow chunk at the right edge goes
        // through the cell copies even in wide mode.
        if (wide && len == 16) {
          what = PackSixteen(packer.tables, cells + o, temp + o, life + o, packer.dataTexels + o, packer.fluidTexels + o);
        } else
#endif
        {
          // A cell packed from the same values packs the same.
          const uint32_t changed = ChangedCells(cells + o, life + o, temp + o, packer.wasCells + o, packer.wasLife + o,
                                                packer.wasTemp + o, len);
          if (changed == 0) continue;
          // Only the cells named in changed are new; the result says which of the two textures
          // really differs.
          what = packer.Pack(o, len, changed);
        }
        if (what & 1u) {
          r.dataLo = std::min(r.dataLo, y);
          r.dataHi = std::max(r.dataHi, y);
        }
        if (what & 2u) {
          r.fluidLo = std::min(r.fluidLo, y);
          r.fluidHi = std::max(r.fluidHi, y);
          chunkFluid = true;
        }
      }
      // Levels go upward in order, because each one is averaged from the level just written. A
      // chunk spans 16 >> level texels: chunk 3 at level 2 covers columns 12 to 15.
      for (int level = 1; level <= kept && chunkFluid; ++level) {
        const Engine::Image& above = level == 1 ? full : *mips[static_cast<size_t>(level) - 1];
        Engine::Image& here = *mips[static_cast<size_t>(level)];
        const int size = 16 >> level;
        Engine::Texture2D::MipBox(above, here, size * i, std::min(here.width, size * i + size), size * j,
                                  std::min(here.height, size * j + size));
      }
    }
    ranges[static_cast<size_t>(item)] = r;
  };
  // Fewer than 64 stamped chunks are packed on the calling thread. A call made from within a work
  // item also stays there rather than starting a second batch.
  if (stamped >= 64 && !Workers::InsideWorkItem()) {
    Workers::For(ch * parts, packPart);
  } else {
    for (int item = 0; item < ch * parts; ++item) packPart(item);
  }
  int dataLo = H, dataHi = -1, fluidLo = H, fluidHi = -1;
  for (size_t item = 0; item < ranges.size(); ++item) {
    const RowRange& r = ranges[item];
    // Items are numbered chunk row by chunk row, so dividing by parts gives the row. This runs
    // after the workers are done, hence no two threads write the same flag.
    if (r.dataHi >= 0) dirtyBands[item / static_cast<size_t>(parts)] = 1;
    dataLo = std::min(dataLo, r.dataLo);
    dataHi = std::max(dataHi, r.dataHi);
    fluidLo = std::min(fluidLo, r.fluidLo);
    fluidHi = std::max(fluidHi, r.fluidHi);
  }
  if (dataHi >= 0) {
    // Widens the range instead of replacing it, so rows changed in earlier calls that are still
    // pending remain included.
    lightLo = std::min(lightLo, dataLo);
    lightHi = std::max(lightHi, dataHi);
    UploadDataBands(W, H, ch, BandRows);
  }
  // The fluid uploads one span from the first changed row to the last, even if rows between them
  // are unchanged.
  if (fluidHi >= 0) {
    if (Workers::InsideWorkItem()) {
      // Passes no parallel runner inside a work item. The kept levels were already rebuilt during
      // packing, so their count goes along.
      fluid->ApplyRows(fluidLo, fluidHi, nullptr, kept);
    } else {
      fluid->ApplyRows(
          fluidLo, fluidHi, [](int count, const std::function<void(int)>& body) { Workers::For(count, body); }, kept);
    }
    ++stats.fluidUploads;
  }
  return dataHi >= 0 || fluidHi >= 0;
}

// Uploads the dirty rows of data through small staging textures, or everything when that is
// simpler. Flags in dirtyBands stand for chunk rows of sixteen, so size must be sixteen for band b
// to cover the right rows.
void MaterialCanvas::UploadDataBands(int w, int h, int chunkRows, int size) {
  int dirty = 0;
  for (uint8_t b : dirtyBands) dirty += b != 0;
  // Bands are used while at most half of them are dirty: of 9 rows, 4 dirty ones go as bands and 5
  // cause a whole upload.
  if (!BandCopySupported || 2 * dirty > chunkRows) {
    data->Apply(false);
    ++stats.wholeDataUploads;
    return;
  }
  if (bands.size() < dirtyBands.size()) bands.resize(dirtyBands.size());
  for (int b = 0; b < static_cast<int>(dirtyBands.size()); ++b) {
    if (!dirtyBands[static_cast<size_t>(b)]) continue;
    // The last band may be shorter: 100 rows in bands of 16 leave 4 for band 6.
    const int height = std::min(size, h - size * b);
    if (height <= 0) continue;
    auto& band = bands[static_cast<size_t>(b)];
    // A staging texture is kept for the next upload and replaced only if its size no longer fits.
    if (!band || band->Width() != w || band->Height() != height) {
      ReleaseObject(band);
      band = std::make_shared<Engine::Texture2D>(w, height, Engine::TextureFormat::RGBA32, false);
      band->SetFilter(Engine::FilterMode::Point);
    }
    const size_t from = static_cast<size_t>(w) * size * b;
    std::memcpy(static_cast<void*>(band->Row(0)), data->Row(0) + from, sizeof(Rgba8) * static_cast<size_t>(w) * height);
    band->Apply(false);
    // The pixels of data in memory were already written while packing; this copy brings its
    // texture in line, so both hold the same rows.
    Engine::Graphics::CopyTexture(*band, 0, 0, w, height, *data, 0, size * b);
    ++stats.bandUploads;
  }
}

// Packs every cell without looking at stamps, uploads both textures whole and renews the cell
// copies that incremental packing compares with.
void MaterialCanvas::FullPack(const Source& world) {
  if (!data || !fluid) return;
  ++stats.fullPacks;
  // All rows count as changed for the light as well.
  lightLo = 0;
  lightHi = H - 1;
  const size_t n = static_cast<size_t>(N);
  auto sized = [n](const auto* v) { return v && v->size() >= n; };
  const uint16_t* cells = world.cells ? world.cells->data() : nullptr;
  const uint16_t* life = world.life ? world.life->data() : nullptr;
  const int16_t* temp = world.temperature ? world.temperature->data() : nullptr;
  const size_t nc = world.cells ? world.cells->size() : 0, nl = world.life ? world.life->size() : 0,
               nt = world.temperature ? world.temperature->size() : 0;
  // Arrays shorter than the canvas read as empty, cold and lifeless past their end.
  const int bandsCount = std::min(H, 64);
  const Tables& tables = StaticTables();
  Rgba8* dataTexels = data->Row(0);
  Rgba8* fluidTexels = fluid->Row(0);
  auto pack = [&](int b) {
    // Bands split the cells, not the rows, so one may start mid-row; since each end is the next
    // start, every cell is packed once.
    const size_t k0 = n * static_cast<size_t>(b) / static_cast<size_t>(bandsCount);
    const size_t k1 = n * static_cast<size_t>(b + 1) / static_cast<size_t>(bandsCount);
    for (size_t k = k0; k < k1; ++k) {
      const uint16_t c = k < nc ? cells[k] : 0;
      const uint16_t l = k < nl ? life[k] : 0;
      const int16_t t = k < nt ? temp[k] : 0;
      dataTexels[k] = PackData(tables, c, t, l);
      fluidTexels[k] = PackFluid(tables, c, l);
    }
  };
  if (Workers::InsideWorkItem()) {
    for (int b = 0; b < bandsCount; ++b) pack(b);
  } else {
    Workers::For(bandsCount, pack);
  }
  // Uploaded only after all bands are packed; the loop above does not return control earlier.
  data->Apply(false);
  ++stats.wholeDataUploads;
  fluid->Apply(true);
  ++stats.fluidUploads;
  if (packedCells.size() != n) {
    packedCells.assign(n, 0);
    packedLife.assign(n, 0);
    packedTemperature.assign(n, 0);
  }
  // The copies are renewed only if all three arrays match the canvas exactly. Otherwise they stay
  // old, and the size checks in Sync keep asking for a full pack as long as the sizes differ.
  if (sized(world.cells) && sized(world.life) && sized(world.temperature) && nc == n && nl == n && nt == n) {
    std::memcpy(packedCells.data(), cells, n * 2);
    std::memcpy(packedLife.data(), life, n * 2);
    std::memcpy(packedTemperature.data(), temp, n * 2);
  }
}

// Releases all graphics objects and marks cached results invalid. Each handle is swapped for null
// or 0 as it goes, so a second call, such as the destructor's after an explicit one, finds nothing
// left.
void MaterialCanvas::Dispose() {
  drawnValid = false;
  packedValid = false;
  packedWorld = nullptr;
  glowLightValid = false;
  auto unsetActive = [](const std::shared_ptr<Engine::RenderTarget>& t) {
    // A target that is still active is detached before its release, so that drawing does not go on
    // into a released object.
    if (t && Engine::Graphics::ActiveTarget() == t.get()) Engine::Graphics::SetActiveTarget(nullptr);
  };
  for (int* id : {&imageReuse, &rawReuse, &viewImageReuse, &viewRawReuse}) {
    // Zero means no reuse is open; the exchange makes sure each one is closed once.
    if (*id) WorldShaders::CloseReuse(std::exchange(*id, 0));
  }
  unsetActive(image);
  ReleaseObject(std::exchange(image, nullptr));
  ReleaseObject(std::exchange(palette, nullptr));
  ReleaseObject(std::exchange(data, nullptr));
  for (auto& b : bands) ReleaseObject(std::exchange(b, nullptr));
  bands.clear();
  ReleaseObject(std::exchange(fluid, nullptr));
  ReleaseObject(std::exchange(material, nullptr));
  for (auto* t : {&raw, &glowA, &glowLight, &viewRaw, &viewImage}) {
    unsetActive(*t);
    ReleaseObject(std::exchange(*t, nullptr));
  }
  ReleaseObject(std::exchange(glowMaterial, nullptr));
}

}  // namespace Kestrum2D
