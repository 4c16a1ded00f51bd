#pragma once
// The recording behind GuiCanvas::SetRecording; only GuiCanvas uses it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>
#include <vector>

#include "engine/gui/GuiCanvas.h"
#include "engine/gui/GuiTileCache.h"

namespace Engine {

class GuiCanvas::Recorder final : public Texture2D::Watcher {
 public:
  explicit Recorder(GuiCanvas& owner) : owner_(owner), thread_(std::this_thread::get_id()) {}
  ~Recorder() { Unwatch(); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  bool Replaying() const { return replaying_; }
  size_t Count() const { return ops_.size(); }
  const GuiTileCache& Tiles() const { return tiles_; }

  // False when the texture is watched by someone else: the caller draws at once.
  bool AddRect(const Rect& r, const Texture2D* texture, const Rect& uv, Color tint, bool alphaBlend,
               const EdgeWidths& borders, const CornerRadii& radii);
  void AddGlyph(const Glyph& glyph, int pixelX, int pixelY, Color color);
  void AddGlyphTransformed(const Glyph& glyph, const Rect& where, Color color);
  void Flush();

  void BeforeTextureChange() override { Flush(); }

 private:
  enum class Kind : uint8_t { Rect, Glyph, GlyphTransformed };
  struct State {
    Image* target = nullptr;
    Matrix2D transform, inverse;
    bool axisAligned = true, hasClip = false, referencePath = false;
    Rect clip;
  };
  struct Op {
    Kind kind = Kind::Rect;
    int state = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels it may touch
    Rect r, uv;                          // the rect, or where a transformed glyph lands
    const Texture2D* texture = nullptr;
    Color color;
    bool alphaBlend = true;
    EdgeWidths borders;
    CornerRadii radii;
    size_t bytes = 0;  // a glyph's bitmap in bytes_
    int gw = 0, gh = 0, gx = 0, gy = 0;
  };
  // What one flush drew, kept for the next one to compare with.
  struct Drawn {
    std::vector<State> states;
    std::vector<Op> ops;
    std::vector<uint8_t> bytes;
    void Clear() {
      states.clear();
      ops.clear();
      bytes.clear();
    }
  };
  // A texture as the last flush drew it.
  struct TextureCopy {
    const Texture2D* texture = nullptr;
    bool point = false;
    int width = 0, height = 0;
    std::vector<Rgba8> pixels;
    uint64_t stamp = 0;  // the texture's stamp when the copy was last found equal
    bool seen = false;   // drawn by this flush
  };
  enum : uint8_t { kUnchecked, kChecking, kSame, kChanged };

  bool Bounds(const Rect& r, Op& op) const;
  void Keep(const Glyph& glyph, Op& op);
  void Push(Op& op);
  // Finds, for each draw, the identical draw of the last flush.
  void MatchLastFlush();
  // The textures this flush draws, each with an entry in textures_.
  void ListTextures();
  // Whether entry k's texture is as the last flush drew it; the first band to ask compares it
  // with the copy and keeps a new copy when it changed. Any thread.
  bool TextureSame(int k);
  // body(0) .. body(n - 1) on the band runner when there is one and this is the recording thread.
  void RunOnPool(int n, const std::function<void(int)>& body) const;
  bool Identical(const Op& a, const Op& b) const;
  // The band lists: for each band with draws, the draws that reach it, in order.
  void SortIntoBands(int rows, int bands);
  // The band's draws that reach columns x0..x1 - 1 and rows y0..y1 - 1, cut to them.
  void Replay(int y0, int y1, int x0, int x1, std::span<const GuiTileCache::Draw> draws) const;
  void Unwatch();

  GuiCanvas& owner_;
  std::thread::id thread_;
  bool replaying_ = false;
  std::vector<State> states_;
  std::vector<Op> ops_;
  std::vector<uint8_t> bytes_;
  std::vector<const Texture2D*> watched_;
  Drawn last_;
  std::vector<TextureCopy> textures_;
  std::vector<int> textureOf_;  // per draw: its entry in textures_, or -1
  std::vector<std::atomic<uint8_t>> textureChecks_;
  std::vector<int> same_;          // per draw: the identical draw of the last flush, or -1
  std::vector<int> bandStart_, bandFill_, bandsUsed_;
  std::vector<GuiTileCache::Draw> bandDraws_;
  GuiTileCache tiles_;
};

}  // namespace Engine
