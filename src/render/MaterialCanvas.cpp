#include "render/MaterialCanvas.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define QUILLORY_WIDE_PACK 1
#endif

#include "engine/core/App.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Shader.h"
#include "render/ComposedRows.h"
#include "render/StretchRows.h"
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

constexpr uint8_t ClassWater = 2, ClassFire = 5, ClassSteam = 9, ClassSmoke = 21, ClassSaltWater = 174;

struct Tables {
  std::array<uint8_t, MaterialCodes::Count> shade{};
  // The same, widened for gathers.
  std::array<int32_t, MaterialCodes::Count> shadeWide{};
  std::array<uint8_t, 65536> temperature{};
  std::array<bool, 256> fluid{};
  // The channels a fluid class fills: fire red, water green, smoke blue, steam alpha.
  std::array<uint32_t, 256> fluidChannels{};
};

const Tables& StaticTables() {
  static const Tables t = [] {
    Tables s;
    for (int code = 0; code < MaterialCodes::Count; ++code) {
      s.shade[static_cast<size_t>(code)] =
          code < 256 ? static_cast<uint8_t>(SandTables::KindOf(static_cast<uint16_t>(code))) : static_cast<uint8_t>(151 - (code >> 8));
      s.shadeWide[static_cast<size_t>(code)] = s.shade[static_cast<size_t>(code)];
    }
    for (int bits = 0; bits < 65536; ++bits) {
      const float t = static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(bits)));
      float v = (t + 30.0f) * 255.0f / 1430.0f;
      v = std::clamp(v, 0.0f, 255.0f);
      s.temperature[static_cast<size_t>(bits)] = static_cast<uint8_t>(std::floor(v));
    }
    for (int kind : {ClassWater, ClassFire, ClassSteam, ClassSmoke, ClassSaltWater}) s.fluid[kind] = true;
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
  if (len == 16) {
    auto load = [](const void* p, int half) { return _mm_loadu_si128(static_cast<const __m128i*>(p) + half); };
    auto same = [&](int half) {
      return _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi16(load(cells, half), load(wasCells, half)),
                                         _mm_cmpeq_epi16(load(life, half), load(wasLife, half))),
                           _mm_cmpeq_epi16(load(temp, half), load(wasTemp, half)));
    };
    return ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(same(0), same(1)))) & 0xFFFFu;
  }
#endif
  uint32_t changed = 0;
  for (size_t k = 0; k < len; ++k) {
    if (cells[k] != wasCells[k] || life[k] != wasLife[k] || temp[k] != wasTemp[k]) changed |= 1u << k;
  }
  return changed;
}

inline Rgba8 PackData(const Tables& t, uint16_t code, int16_t temperature, uint16_t life) {
  Rgba8 p;
  p.r = static_cast<uint8_t>(code & 0xFF);
  p.g = code < MaterialCodes::Count ? t.shade[code] : 0;
  p.b = life < 128 ? static_cast<uint8_t>(2 * life) : 255;
  p.a = t.temperature[static_cast<uint16_t>(temperature)];
  return p;
}

// Fire's red, water's green, smoke's blue and steam's alpha from life; the other channels and
// every channel of other matter 0.
inline Rgba8 PackFluid(const Tables& t, uint16_t code, uint16_t life) {
  const uint8_t s = code < MaterialCodes::Count ? t.shade[code] : static_cast<uint8_t>((151 - (code >> 8)) & 0xFF);
  const int l = life;
  const uint32_t fire = static_cast<uint32_t>(std::min(l, 175) + 80), smoke = static_cast<uint32_t>(std::min(2 * l, 195) + 60),
                 steam = static_cast<uint32_t>(std::min(3 * l, 205) + 50);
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
  const __m512i code = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells)));
  const __m512i l = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(life)));
  const __m512i heat = _mm512_cvtepi16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(temp)));
  const __m512i byte = _mm512_set1_epi32(0xFF), zero = _mm512_setzero_si512();
  const __mmask16 known = _mm512_cmplt_epu32_mask(code, _mm512_set1_epi32(MaterialCodes::Count));
  const __m512i shade = _mm512_mask_i32gather_epi32(zero, known, code, t.shadeWide.data(), 4);
  const __m512i young = _mm512_mask_blend_epi32(_mm512_cmplt_epu32_mask(l, _mm512_set1_epi32(128)), byte,
                                                _mm512_add_epi32(l, l));
  // The temperature byte as the table works it out.
  __m512 v = _mm512_div_ps(_mm512_mul_ps(_mm512_add_ps(_mm512_cvtepi32_ps(heat), _mm512_set1_ps(30.0f)), _mm512_set1_ps(255.0f)),
                           _mm512_set1_ps(1430.0f));
  v = _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(255.0f));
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
  const bool dataChange = _mm512_cmpneq_epi32_mask(d, _mm512_loadu_si512(data)) != 0;
  const bool fluidChange = _mm512_cmpneq_epi32_mask(f, _mm512_loadu_si512(fluid)) != 0;
  if (dataChange) _mm512_storeu_si512(data, d);
  if (fluidChange) _mm512_storeu_si512(fluid, f);
  return (dataChange ? 1u : 0u) | (fluidChange ? 2u : 0u);
}
QUILLORY_AVX512_END
#endif

// Packs the cells o .. o + len - 1 (len <= 16) whose bits are set in changed into the texels and
// keeps their values; returns bit 0 when a data texel changed, bit 1 when a fluid texel did.
struct RunPacker {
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
    for (; changed != 0; changed &= changed - 1) {
      const size_t k = o + static_cast<size_t>(std::countr_zero(changed));
      wasCells[k] = cells[k];
      wasLife[k] = life[k];
      wasTemp[k] = temp[k];
      const Rgba8 d = PackData(tables, cells[k], temp[k], life[k]);
      dataChange |= !(d == dataTexels[k]);
      dataTexels[k] = d;
      const Rgba8 f = PackFluid(tables, cells[k], life[k]);
      fluidChange |= !(f == fluidTexels[k]);
      fluidTexels[k] = f;
    }
    return (dataChange ? 1u : 0u) | (fluidChange ? 2u : 0u);
  }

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
    std::memcpy(wasCells + o, cells + o, Len * sizeof(uint16_t));
    std::memcpy(wasLife + o, life + o, Len * sizeof(uint16_t));
    std::memcpy(wasTemp + o, temp + o, Len * sizeof(int16_t));
    return (dataChange ? 1u : 0u) | (fluidChange ? 2u : 0u);
  }
};

}  // namespace

uint8_t MaterialCanvas::ShadeClass(int code) {
  if (code >= 0 && code < MaterialCodes::Count) return StaticTables().shade[static_cast<size_t>(code)];
  return static_cast<uint8_t>((151 - (code >> 8)) & 0xFF);
}

uint8_t MaterialCanvas::TemperatureByte(int16_t t) { return StaticTables().temperature[static_cast<uint16_t>(t)]; }

bool MaterialCanvas::FluidKind(uint8_t shadeClass) { return StaticTables().fluid[shadeClass]; }

Rgba8 MaterialCanvas::DataPixel(uint16_t code, int16_t temperature, uint16_t life) {
  return PackData(StaticTables(), code, temperature, life);
}

Rgba8 MaterialCanvas::FluidPixel(uint16_t code, uint16_t life) { return PackFluid(StaticTables(), code, life); }

int MaterialCanvas::PaletteWidth() {
  int w = 1;
  while (w < MaterialCodes::Count) w <<= 1;
  return std::max(256, w);
}

bool MaterialCanvas::DarkSky(int skyTheme) { return skyTheme == 0 || (skyTheme > 1 && skyTheme != 6 && skyTheme != 9); }

const std::vector<Rgba8>& MaterialCanvas::Pixels() const {
  static const std::vector<Rgba8> none;
  return data ? data->GetImage().pixels : none;
}

const std::vector<Rgba8>& MaterialCanvas::FluidPixels() const {
  static const std::vector<Rgba8> none;
  return fluid ? fluid->GetImage().pixels : none;
}

MaterialCanvas::MaterialCanvas(int w, int h) : W(std::max(1, w)), H(std::max(1, h)), N(W * H) { Create(); }

MaterialCanvas::~MaterialCanvas() { Dispose(); }

void MaterialCanvas::Create() {
  WorldShaders::Register();
  // Phones redraw for the clock alone at most ShadeHz times a second.
  static const bool phone = [] {
    Engine::App* app = Engine::App::Current();
    return app && app->GetBackend().GetPlatform() == Engine::Platform::Phone;
  }();
  if (phone) MobileShadeThrottle = true;
  Sky = true;
  Glow = true;
  drawnClock = std::numeric_limits<float>::quiet_NaN();
  drawnState = -1;

  data = std::make_shared<Engine::Texture2D>(W, H, Engine::TextureFormat::RGBA32, false);
  data->SetFilter(Engine::FilterMode::Point);
  material = std::make_shared<Engine::Material>(Engine::Shader::Find("MaterialView"));

  palette = std::make_shared<Engine::Texture2D>(PaletteWidth(), 1, Engine::TextureFormat::RGBA32, false);
  palette->SetFilter(Engine::FilterMode::Point);
  for (const Chemical& c : ElementCatalog::All()) {
    palette->SetPixel(c.Code(), 0, Engine::Color(c.Color.r, c.Color.g, c.Color.b, c.Color.a).ToRgba8());
  }
  for (const AddedMaterial& m : AddedMaterials::All()) {
    palette->SetPixel(static_cast<int>(m.Code), 0, Engine::Color(m.Color.r, m.Color.g, m.Color.b, m.Color.a).ToRgba8());
  }
  palette->Apply(false);
  material->SetTexture("_Palette", palette.get());

  fluid = std::make_shared<Engine::Texture2D>(W, H, Engine::TextureFormat::RGBA32, true);
  fluid->SetFilter(Engine::FilterMode::Trilinear);
  material->SetTexture("_Fluid", fluid.get());

  image = std::make_shared<Engine::RenderTarget>(2 * W, 2 * H, Engine::FilterMode::Point);
  image->Create();
}

void MaterialCanvas::ReleaseObject(std::shared_ptr<Engine::GraphicsObject> obj) {
  if (obj) Engine::Graphics::Release(std::move(obj));
}

bool MaterialCanvas::Sync(const Source& world) {
  // A disposed canvas has nothing to pack into.
  if (!data || !fluid) return false;
  const int32_t p = consumedEpoch;
  const int32_t e = world.consumeChanges ? world.consumeChanges() : p;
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
  if (!incremental) {
    FullPack(world);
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
  const int parts = std::clamp((Workers::Count() * 16 + ch - 1) / std::max(1, ch), 1, std::max(1, cw));
  std::vector<RowRange> ranges(static_cast<size_t>(ch) * parts, RowRange{H, -1, H, -1});
  int stamped = 0;
  for (int c = 0; c < cw * ch; ++c) stamped += stamps[static_cast<size_t>(c)] >= p;
  // The packed cells live in the textures' own pixels.
  const RunPacker packer{StaticTables(),     cells, life, temp, packedCells.data(), packedLife.data(), packedTemperature.data(),
                         data->Row(0), fluid->Row(0)};
  // The fluid's mip levels down to a texel a chunk are refreshed chunk by chunk as the chunks
  // are packed: each of their texels reads only its own chunk's cells.
  const Engine::Image& full = std::as_const(*fluid).GetImage();
  std::array<Engine::Image*, ChunkMips + 1> mips{};
  int kept = 0;
  while (kept < ChunkMips && (mips[static_cast<size_t>(kept) + 1] = fluid->MipPixels(kept + 1)) != nullptr) ++kept;
  auto packPart = [&](int item) {
    // Gathered here and stored once: neighbouring parts' ranges share a cache line.
    RowRange r = ranges[static_cast<size_t>(item)];
    const int j = item / parts, part = item % parts;
    const int y1 = std::min(H, 16 * j + 16);
    for (int i = cw * part / parts; i < cw * (part + 1) / parts; ++i) {
      if (stamps[static_cast<size_t>(i + j * cw)] < p) continue;
      const int x0 = 16 * i, x1 = std::min(W, 16 * i + 16);
      const size_t len = static_cast<size_t>(x1 - x0);
      bool chunkFluid = false;
      for (int y = 16 * j; y < y1; ++y) {
        const size_t o = static_cast<size_t>(y) * W + x0;
        uint32_t what = 0;
#if defined(QUILLORY_WIDE_PACK)
        if (wide && len == 16) {
          what = PackSixteen(packer.tables, cells + o, temp + o, life + o, packer.dataTexels + o, packer.fluidTexels + o);
        } else
#endif
        {
          // A cell packed from the same values packs the same.
          const uint32_t changed = ChangedCells(cells + o, life + o, temp + o, packer.wasCells + o, packer.wasLife + o,
                                                packer.wasTemp + o, len);
          if (changed == 0) continue;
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
  if (stamped >= 64 && !Workers::InsideWorkItem()) {
    Workers::For(ch * parts, packPart);
  } else {
    for (int item = 0; item < ch * parts; ++item) packPart(item);
  }
  int dataLo = H, dataHi = -1, fluidLo = H, fluidHi = -1;
  for (size_t item = 0; item < ranges.size(); ++item) {
    const RowRange& r = ranges[item];
    if (r.dataHi >= 0) dirtyBands[item / static_cast<size_t>(parts)] = 1;
    dataLo = std::min(dataLo, r.dataLo);
    dataHi = std::max(dataHi, r.dataHi);
    fluidLo = std::min(fluidLo, r.fluidLo);
    fluidHi = std::max(fluidHi, r.fluidHi);
  }
  if (dataHi >= 0) {
    lightLo = std::min(lightLo, dataLo);
    lightHi = std::max(lightHi, dataHi);
    UploadDataBands(W, H, ch, BandRows);
  }
  if (fluidHi >= 0) {
    if (Workers::InsideWorkItem()) {
      fluid->ApplyRows(fluidLo, fluidHi, nullptr, kept);
    } else {
      fluid->ApplyRows(
          fluidLo, fluidHi, [](int count, const std::function<void(int)>& body) { Workers::For(count, body); }, kept);
    }
    ++stats.fluidUploads;
  }
  return dataHi >= 0 || fluidHi >= 0;
}

void MaterialCanvas::UploadDataBands(int w, int h, int chunkRows, int size) {
  int dirty = 0;
  for (uint8_t b : dirtyBands) dirty += b != 0;
  if (!BandCopySupported || 2 * dirty > chunkRows) {
    data->Apply(false);
    ++stats.wholeDataUploads;
    return;
  }
  if (bands.size() < dirtyBands.size()) bands.resize(dirtyBands.size());
  for (int b = 0; b < static_cast<int>(dirtyBands.size()); ++b) {
    if (!dirtyBands[static_cast<size_t>(b)]) continue;
    const int height = std::min(size, h - size * b);
    if (height <= 0) continue;
    auto& band = bands[static_cast<size_t>(b)];
    if (!band || band->Width() != w || band->Height() != height) {
      ReleaseObject(band);
      band = std::make_shared<Engine::Texture2D>(w, height, Engine::TextureFormat::RGBA32, false);
      band->SetFilter(Engine::FilterMode::Point);
    }
    const size_t from = static_cast<size_t>(w) * size * b;
    std::memcpy(static_cast<void*>(band->Row(0)), data->Row(0) + from, sizeof(Rgba8) * static_cast<size_t>(w) * height);
    band->Apply(false);
    Engine::Graphics::CopyTexture(*band, 0, 0, w, height, *data, 0, size * b);
    ++stats.bandUploads;
  }
}

void MaterialCanvas::FullPack(const Source& world) {
  if (!data || !fluid) return;
  ++stats.fullPacks;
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
  data->Apply(false);
  ++stats.wholeDataUploads;
  fluid->Apply(true);
  ++stats.fluidUploads;
  if (packedCells.size() != n) {
    packedCells.assign(n, 0);
    packedLife.assign(n, 0);
    packedTemperature.assign(n, 0);
  }
  if (sized(world.cells) && sized(world.life) && sized(world.temperature) && nc == n && nl == n && nt == n) {
    std::memcpy(packedCells.data(), cells, n * 2);
    std::memcpy(packedLife.data(), life, n * 2);
    std::memcpy(packedTemperature.data(), temp, n * 2);
  }
}

void MaterialCanvas::Draw(const Source& world, bool paused, float frameTime) {
  if (!data || !material || !image) return;
  if (!paused) clock += frameTime;
  const bool changed = Sync(world);
  const int state = (Heat ? 1 : 0) | (Garden ? 2 : 0) | (Sky ? 4 : 0) | (Glow ? 8 : 0) | ((Room & 0xFF) * 16) |
                    ((SkyTheme & 0xFF) * 4096);
  bool clockSame = clock == drawnClock;
  if (MobileShadeThrottle && !clockSame) {
    const float advance = clock - drawnClock;
    if (advance > 0 && advance < 1.0f / static_cast<float>(ShadeHz)) clockSame = true;
  }
  const bool targetsAlive = image && image->IsCreated() && (!raw || raw->IsCreated());
  if (!changed && clockSame && drawnValid && state == drawnState && targetsAlive) return;

  const bool stateChanged = state != drawnState;
  drawnValid = true;
  drawnClock = clock;
  drawnState = state;
  ++stats.redraws;
  material->SetFloat("_Clock", clock);
  material->SetFloat("_HeatView", Heat ? 1.0f : 0.0f);
  material->SetFloat("_Garden", Garden ? 1.0f : 0.0f);
  material->SetFloat("_Sky", Sky ? 1.0f : 0.0f);
  material->SetFloat("_SkyTheme", static_cast<float>(SkyTheme));
  material->SetFloat("_Room", static_cast<float>(Room));
  if (!image->IsCreated()) {
    ForgetPixels(image.get());
    image->Create();
  }
  imageStale = true;

  if (!Glow || Heat || !EnsureGlow()) {
    drewGlow = false;
    return;
  }
  // The glow follows the cells, not the clock: it is lit again only when they or the look
  // changed, and the light only in the rows whose cells changed.
  if (changed || stateChanged || !drewGlow) {
    const int gh = glowLight->RequestedHeight();
    int first = 0, last = gh - 1;
    if (glowLightValid && !stateChanged && lightHi >= lightLo) {
      first = lightLo * gh / H;
      last = std::min(gh - 1, lightHi * gh / H + 1);
    } else if (glowLightValid && !stateChanged) {
      last = -1;
    }
    // Those rows are lit again when a picture reads them.
    lightFrom.resize(static_cast<size_t>(gh), 0);
    lightTo.resize(static_cast<size_t>(gh), 0);
    for (int y = first; y <= last; ++y) lightFrom[static_cast<size_t>(y)] = lightTo[static_cast<size_t>(y)] = 0;
    // The blur follows the light alone.
    if (last >= first) blurFrom = blurTo = 0;
    glowLightValid = true;
    lightLo = H;
    lightHi = -1;
    if (!GlowWhenRead) LightColumns(0, glowA->RequestedWidth());
  }
  glowMaterial->SetTexture("_Glow", glowA.get());
  glowMaterial->SetFloat("_Strength", 0.85f);
  glowMaterial->SetFloat("_Dark", DarkSky(SkyTheme) ? 1.0f : 0.0f);
  drewGlow = true;
}

bool MaterialCanvas::EnsureGlow() {
  if (!glowChecked) {
    glowChecked = true;
    glowShader = Engine::Shader::Find("WorldGlow");
    if (glowShader && glowShader->IsSupported()) {
      glowMaterial = std::make_shared<Engine::Material>(glowShader);
      glowMaterial->SetTexture("_Palette", palette.get());
    }
  }
  if (!glowMaterial) {
    Glow = false;
    return false;
  }
  if (!raw || raw->RequestedWidth() != image->RequestedWidth() || raw->RequestedHeight() != image->RequestedHeight()) {
    ForgetPixels(raw.get());
    ReleaseObject(raw);
    raw = std::make_shared<Engine::RenderTarget>(image->RequestedWidth(), image->RequestedHeight(), Engine::FilterMode::Point);
    raw->Create();
  }
  const int gw = std::max(8, W / 4), gh = std::max(8, H / 4);
  if (!glowA || glowA->RequestedWidth() != gw || glowA->RequestedHeight() != gh) {
    ReleaseObject(glowA);
    ReleaseObject(glowLight);
    glowA = std::make_shared<Engine::RenderTarget>(gw, gh, Engine::FilterMode::Bilinear);
    glowLight = std::make_shared<Engine::RenderTarget>(gw, gh, Engine::FilterMode::Bilinear);
    glowA->Create();
    glowLight->Create();
    glowLightValid = false;
  }
  return true;
}

void MaterialCanvas::LightColumns(int from, int to) {
  const int gw = glowA->RequestedWidth(), gh = glowA->RequestedHeight();
  // Targets that were lost hold nothing.
  if (!glowLight->IsCreated() || lightFrom.size() != static_cast<size_t>(gh)) {
    lightFrom.assign(static_cast<size_t>(gh), 0);
    lightTo.assign(static_cast<size_t>(gh), 0);
  }
  if (!glowA->IsCreated()) blurFrom = blurTo = 0;
  from = std::clamp(from, 0, gw);
  to = std::clamp(to, 0, gw);
  if (to <= from || (blurFrom <= from && to <= blurTo)) return;
  // One span of blurred columns: the new one joins what is there.
  if (blurTo > blurFrom) {
    from = std::min(from, blurFrom);
    to = std::max(to, blurTo);
  }
  // Each blur across reaches four columns either side.
  auto columns = [&](int reach) {
    return Engine::Vector4{static_cast<float>(std::max(0, from - reach)), static_cast<float>(std::min(gw, to + reach)), 0, 0};
  };
  const Engine::Vector4 lit = columns(8);
  const int litFrom = static_cast<int>(lit.x), litTo = static_cast<int>(lit.y);
  // The light rows short of those columns, in runs of rows lit over the same columns.
  for (int y = 0; y < gh;) {
    const size_t row = static_cast<size_t>(y);
    if (lightFrom[row] <= litFrom && litTo <= lightTo[row]) {
      ++y;
      continue;
    }
    const bool join = lightTo[row] > lightFrom[row] && lightFrom[row] <= litTo && litFrom <= lightTo[row];
    const int a = join ? std::min(litFrom, lightFrom[row]) : litFrom, b = join ? std::max(litTo, lightTo[row]) : litTo;
    int end = y + 1;
    while (end < gh) {
      const size_t next = static_cast<size_t>(end);
      const bool nextJoin = lightTo[next] > lightFrom[next] && lightFrom[next] <= litTo && litFrom <= lightTo[next];
      const int na = nextJoin ? std::min(litFrom, lightFrom[next]) : litFrom;
      const int nb = nextJoin ? std::max(litTo, lightTo[next]) : litTo;
      if (na != a || nb != b || (lightFrom[next] <= litFrom && litTo <= lightTo[next])) break;
      ++end;
    }
    glowMaterial->SetVector("_Rows", Engine::Vector4{static_cast<float>(y), static_cast<float>(end - 1), 0, 0});
    glowMaterial->SetVector("_Columns", Engine::Vector4{static_cast<float>(a), static_cast<float>(b), 0, 0});
    Engine::Graphics::Blit(data.get(), *glowLight, *glowMaterial, 0);
    for (int k = y; k < end; ++k) {
      lightFrom[static_cast<size_t>(k)] = a;
      lightTo[static_cast<size_t>(k)] = b;
    }
    y = end;
  }
  // Across and up twice, in one pass.
  glowMaterial->SetVector("_Columns", columns(0));
  Engine::Graphics::Blit(glowLight.get(), *glowA, *glowMaterial, 4);
  blurFrom = from;
  blurTo = to;
}

const Engine::Texture2D* MaterialCanvas::GlowTexture() {
  if (drewGlow && glowA && glowMaterial) LightColumns(0, glowA->RequestedWidth());
  return glowA.get();
}

int* MaterialCanvas::ReuseSlot(const Engine::RenderTarget& target) {
  if (&target == image.get()) return &imageReuse;
  if (&target == raw.get()) return &rawReuse;
  if (&target == viewImage.get()) return &viewImageReuse;
  if (&target == viewRaw.get()) return &viewRawReuse;
  return nullptr;
}

void MaterialCanvas::ForgetPixels(const Engine::RenderTarget* target) {
  if (!target) return;
  if (int* id = ReuseSlot(*target); id && *id) WorldShaders::ResetReuse(*id);
}

void MaterialCanvas::DrawPicture(Engine::RenderTarget& target) {
  int* id = ReuseSlot(target);
  if (id && *id == 0) *id = WorldShaders::OpenReuse();
  // A target made again lost what it held.
  if (id && !target.IsCreated()) WorldShaders::ResetReuse(*id);
  material->SetFloat("_Reuse", id ? static_cast<float>(*id) : 0.0f);
  Engine::Graphics::Blit(data.get(), target, *material, 0);
  material->SetFloat("_Reuse", 0);
}

void MaterialCanvas::RenderWindow(Engine::RenderTarget& target, float u0, float v0, float u1, float v1) {
  const Engine::Vector4 window{u0, v0, u1, v1};
  material->SetVector("_Window", window);
  if (!drewGlow || !glowMaterial) {
    DrawPicture(target);
    return;
  }
  const int w = target.RequestedWidth(), h = target.RequestedHeight();
  Engine::RenderTarget* lit = raw.get();
  if (&target != image.get()) {
    if (!viewRaw || viewRaw->RequestedWidth() != w || viewRaw->RequestedHeight() != h) {
      ForgetPixels(viewRaw.get());
      ReleaseObject(viewRaw);
      viewRaw = std::make_shared<Engine::RenderTarget>(w, h, Engine::FilterMode::Point);
    }
    lit = viewRaw.get();
  }
  // The glow columns the light's bilinear taps read across the window, lit before the picture so
  // that composing finds the picture still in cache.
  const float gw = static_cast<float>(glowA->RequestedWidth());
  LightColumns(static_cast<int>(std::floor(u0 * gw - 0.5f)) - 1, static_cast<int>(std::floor(u1 * gw - 0.5f)) + 3);
  DrawPicture(*lit);
  glowMaterial->SetVector("_Window", window);
  ForgetPixels(&target);
  Engine::Graphics::Blit(lit, target, *glowMaterial, 3);
}

const Engine::RenderTarget& MaterialCanvas::ImageTexture() {
  static const Engine::RenderTarget none(1, 1);
  if (!image) return none;
  if (imageStale && drawnValid && material && material->GetShader()) {
    RenderWindow(*image, 0, 0, 1, 1);
    image->Apply(false);
    imageStale = false;
  }
  return *image;
}

Engine::PixelRect MaterialCanvas::ViewPixels(const Engine::Image& frame, int x, int y, int w, int h, float cellX0,
                                             float cellY0, float cellX1, float cellY1) const {
  if (!drawnValid || !data || !material || !material->GetShader() || w <= 0 || h <= 0 || !(cellX1 > cellX0) ||
      !(cellY1 > cellY0) || frame.width <= 0 || frame.height <= 0) {
    return {};
  }
  const double sx = static_cast<double>(cellX1 - cellX0) / w, sy = static_cast<double>(cellY1 - cellY0) / h;
  // Frame pixels whose centres fall inside the world and the frame.
  auto firstPixel = [](double start, double cell0, double scale, double limit0) {
    return static_cast<int>(std::ceil((limit0 - cell0) / scale + start - 0.5));
  };
  Engine::PixelRect r;
  r.x0 = std::max({0, x, firstPixel(x, cellX0, sx, 0)});
  r.x1 = std::min({frame.width, x + w, firstPixel(x, cellX0, sx, W)});
  r.y0 = std::max({0, y, firstPixel(y, cellY0, sy, 0)});
  r.y1 = std::min({frame.height, y + h, firstPixel(y, cellY0, sy, H)});
  return r.Empty() ? Engine::PixelRect{} : r;
}

void MaterialCanvas::RenderView(Engine::Image& frame, int x, int y, int w, int h, float cellX0, float cellY0,
                                float cellX1, float cellY1) {
  const Engine::PixelRect shown = ViewPixels(frame, x, y, w, h, cellX0, cellY0, cellX1, cellY1);
  if (shown.Empty()) return;
  const double sx = static_cast<double>(cellX1 - cellX0) / w, sy = static_cast<double>(cellY1 - cellY0) / h;
  const int px0 = shown.x0, px1 = shown.x1, py0 = shown.y0, py1 = shown.y1;
  const int cw = px1 - px0, chh = py1 - py0;

  // The picture's own pixels under the visible part, two a cell.
  auto cellAtX = [&](int px) { return cellX0 + (px + 0.5 - x) * sx; };
  auto cellAtY = [&](int py) { return cellY0 + (py + 0.5 - y) * sy; };
  const int ix0 = std::clamp(static_cast<int>(std::floor(2 * cellAtX(px0))), 0, 2 * W - 1);
  const int ix1 = std::clamp(static_cast<int>(std::floor(2 * cellAtX(px1 - 1))), 0, 2 * W - 1) + 1;
  const int iy0 = std::clamp(static_cast<int>(std::floor(2 * cellAtY(py0))), 0, 2 * H - 1);
  const int iy1 = std::clamp(static_cast<int>(std::floor(2 * cellAtY(py1 - 1))), 0, 2 * H - 1) + 1;
  const int iw = ix1 - ix0, ih = iy1 - iy0;
  const bool atPictureSize = static_cast<long long>(iw) * ih <= static_cast<long long>(cw) * chh;
  const int rw = atPictureSize ? iw : cw, rh = atPictureSize ? ih : chh;
  if (!viewImage || viewImage->RequestedWidth() != rw || viewImage->RequestedHeight() != rh) {
    ForgetPixels(viewImage.get());
    ReleaseObject(viewImage);
    viewImage = std::make_shared<Engine::RenderTarget>(rw, rh, Engine::FilterMode::Point);
    viewRedraw = -1;
  }
  const float fw = 2.0f * static_cast<float>(W), fh = 2.0f * static_cast<float>(H);
  const std::array<float, 4> window =
      atPictureSize ? std::array<float, 4>{static_cast<float>(ix0) / fw, static_cast<float>(iy0) / fh,
                                           static_cast<float>(ix1) / fw, static_cast<float>(iy1) / fh}
                    : std::array<float, 4>{static_cast<float>(cellAtX(px0) - 0.5 * sx) / static_cast<float>(W),
                                           static_cast<float>(cellAtY(py0) - 0.5 * sy) / static_cast<float>(H),
                                           static_cast<float>(cellAtX(px1 - 1) + 0.5 * sx) / static_cast<float>(W),
                                           static_cast<float>(cellAtY(py1 - 1) + 0.5 * sy) / static_cast<float>(H)};
  // Nearest-pixel stretch into the frame: the picture column and row of each frame column and row,
  // worked out again only when the view is placed anew.
  ViewStretch& v = viewStretch;
  const std::array<float, 4> cells{cellX0, cellY0, cellX1, cellY1};
  const std::array<int, 6> place{frame.width, frame.height, x, y, w, h};
  if (!KeepStretch || !v.valid || v.cells != cells || v.place != place) {
    v.valid = true;
    v.cells = cells;
    v.place = place;
    v.colSrc.resize(static_cast<size_t>(cw));
    for (int px = px0; px < px1; ++px) {
      int s = atPictureSize ? static_cast<int>(std::floor(2 * cellAtX(px))) - ix0 : px - px0;
      v.colSrc[static_cast<size_t>(px - px0)] = std::clamp(s, 0, rw - 1);
    }
    v.rowSrc.resize(static_cast<size_t>(chh));
    for (int py = py0; py < py1; ++py) {
      int s = atPictureSize ? static_cast<int>(std::floor(2 * cellAtY(py))) - iy0 : py - py0;
      v.rowSrc[static_cast<size_t>(py - py0)] = std::clamp(s, 0, rh - 1);
    }
    // Computed at the frame's size, a picture row is a frame row.
    v.sameColumns = true;
    for (int k = 0; k < cw && v.sameColumns; ++k) v.sameColumns = v.colSrc[static_cast<size_t>(k)] == k;
    if (!v.sameColumns) StretchRows::Make(v.plan, v.colSrc, rw);
    // The first frame row of each picture row and past the last (the rows rise).
    v.firstFrameRow.resize(static_cast<size_t>(rh) + 1);
    for (int sr = 0, r = 0; sr <= rh; ++sr) {
      while (r < chh && v.rowSrc[static_cast<size_t>(r)] < sr) ++r;
      v.firstFrameRow[static_cast<size_t>(sr)] = r;
    }
  }
  const std::vector<int>& rowSrc = v.rowSrc;
  const bool sameColumns = v.sameColumns;
  const StretchRows::Plan& stretch = v.plan;
  const Engine::RenderTarget& src = *viewImage;
  // Frame rows r0 .. r1 - 1 (from py0) from the picture rows under them.
  auto stretchRows = [&](int r0, int r1) {
    int lastRow = -1;
    const Rgba8* lastOut = nullptr;
    for (int r = r0; r < r1; ++r) {
      const int s = rowSrc[static_cast<size_t>(r)];
      Rgba8* out = frame.pixels.data() + static_cast<size_t>(py0 + r) * frame.width + px0;
      if (s == lastRow) {
        // Zoomed in, a picture row covers several frame rows.
        std::memcpy(static_cast<void*>(out), lastOut, sizeof(Rgba8) * static_cast<size_t>(cw));
        continue;
      }
      const Rgba8* in = src.Row(s);
      if (sameColumns) {
        std::memcpy(static_cast<void*>(out), in, sizeof(Rgba8) * static_cast<size_t>(cw));
      } else {
        StretchRows::Row(stretch, in, out);
      }
      lastRow = s;
      lastOut = out;
    }
  };
  // The same window of an unchanged picture is not computed again.
  bool stretched = false;
  if (!viewImage->IsCreated() || viewRedraw != stats.redraws || window != viewWindow) {
    // Lit, each band of picture rows is stretched into the frame as soon as it is composed.
    const std::vector<int>& firstFrameRow = v.firstFrameRow;
    std::atomic<int> streamed{0};
    const ComposedRows::Sink sink = [&](int s0, int s1) {
      stretchRows(firstFrameRow[static_cast<size_t>(s0)], firstFrameRow[static_cast<size_t>(s1)]);
      streamed.fetch_add(s1 - s0, std::memory_order_relaxed);
    };
    std::optional<ComposedRows::Scope> scope;
    if (StretchWhileComposing) scope.emplace(sink);
    RenderWindow(*viewImage, window[0], window[1], window[2], window[3]);
    scope.reset();
    stretched = streamed.load() == rh;
    viewRedraw = stats.redraws;
    viewWindow = window;
    ++stats.viewRenders;
  }
  if (stretched) return;
  const int bandsCount = std::min(chh, std::max(1, Workers::Count() * 4));
  auto copyBand = [&](int b) { stretchRows(chh * b / bandsCount, chh * (b + 1) / bandsCount); };
  if (Workers::InsideWorkItem()) {
    for (int b = 0; b < bandsCount; ++b) copyBand(b);
  } else {
    Workers::For(bandsCount, copyBand);
  }
}

void MaterialCanvas::Dispose() {
  drawnValid = false;
  packedValid = false;
  packedWorld = nullptr;
  glowLightValid = false;
  auto unsetActive = [](const std::shared_ptr<Engine::RenderTarget>& t) {
    if (t && Engine::Graphics::ActiveTarget() == t.get()) Engine::Graphics::SetActiveTarget(nullptr);
  };
  for (int* id : {&imageReuse, &rawReuse, &viewImageReuse, &viewRawReuse}) {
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
