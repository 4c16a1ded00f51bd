/*
 * Keeps rect and glyph draws in a list and replays them later in bands of rows, which may run on
 * several threads. The Add calls work out a draw's pixel box, drop draws that touch nothing, and
 * store the rest with an index into a list of canvas states. Flush pairs the draws with those of
 * the last flush, sorts them into bands, and lets the tile cache ask for a replay where it needs
 * pixels. Its lists then become the record the next flush compares with. The bands only read the
 * recorded draws; texture copies can change meanwhile, so an atomic per texture picks one thread
 * to do it.
 */
#include "engine/gui/GuiCanvasRecorder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <type_traits>

#include "engine/text/Font.h"

namespace Engine {

namespace {

// Bit for bit: the draw gets the same floats, even where == would call them equal (-0, 0).
template <class T>
bool SameBits(const T& a, const T& b) {
  // memcmp would also compare padding bytes, so T should consist of floats alone. A NaN matches
  // itself here when its bits are equal.
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// A dropped rect still returns true, because the caller has nothing left to do. On false nothing
// has been kept, so the caller can draw the rect without it appearing twice.
bool GuiCanvas::Recorder::AddRect(const Rect& r, const Texture2D* texture, const Rect& uv, Color tint,
                                  bool alphaBlend, const EdgeWidths& borders, const CornerRadii& radii) {
  Op op;
  if (!Bounds(r, op)) return true;  // nothing to draw, nothing to watch
  // Only kept draws watch their texture: a flush with nothing kept has nothing to let go of.
  if (texture != nullptr) {
    // Watching comes before Push: a later change to the texture then flushes first, and the replay
    // reads the pixels as they were at this call.
    if (!texture->Watch(this)) return false;
    watched_.push_back(texture);
  }
  op.kind = Kind::Rect;
  op.r = r, op.texture = texture, op.uv = uv, op.color = tint, op.alphaBlend = alphaBlend;
  op.borders = borders, op.radii = radii;
  Push(op);
  return true;
}

// The position is in whole pixels, so the box needs no transform. A glyph 10 wide at pixelX -3, in
// a box starting at 0, gets x0 = 0 and x1 = 7; gx stays -3, so the replay still knows where the
// bitmap starts. The negated alpha test also drops a NaN alpha.
void GuiCanvas::Recorder::AddGlyph(const Glyph& glyph, int pixelX, int pixelY, Color color) {
  if (glyph.width <= 0 || glyph.height <= 0 || !(color.a > 0)) return;
  const PixelBox box = owner_.ClipBox();
  Op op;
  op.kind = Kind::Glyph;
  op.x0 = std::max(box.x0, pixelX);
  op.x1 = std::min(box.x1, pixelX + glyph.width);
  op.y0 = std::max(box.y0, pixelY);
  op.y1 = std::min(box.y1, pixelY + glyph.height);
  if (op.x0 >= op.x1 || op.y0 >= op.y1) return;
  op.gx = pixelX, op.gy = pixelY, op.color = color;
  Keep(glyph, op);
  Push(op);
}

void GuiCanvas::Recorder::AddGlyphTransformed(const Glyph& glyph, const Rect& where, Color color) {
  if (glyph.width <= 0 || glyph.height <= 0 || !(color.a > 0)) return;
  Op op;
  op.kind = Kind::GlyphTransformed;
  op.r = where, op.color = color;
  // Bounds runs before Keep, so a draw that is dropped leaves no bitmap bytes behind.
  if (!Bounds(where, op)) return;
  Keep(glyph, op);
  Push(op);
}

void GuiCanvas::Recorder::Flush() {
  // A call made while a flush is running returns at once, since the lists are being read.
  if (ops_.empty() || replaying_) return;
  replaying_ = true;
  bool finished = false;
  // Runs on every way out, exceptions included. After a full flush the lists are swapped into
  // last_, and the clears below empty the older ones while keeping their storage. After a failed
  // one the target may be half drawn, so the record and the tiles are forgotten and the next flush
  // reuses nothing.
  struct Done {
    Recorder& r;
    const bool& finished;
    ~Done() {
      if (finished) {
        std::swap(r.last_.states, r.states_);
        std::swap(r.last_.ops, r.ops_);
        std::swap(r.last_.bytes, r.bytes_);
      } else {
        r.last_.Clear();
        r.tiles_.Forget();
      }
      r.ops_.clear();
      r.states_.clear();
      r.bytes_.clear();
      r.Unwatch();
      r.replaying_ = false;
    }
  } done{*this, finished};
  int height = 0;
  Image* target = nullptr;
  bool oneTarget = true;
  for (const State& st : states_) {
    if (!st.target) continue;
    height = std::max(height, st.target->height);
    if (target != nullptr && st.target != target) oneTarget = false;
    target = st.target;
  }
  const int rows = owner_.bandRows_;
  // Rounds up: a height of 100 with 32 rows gives 4 bands, the last covering rows 96 to 99. The
  // sum is 64-bit because the band height can be as large as an int allows.
  const int bands = static_cast<int>((static_cast<int64_t>(height) + rows - 1) / rows);
  // Reuse needs every draw in one picture: the tiles keep that picture's pixels.
  const bool reuse = oneTarget && target != nullptr;
  FrameHold* hold = owner_.frameHold_;
  if (reuse) {
    MatchLastFlush();
    tiles_.Begin(*target, rows, hold);
  } else {
    // same_ must have an entry for each draw here too, because SortIntoBands copies it into the
    // band lists.
    same_.assign(ops_.size(), -1);
    tiles_.Forget();
    if (hold) hold->Drop();
  }
  SortIntoBands(rows, bands);
  const std::function<void(int)> band = [&](int k) {
    // k counts the bands that have draws, i is the band's place in the image. The two differ as
    // soon as a band is empty.
    const int i = bandsUsed_[static_cast<size_t>(k)];
    const int y0 = i * rows, y1 = std::min(height, y0 + rows);
    // Each band has its own slice of bandDraws_, so it can write d.same below without a lock.
    const std::span<GuiTileCache::Draw> draws(bandDraws_.data() + bandStart_[static_cast<size_t>(i)],
                                              bandDraws_.data() + bandStart_[static_cast<size_t>(i) + 1]);
    if (reuse) {
      // A draw of a texture that changed since the last flush is not the same draw. Every
      // texture is checked, so that its copy is what this flush draws.
      for (GuiTileCache::Draw& d : draws) {
        const int texture = textureOf_[static_cast<size_t>(d.index)];
        if (texture >= 0 && !TextureSame(texture)) d.same = -1;
      }
      tiles_.Band(i, draws, [&](int x0, int x1, int r0, int r1) {
        Replay(std::max(y0, r0), std::min(y1, r1), x0, x1, draws);
      });
    } else {
      Replay(y0, y1, 0, 1 << 30, draws);
    }
  };
  RunOnPool(static_cast<int>(bandsUsed_.size()), band);
  if (reuse) tiles_.End();
  // Set last, so an exception from a band or from the tile cache leaves it false.
  finished = true;
}

// The pixels r can touch through the transform within the clip; false when none (the draw
// would draw nothing). Bounds that are not finite leave the draw itself to decide, over all of
// the clip.
bool GuiCanvas::Recorder::Bounds(const Rect& r, Op& op) const {
  const PixelBox clip = owner_.ClipBox();
  if (!owner_.target_ || clip.Empty()) return false;
  PixelBox box;
  if (!owner_.TransformedBounds(r, clip, box)) box = clip;
  op.x0 = box.x0, op.x1 = box.x1;
  op.y0 = box.y0, op.y1 = box.y1;
  return op.x0 < op.x1 && op.y0 < op.y1;
}

// The op keeps an offset, not a pointer, because bytes_ may move as it grows. The glyph must hold
// at least width * height coverage bytes.
void GuiCanvas::Recorder::Keep(const Glyph& glyph, Op& op) {
  op.bytes = bytes_.size();
  op.gw = glyph.width, op.gh = glyph.height;
  bytes_.insert(bytes_.end(), glyph.coverage.begin(),
                glyph.coverage.begin() + static_cast<ptrdiff_t>(glyph.width) * glyph.height);
}

// Compares with the latest state only, so switching from A to B and back to A stores three states.
// The clip rect counts only while clipping is on.
void GuiCanvas::Recorder::Push(Op& op) {
  const GuiCanvas& o = owner_;
  const bool same = !states_.empty() && [&] {
    const State& s = states_.back();
    return s.target == o.target_ && s.axisAligned == o.axisAligned_ && s.hasClip == o.hasClip_ &&
           s.referencePath == o.referencePath_ && s.transform == o.transform_ && s.inverse == o.inverse_ &&
           (!s.hasClip || s.clip == o.clip_);
  }();
  if (!same) states_.push_back({o.target_, o.transform_, o.inverse_, o.axisAligned_, o.hasClip_, o.referencePath_, o.clip_});
  op.state = static_cast<int>(states_.size()) - 1;
  ops_.push_back(op);
}

void GuiCanvas::Recorder::MatchLastFlush() {
  ListTextures();
  same_.assign(ops_.size(), -1);
  // Draws come in the same order frame after frame; one added or left out shifts the rest.
  constexpr size_t kLookAhead = 16;
  // Matches only move forward, so no old draw is used twice. With A B C last time and A X B C now,
  // A takes 0, X finds nothing and leaves next at 1, then B takes 1 and C takes 2. With B left
  // out, C skips past it and takes 2.
  size_t next = 0;
  for (size_t i = 0; i < ops_.size(); ++i) {
    const size_t end = std::min(last_.ops.size(), next + kLookAhead);
    for (size_t j = next; j < end; ++j) {
      if (Identical(ops_[i], last_.ops[j])) {
        same_[i] = static_cast<int>(j);
        next = j + 1;
        break;
      }
    }
  }
}

void GuiCanvas::Recorder::ListTextures() {
  // Copies of textures the last flush did not draw go.
  std::erase_if(textures_, [](const TextureCopy& c) { return !c.seen; });
  // The reset follows the erase, so a texture that is not drawn keeps its copy for this flush and
  // loses it at the next.
  for (TextureCopy& c : textures_) c.seen = false;
  textureOf_.assign(ops_.size(), -1);
  size_t at = 0;
  for (size_t i = 0; i < ops_.size(); ++i) {
    const Texture2D* t = ops_[i].texture;
    if (t == nullptr) continue;
    // Runs of draws with one texture stay on the same entry; a different texture is searched for
    // from the start. A new entry has no pixels, so its first check reports a change and makes the
    // copy.
    if (at >= textures_.size() || textures_[at].texture != t) {
      at = 0;
      while (at < textures_.size() && textures_[at].texture != t) ++at;
      if (at == textures_.size()) textures_.emplace_back().texture = t;
    }
    textures_[at].seen = true;
    textureOf_[i] = static_cast<int>(at);
  }
  // Atomics cannot be moved, so the vector is replaced whole instead of resized. Old values need
  // not survive: all are reset below.
  if (textureChecks_.size() < textures_.size()) textureChecks_ = std::vector<std::atomic<uint8_t>>(textures_.size());
  for (std::atomic<uint8_t>& c : textureChecks_) c.store(kUnchecked, std::memory_order_relaxed);
}

// An entry goes from kUnchecked to kChecking to kSame or kChanged once per flush. The exchange
// lets one thread through; for the others it loads the current value into state.
bool GuiCanvas::Recorder::TextureSame(int k) {
  std::atomic<uint8_t>& check = textureChecks_[static_cast<size_t>(k)];
  uint8_t state = check.load(std::memory_order_acquire);
  if (state == kUnchecked && check.compare_exchange_strong(state, kChecking, std::memory_order_acquire)) {
    // This thread compares it; bands that meet it meanwhile wait.
    TextureCopy& c = textures_[static_cast<size_t>(k)];
    // Publish stores the result even if the copy throws, so waiting bands do not spin forever. Its
    // release pairs with their acquire.
    state = kChanged;
    struct Publish {
      std::atomic<uint8_t>& check;
      const uint8_t& state;
      ~Publish() { check.store(state, std::memory_order_release); }
    } publish{check, state};
    const Texture2D& t = *c.texture;
    const uint64_t stamp = t.Stamp();
    const bool point = t.Filter() == FilterMode::Point;
    const std::span<const Rgba8> pixels = t.Pixels();
    // An unchanged stamp needs no compare; a changed one may still have left the pixels alone.
    if (!c.pixels.empty() && c.stamp == stamp) {
      state = kSame;
    } else if (!c.pixels.empty() && c.point == point && c.width == t.Width() && c.height == t.Height() &&
               std::memcmp(c.pixels.data(), pixels.data(), pixels.size_bytes()) == 0) {
      // Taking the new stamp lets the next flush skip the pixel compare.
      c.stamp = stamp;
      state = kSame;
    } else {
      c.stamp = stamp;
      c.pixels.clear();  // a copy that failed part way matches nothing
      c.point = point, c.width = t.Width(), c.height = t.Height();
      c.pixels.assign(pixels.begin(), pixels.end());
    }
    return state == kSame;
  }
  // The enum order matters: values below kSame mean there is no result yet.
  while (state < kSame) {
    std::this_thread::yield();
    state = check.load(std::memory_order_acquire);
  }
  return state == kSame;
}

void GuiCanvas::Recorder::RunOnPool(int n, const std::function<void(int)>& body) const {
  const BandRunner& runner = Runner();
  // A texture change can flush from another thread; the bands then run in turn on that one.
  if (n > 1 && runner && std::this_thread::get_id() == thread_) {
    runner(n, body);
  } else {
    for (int i = 0; i < n; ++i) body(i);
  }
}

// a must be from this flush and b from the last, as their state and byte offsets index different
// lists. The offsets themselves are not compared, since one added draw shifts them. Textures match
// by pointer here; TextureSame checks their pixels.
bool GuiCanvas::Recorder::Identical(const Op& a, const Op& b) const {
  if (a.kind != b.kind || a.x0 != b.x0 || a.y0 != b.y0 || a.x1 != b.x1 || a.y1 != b.y1 || a.texture != b.texture ||
      a.alphaBlend != b.alphaBlend || a.gw != b.gw || a.gh != b.gh || a.gx != b.gx || a.gy != b.gy)
    return false;
  if (!SameBits(a.r, b.r) || !SameBits(a.uv, b.uv) || !SameBits(a.color, b.color) || !SameBits(a.borders, b.borders) ||
      !SameBits(a.radii, b.radii))
    return false;
  const State& s = states_[static_cast<size_t>(a.state)];
  const State& t = last_.states[static_cast<size_t>(b.state)];
  if (s.target != t.target || s.axisAligned != t.axisAligned || s.hasClip != t.hasClip ||
      s.referencePath != t.referencePath || !SameBits(s.transform, t.transform) || !SameBits(s.inverse, t.inverse) ||
      (s.hasClip && !SameBits(s.clip, t.clip)))
    return false;
  return a.kind == Kind::Rect ||
         std::memcmp(bytes_.data() + a.bytes, last_.bytes.data() + b.bytes, static_cast<size_t>(a.gw) * a.gh) == 0;
}

// A counting sort that keeps draw order within a band. Counts go one slot ahead, so the running
// sum turns them into starts: counts 2, 0, 3 become 0, 2, 2, 5.
void GuiCanvas::Recorder::SortIntoBands(int rows, int bands) {
  bandStart_.assign(static_cast<size_t>(bands) + 1, 0);
  auto span = [&](const Op& op, int& first, int& last) {
    // y1 is exclusive: with 32 rows, a draw over rows 30 to 69 (y1 = 70) gets first 0 and last 3,
    // so bands 0, 1 and 2.
    first = std::clamp(op.y0, 0, bands * rows) / rows;
    last = std::min(bands, (std::max(op.y1, 1) - 1) / rows + 1);
  };
  for (const Op& op : ops_) {
    int first, last;
    span(op, first, last);
    for (int b = first; b < last; ++b) ++bandStart_[static_cast<size_t>(b) + 1];
  }
  bandsUsed_.clear();
  for (int b = 0; b < bands; ++b) {
    // Must come before the addition, while the slot still holds this band's own count.
    if (bandStart_[static_cast<size_t>(b) + 1] > 0) bandsUsed_.push_back(b);
    bandStart_[static_cast<size_t>(b) + 1] += bandStart_[static_cast<size_t>(b)];
  }
  bandDraws_.resize(static_cast<size_t>(bandStart_.back()));
  std::vector<int>& fill = bandFill_;
  fill.assign(bandStart_.begin(), bandStart_.end() - 1);
  for (size_t i = 0; i < ops_.size(); ++i) {
    const Op& op = ops_[i];
    int first, last;
    span(op, first, last);
    for (int b = first; b < last; ++b)
      bandDraws_[static_cast<size_t>(fill[static_cast<size_t>(b)]++)] = {static_cast<int>(i), op.x0, op.x1, same_[i], op.y0, op.y1};
  }
}

void GuiCanvas::Recorder::Replay(int y0, int y1, int x0, int x1, std::span<const GuiTileCache::Draw> draws) const {
  // A painter of its own for each call, so bands on different threads share no canvas state. It
  // has no recorder and draws straight into the target.
  GuiCanvas painter;
  painter.bandY0_ = y0;
  painter.bandY1_ = y1;
  painter.bandX0_ = x0;
  painter.bandX1_ = x1;
  int applied = -1;
  for (const GuiTileCache::Draw& d : draws) {
    const Op& op = ops_[static_cast<size_t>(d.index)];
    if (op.y1 <= y0 || op.y0 >= y1 || op.x1 <= x0 || op.x0 >= x1) continue;
    // Starts at -1, so the first draw sets the state; later draws with the same state skip the
    // copy.
    if (op.state != applied) {
      const State& s = states_[static_cast<size_t>(op.state)];
      painter.target_ = s.target;
      painter.transform_ = s.transform;
      painter.inverse_ = s.inverse;
      painter.axisAligned_ = s.axisAligned;
      painter.hasClip_ = s.hasClip;
      painter.referencePath_ = s.referencePath;
      painter.clip_ = s.clip;
      applied = op.state;
    }
    switch (op.kind) {
      case Kind::Rect:
        painter.DrawRectNow(op.r, op.texture, op.uv, op.color, op.alphaBlend, op.borders, op.radii);
        break;
      case Kind::Glyph:
        painter.DrawGlyphNow(bytes_.data() + op.bytes, op.gw, op.gh, op.gx, op.gy, op.color);
        break;
      case Kind::GlyphTransformed:
        painter.DrawGlyphTransformedNow(bytes_.data() + op.bytes, op.gw, op.gh, op.r, op.color);
        break;
    }
  }
}

void GuiCanvas::Recorder::Unwatch() {
  for (const Texture2D* t : watched_) t->Unwatch(this);
  watched_.clear();
}

}  // namespace Engine
