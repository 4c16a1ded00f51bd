#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Image.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture2D.h"
#include "render/StretchRows.h"

namespace Kestrum2D {

class SandWorld;

// Puts the material grid on screen. Every cell is packed into a data texture (code, shade class,
// life, temperature) and a fluid texture (fire, water, smoke, steam); the "MaterialView" shader
// turns them into the world picture at two pixels a cell, optionally lit by "WorldGlow".
// Packing is incremental by chunk change stamps; the data texture goes up in 16-row bands when
// few rows changed. The glow is lit and blurred when a picture reads it, in the columns it reads.
// The picture is computed only for what is shown: RenderView draws the visible window into a
// frame, and ImageTexture() makes the whole picture on demand.
//
// Each frame the world view calls Draw(world, paused), then RenderView with the frame, the
// canvas rectangle in frame pixels (row 0 at the bottom) and the cells it shows; thumbnails and
// replay frames call RenderView into their own small images. An unchanged picture is not
// computed again.
class MaterialCanvas {
 public:
  // What a sync reads of a world: its size, the very cell arrays and the change tracking.
  struct Source {
    const void* world = nullptr;
    int width = 0, height = 0;
    const std::vector<uint16_t>* cells = nullptr;
    const std::vector<uint16_t>* life = nullptr;
    const std::vector<int16_t>* temperature = nullptr;
    const std::vector<int32_t>* stamps = nullptr;
    int chunkColumns = 0, chunkRows = 0;
    int32_t allChangedEpoch = 0;
    // Returns the current change epoch and starts the next.
    std::function<int32_t()> consumeChanges;
  };

  // How the last syncs reached the textures.
  struct UploadStats {
    int fullPacks = 0;
    int wholeDataUploads = 0;
    int bandUploads = 0;
    int fluidUploads = 0;
    int redraws = 0;
    int viewRenders = 0;  // windows of the picture computed by RenderView
  };

  static constexpr int ShadeHz = 30;
  // The glow is lit and blurred only in the columns a picture reads, when it reads them; tests
  // turn it off to light the whole glow at every redraw.
  static inline bool GlowWhenRead = true;
  // A lit view is stretched into the frame band by band as the light is composed; tests turn it
  // off to stretch the finished picture.
  static inline bool StretchWhileComposing = true;
  // The stretch of a view into the frame is kept while the view stays in place; tests turn it off
  // to work it out at every view.
  static inline bool KeepStretch = true;
  // Runs of sixteen cells in changed chunks are packed sixteen at a time where the processor has
  // AVX-512; tests turn it off to compare with packing the cells that changed one by one.
  static inline bool WidePack = true;
  static constexpr int BandRows = 16;
  // The fluid's mip levels whose texels each lie inside one 16 x 16 chunk.
  static constexpr int ChunkMips = 4;
  // On phones the shader clock alone redraws at most ShadeHz times a second.
  static inline bool MobileShadeThrottle = false;
  // The GPU can copy a texture region into another; without it every data upload is whole.
  static inline bool BandCopySupported = Engine::Graphics::CopyTextureSupported;

  // A canvas for the current process-wide grid size.
  MaterialCanvas();
  // A canvas for a grid of w x h cells.
  MaterialCanvas(int w, int h);
  ~MaterialCanvas();
  MaterialCanvas(const MaterialCanvas&) = delete;
  MaterialCanvas& operator=(const MaterialCanvas&) = delete;

  // View flags handed to the shaders.
  bool Heat = false, Garden = false, Sky = true, Glow = true;
  int Room = 0, SkyTheme = 0;

  // Advances the clock by the frame time unless paused, syncs, and redraws when needed. Without
  // a frame time the running app's frame delta is used.
  void Draw(SandWorld& world, bool paused);
  void Draw(SandWorld& world, bool paused, float frameTime);
  void Draw(const Source& world, bool paused, float frameTime);
  // Brings the packed images and textures up to date; true when anything was uploaded.
  bool Sync(SandWorld& world);
  bool Sync(const Source& world);
  void FullPack(const Source& world);
  void UploadDataBands(int w, int h, int chunkRows, int size);
  // Makes the glow material and targets; false when glow is unavailable.
  bool EnsureGlow();
  void Dispose();

  // Draws the world so that the cells [cellX0, cellX1] x [cellY0, cellY1] fill the frame
  // rectangle (x, y, w, h) (frame pixels, row 0 at the bottom), without blending. Only the part
  // inside the frame and inside the world is written. Computed on the worker pool.
  void RenderView(Engine::Image& frame, int x, int y, int w, int h, float cellX0, float cellY0, float cellX1,
                  float cellY1);
  // The frame pixels RenderView with the same arguments writes (every one of them); empty when it
  // writes none.
  Engine::PixelRect ViewPixels(const Engine::Image& frame, int x, int y, int w, int h, float cellX0, float cellY0,
                               float cellX1, float cellY1) const;
  // The whole 2W x 2H picture as last drawn, computed now if it is out of date.
  const Engine::RenderTarget& ImageTexture();

  static void ReleaseObject(std::shared_ptr<Engine::GraphicsObject> obj);

  // Packing.
  static uint8_t ShadeClass(int code);
  static uint8_t TemperatureByte(int16_t t);
  static bool FluidKind(uint8_t shadeClass);
  static Engine::Rgba8 DataPixel(uint16_t code, int16_t temperature, uint16_t life);
  static Engine::Rgba8 FluidPixel(uint16_t code, uint16_t life);
  static int PaletteWidth();
  // The "_Dark" value of the glow for a sky theme.
  static bool DarkSky(int skyTheme);

  // Read-outs.
  int Width() const { return W; }
  int Height() const { return H; }
  const Engine::Texture2D* DataTexture() const { return data.get(); }
  const Engine::Texture2D* FluidTexture() const { return fluid.get(); }
  const Engine::Texture2D* PaletteTexture() const { return palette.get(); }
  // The blurred glow of the last redraw with glow, lit now where it is out of date.
  const Engine::Texture2D* GlowTexture();
  Engine::Material* ViewMaterial() { return material.get(); }
  Engine::Material* GlowMaterial() { return glowMaterial.get(); }
  float Clock() const { return clock; }
  bool PackedValid() const { return packedValid; }
  bool DrawnValid() const { return drawnValid; }
  const UploadStats& Stats() const { return stats; }
  const std::vector<uint8_t>& DirtyBands() const { return dirtyBands; }
  // The packed cells: the data and fluid textures' pixels (empty once disposed).
  const std::vector<Engine::Rgba8>& Pixels() const;
  const std::vector<Engine::Rgba8>& FluidPixels() const;
  // Whether the last redraw used the glow chain.
  bool DrewGlow() const { return drewGlow; }

  static Source SourceOf(SandWorld& world);

 private:
  void Create();
  void MakeImage();
  // The kernel's reuse id for one of the canvas's own targets (null for any other target).
  int* ReuseSlot(const Engine::RenderTarget& target);
  // The target's pixels were written by something other than the view kernel, or lost.
  void ForgetPixels(const Engine::RenderTarget* target);
  // Runs the view kernel into target, keeping the pixels of cells that cannot have changed.
  void DrawPicture(Engine::RenderTarget& target);
  // Brings the blurred glow up to date in glow columns [from, to).
  void LightColumns(int from, int to);
  // Renders the window (uv) of the picture into target at its resolution.
  void RenderWindow(Engine::RenderTarget& target, float u0, float v0, float u1, float v1);

  int W = 0, H = 0, N = 0;

  std::shared_ptr<Engine::Texture2D> data, fluid, palette;
  std::shared_ptr<Engine::Material> material, glowMaterial;
  std::shared_ptr<Engine::RenderTarget> image, raw, glowA;
  // The unblurred light of the cells, refreshed where cells changed.
  std::shared_ptr<Engine::RenderTarget> glowLight;
  bool glowLightValid = false;
  int lightLo = 0, lightHi = -1;  // cell rows whose data changed since the light was refreshed
  // The glow columns [from, to) of each light row that are up to date, and of the blurred glow.
  std::vector<int> lightFrom, lightTo;
  int blurFrom = 0, blurTo = 0;
  std::vector<std::shared_ptr<Engine::Texture2D>> bands;
  std::shared_ptr<Engine::RenderTarget> viewRaw, viewImage;
  // What viewImage holds: the redraw it was computed for and its window (uv).
  int viewRedraw = -1;
  std::array<float, 4> viewWindow{};
  // The stretch of the last view into its frame, for the frame size, rectangle and cells it was
  // worked out for: the picture column and row of each frame column and row, the first frame
  // row of each picture row, and the columns' plan.
  struct ViewStretch {
    bool valid = false;
    std::array<float, 4> cells{};
    std::array<int, 6> place{};
    std::vector<int> colSrc, rowSrc, firstFrameRow;
    bool sameColumns = true;
    StretchRows::Plan plan;
  };
  ViewStretch viewStretch;
  // Reuse ids of the view kernel for image, raw, viewImage and viewRaw (0 before first use).
  int imageReuse = 0, rawReuse = 0, viewImageReuse = 0, viewRawReuse = 0;
  const Engine::Shader* glowShader = nullptr;
  bool glowChecked = false;

  float clock = 0;

  const void* packedWorld = nullptr;
  const std::vector<uint16_t>* srcCells = nullptr;
  const std::vector<uint16_t>* srcLife = nullptr;
  const std::vector<int16_t>* srcTemperature = nullptr;
  const std::vector<int32_t>* packedStamps = nullptr;
  const void* srcCellsData = nullptr;
  const void* srcLifeData = nullptr;
  const void* srcTemperatureData = nullptr;
  const void* packedStampsData = nullptr;
  std::vector<uint16_t> packedCells, packedLife;
  std::vector<int16_t> packedTemperature;
  int32_t consumedEpoch = 0;
  bool packedValid = false;
  bool packedWide = false;  // whether the last syncs packed runs of sixteen sixteen at a time

  float drawnClock = std::numeric_limits<float>::quiet_NaN();
  int drawnState = -1;
  bool drawnValid = false;
  bool drewGlow = false;
  bool imageStale = true;

  std::vector<uint8_t> dirtyBands;
  UploadStats stats;
};

}  // namespace Kestrum2D
