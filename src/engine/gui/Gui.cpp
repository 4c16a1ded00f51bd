/*
 * Runs an immediate-mode GUI: registered callbacks are called again for each event, and the same
 * control calls react to input or draw on Repaint. RunFrame passes input to Dispatch, then one
 * Repaint; Dispatch orders the clients and RunClient resets the state each one starts from.
 * Control ids come from call order, so a callback should issue the same controls from a press to
 * its release. State that outlives a call sits in Gui: hotControl_ for the held press,
 * keyboardControl_ and editor_ for the focused field, scrolls_ for scroll views. Drawing goes to a
 * recording canvas that Dispatch flushes.
 */
#include "engine/gui/Gui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace Engine {

namespace {

// The Gui whose callback is running, null outside callbacks. GuiStyle's measuring methods use it
// to find the skin and scale in force.
Gui* g_current = nullptr;

// The common part of two rects; zero-sized when they do not meet.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

int PixelSizeFor(const GuiStyle& style, const GuiSkin& skin, float scale) {
  // The style's size wins, then the skin's, then 13.
  const int points = style.fontSize > 0 ? style.fontSize : (skin.fontSize > 0 ? skin.fontSize : 13);
  // 13 points at scale 1.5 is 19.5 and rounds to 20 pixels. The test below is arranged so that NaN
  // fails both comparisons and ends as 1.
  const float px = std::round(points * scale);
  return px >= 1 && px <= 512 ? static_cast<int>(px) : (px > 512 ? 512 : 1);
}

// Returns a borrowed pointer that the style or skin keeps alive, or null when neither has a font.
Font* FontFor(const GuiStyle& style, const GuiSkin& skin) {
  if (style.font) return style.font.get();
  return skin.font.get();
}

// Where a styled text sits: its layout and the pixel offsets of its content box.
struct Placement {
  std::unique_ptr<TextLayout> layout;
  float scale = 1;
  float offY = 0;            // pixels from the content top to the first line's top
  std::vector<float> lineX;  // pixels from the content left to each line's start
};

// Lays the text out into pl, reusing its layout and line buffers when it has them.
void PlaceInto(Placement& pl, const Rect& r, std::string_view text, const GuiStyle& style, const GuiSkin& skin,
               float scale, bool allowWrap) {
  pl.scale = scale;
  Font* font = FontFor(style, skin);
  // Rects and padding are in GUI units while the layout works in pixels, so the content size is
  // scaled here and the offsets stored in pl are pixels too.
  const float contentW = std::max(0.0f, r.width - style.padding.horizontal()) * scale;
  const float contentH = std::max(0.0f, r.height - style.padding.vertical()) * scale;
  if (!pl.layout) pl.layout = std::make_unique<TextLayout>();
  pl.layout->Reset(font, PixelSizeFor(style, skin, scale), text, allowWrap && style.wordWrap, contentW);
  // Relies on the anchors being numbered row by row, three to a row: value 5 gives column 2
  // (right) and row 1 (middle).
  const int anchor = static_cast<int>(style.alignment);
  const int column = anchor % 3, row = anchor / 3;
  const float h = pl.layout->Height();
  // Text taller than its box gets a negative offset and spills evenly when centred: height 30 in
  // 20 gives -5.
  pl.offY = row == 0 ? 0.0f : row == 1 ? (contentH - h) * 0.5f : contentH - h;
  pl.lineX.clear();
  for (const auto& line : pl.layout->Lines()) {
    pl.lineX.push_back(column == 0 ? 0.0f : column == 1 ? (contentW - line.width) * 0.5f : contentW - line.width);
  }
}

Placement Place(const Rect& r, std::string_view text, const GuiStyle& style, const GuiSkin& skin, float scale,
                bool allowWrap) {
  Placement pl;
  PlaceInto(pl, r, text, style, skin, scale, allowWrap);
  return pl;
}

// Lays the text out in pixels at the given scale, then divides back to GUI units; padding is
// already in those units and is added unscaled. Without a font the answer is the padding alone.
Vec2 Measure(const GuiStyle& style, const GuiSkin& skin, std::string_view text, float scale, bool wrap, float width) {
  Font* font = FontFor(style, skin);
  if (!font) return {style.padding.horizontal(), style.padding.vertical()};
  const float contentW = std::max(0.0f, width - style.padding.horizontal()) * scale;
  TextLayout layout(font, PixelSizeFor(style, skin, scale), text, wrap && style.wordWrap, contentW);
  return {layout.Width() / scale + style.padding.horizontal(), layout.Height() / scale + style.padding.vertical()};
}

// Text code divides by this value, so a zero, negative or non-finite factor is replaced by 1.
float ScaleOf(const Matrix2D& m) {
  const float s = m.ScaleFactor();
  return s > 0 && std::isfinite(s) ? s : 1.0f;
}

}  // namespace

// --- styles ---

const GuiStyle& GuiStyle::None() {
  static const GuiStyle none;
  return none;
}

Vec2 GuiStyle::CalcSize(std::string_view text) const {
  // Inside a callback the running Gui's skin and matrix scale apply; elsewhere the default skin at
  // scale 1 does, so the same text can measure differently in the two places.
  if (Gui* gui = Gui::Current()) return gui->CalcSize(*this, text);
  return Measure(*this, GuiSkin::Default(), text, 1.0f, false, 0);
}

float GuiStyle::CalcHeight(std::string_view text, float width) const {
  if (Gui* gui = Gui::Current()) return gui->CalcHeight(*this, text, width);
  return Measure(*this, GuiSkin::Default(), text, 1.0f, true, width).y;
}

const GuiSkin& GuiSkin::Default() {
  // Built once, on the first call, and shared from then on.
  static const GuiSkin skin = [] {
    // A one-pixel texture acts as a flat colour, since DrawBackground stretches it over the whole
    // rect.
    auto solid = [](Rgba8 c) {
      auto t = std::make_shared<Texture2D>(1, 1);
      t->Fill(c);
      t->Apply();
      return t;
    };
    GuiSkin s;
    s.font = Font::Load("Fonts/Inter-Regular");
    s.fontSize = 13;
    s.label.name = "label";
    s.label.wordWrap = true;
    s.label.normal.textColor = {0.9f, 0.9f, 0.9f, 1};
    // Copies normal as it stands now, so it has to follow the text colour set above.
    s.label.hover = s.label.active = s.label.focused = s.label.normal;
    s.textField.name = "textfield";
    s.textField.padding = {6, 6, 4, 4};
    s.textField.clipping = TextClipping::Clip;
    s.textField.alignment = TextAnchor::MiddleLeft;
    s.textField.backgroundRadii = CornerRadii::All(4);
    s.textField.normal.background = solid({245, 245, 245, 255});
    s.textField.normal.textColor = {0.1f, 0.1f, 0.1f, 1};
    // TextField switches to the focused background only when one is set.
    s.textField.focused.background = solid({255, 255, 255, 255});
    s.textField.focused.textColor = {0, 0, 0, 1};
    s.textField.hover = s.textField.active = s.textField.normal;
    s.box.name = "box";
    s.box.padding = {4, 4, 4, 4};
    s.box.alignment = TextAnchor::UpperCenter;
    s.box.backgroundRadii = CornerRadii::All(4);
    s.box.normal.background = solid({0, 0, 0, 110});
    s.box.normal.textColor = {0.9f, 0.9f, 0.9f, 1};
    // The name matters: BeginScrollView takes a style with an empty name to mean that no bar is
    // wanted.
    s.verticalScrollbar.name = "verticalscrollbar";
    s.verticalScrollbar.fixedWidth = 8;
    s.verticalScrollbar.backgroundRadii = CornerRadii::All(4);
    s.verticalScrollbar.normal.background = solid({255, 255, 255, 36});
    s.verticalScrollbarThumb.name = "verticalscrollbarthumb";
    s.verticalScrollbarThumb.fixedWidth = 8;
    s.verticalScrollbarThumb.backgroundRadii = CornerRadii::All(4);
    s.verticalScrollbarThumb.normal.background = solid({255, 255, 255, 140});
    s.verticalScrollbarThumb.active.background = solid({255, 255, 255, 200});
    return s;
  }();
  return skin;
}

// --- the GUI ---

Gui::Gui() : skin(GuiSkin::Default()) { canvas_.SetRecording(true); }

Gui::~Gui() {
  // GuiStyle's measuring methods would otherwise follow a dangling pointer.
  if (g_current == this) g_current = nullptr;
}

Gui* Gui::Current() { return g_current; }

Texture2D* Gui::WhiteTexture() {
  // The address doubles as a marker: the texture-drawing methods compare against it and pass the
  // canvas a null source instead.
  static Texture2D* white = [] {
    static Texture2D texture(4, 4);
    texture.Fill({255, 255, 255, 255});
    texture.Apply();
    return &texture;
  }();
  return white;
}

int Gui::AddClient(std::function<void()> onGui, int clientDepth) {
  const int id = nextClientId_++;
  // Dispatch holds pointers into clients_, and a push there in mid-event could move the elements,
  // hence the second list. clientOrder_ only grows, which settles ties between clients of equal
  // depth.
  Client c{id, std::move(onGui), clientDepth, clientOrder_++};
  // Clients added during an event join from the next one.
  (dispatching_ ? addedDuringEvent_ : clients_).push_back(std::move(c));
  return id;
}

void Gui::RemoveClient(int id) {
  for (auto& c : clients_)
    if (c.id == id) c.removed = true;
  std::erase_if(addedDuringEvent_, [&](const Client& c) { return c.id == id; });
  // During an event the entry is just marked: Dispatch still points at it, and it may be the very
  // client whose callback is running. Dispatch erases it at the end.
  if (!dispatching_) std::erase_if(clients_, [](const Client& c) { return c.removed; });
}

// Changes to the matrix, target or clip don't reach the canvas by themselves, so the drawing
// methods call this right before they draw.
void Gui::SyncCanvas() {
  canvas_.SetTarget(target_);
  canvas_.SetTransform(matrix);
  if (hasClip_) {
    canvas_.SetClip(clip_);
  } else {
    canvas_.ClearClip();
  }
}

void Gui::RunClient(Client& c) {
  matrix = Matrix2D::Identity();
  color = {1, 1, 1, 1};
  enabled = true;
  depth = c.depth;
  groups_.clear();
  offset_ = {};
  hasClip_ = false;
  // Restarting the count for each callback is what gives a control the same id from one event to
  // the next.
  controlCounter_ = 0;
  clientSlot_ = c.id;
  nextName_.clear();
  // Undoes the callback's groups and clip even when it throws or leaves a BeginGroup open. Putting
  // back the previous pointer, not null, lets one Gui run inside another's callback.
  struct Restore {
    Gui* gui;
    Gui* previous;
    ~Restore() {
      gui->groups_.clear();
      gui->offset_ = {};
      gui->hasClip_ = false;
      g_current = previous;
    }
  } restore{this, g_current};
  g_current = this;
  // A failing callback is logged and swallowed, so the remaining clients still get the event.
  try {
    c.onGui();
  } catch (const std::exception& e) {
    Log::Exception("OnGUI", e);
  } catch (...) {
    Log::Error("OnGUI: unknown exception");
  }
  // The callback may have changed depth. This event's order is already fixed, so the new value
  // counts from the next one.
  c.depth = depth;
}

void Gui::Dispatch(const GuiEvent& event) {
  std::vector<Client*> order;
  order.reserve(clients_.size());
  for (auto& c : clients_) order.push_back(&c);
  const bool repaint = event.type == GuiEventType::Repaint || event.type == GuiEventType::Layout;
  std::stable_sort(order.begin(), order.end(), [&](const Client* a, const Client* b) {
    // Painting goes from the largest depth to the smallest, so small depths end up on top; input
    // goes the other way, so the topmost client sees it first. With depths 0 and 5, Repaint runs 5
    // then 0 and MouseDown runs 0 then 5. Ties follow the same idea by order of adding.
    if (a->depth != b->depth) return repaint ? a->depth > b->depth : a->depth < b->depth;
    return repaint ? a->order < b->order : a->order > b->order;
  });
  // Kept for the checks after the loop, when event_.type may already read Used.
  const GuiEventType type = event.type;
  if (type == GuiEventType::MouseDown) pressKeptFocus_ = false;
  inEvent_ = true;
  dispatching_ = true;
  event_ = event;
  lastPointer_ = event.pixelPosition;
  // What the event drew reaches the target when it ends, also when a client throws.
  try {
    for (Client* c : order) {
      // A client removed earlier in this event is skipped. A used event still goes to the rest,
      // whose controls then take their ids but do not react.
      if (!c->removed) RunClient(*c);
    }
  } catch (...) {
    canvas_.Flush();
    throw;
  }
  canvas_.Flush();
  inEvent_ = false;
  dispatching_ = false;
  // The pointers in order are no longer needed, so clients_ may now shrink and grow.
  std::erase_if(clients_, [](const Client& c) { return c.removed; });
  for (auto& c : addedDuringEvent_) clients_.push_back(std::move(c));
  addedDuringEvent_.clear();
  // A focus request that no control of that name took within two events lapses.
  if (!pendingFocus_.empty() && ++pendingFocusAge_ > 2) pendingFocus_.clear();
  // A press that no focused field kept takes the focus away; a release ends any press.
  if (type == GuiEventType::MouseDown && !pressKeptFocus_) ClearKeyboardFocus();
  // Also covers a control that took the press and then stopped being drawn; a leftover id would
  // block new presses.
  if (type == GuiEventType::MouseUp) hotControl_ = 0;
}

void Gui::RunFrame(std::span<const GuiEvent> events, std::optional<Vec2> pointer) {
  // BeginScrollView compares this count with the frame it last saw, to tell fresh wheel movement
  // from stale.
  ++frame_;
  for (const GuiEvent& e : events) {
    // Repaints in the input are dropped, so a frame paints once, after its input has taken effect.
    if (e.type == GuiEventType::Repaint) continue;
    Dispatch(e);
  }
  GuiEvent repaint;
  repaint.type = GuiEventType::Repaint;
  // Without a pointer the last event's position stands in, so position queries during the repaint
  // still have a value.
  repaint.pixelPosition = pointer ? *pointer : lastPointer_;
  Dispatch(repaint);
}

// Undoes the matrix first and the group offset second, giving the coordinates that control rects
// use. With a scale of 2 and offset (10, 10), pixel (110, 60) becomes (45, 20).
Vec2 Gui::EventPosition() const { return matrix.Inverse().MultiplyPoint(event_.pixelPosition) - offset_; }

void Gui::UseEvent() {
  // Repaint and Layout cannot be used up, since later controls and clients still have to see them.
  if (event_.type != GuiEventType::Repaint && event_.type != GuiEventType::Layout) event_.type = GuiEventType::Used;
}

void Gui::RotateAroundPivot(float degrees, Vec2 pivot) {
  // The matrix acts on coordinates that already include the group offset, so the pivot must be
  // made absolute first. Moving it to the origin and back keeps it in place while the rest turns.
  const Vec2 g = ToAbs(pivot);
  matrix = matrix * Matrix2D::Translate(g) * Matrix2D::Rotate(degrees) * Matrix2D::Translate({-g.x, -g.y});
}

void Gui::ScaleAroundPivot(Vec2 scale, Vec2 pivot) {
  const Vec2 g = ToAbs(pivot);
  matrix = matrix * Matrix2D::Translate(g) * Matrix2D::Scale(scale) * Matrix2D::Translate({-g.x, -g.y});
}

Vec2 Gui::GuiToScreenPoint(Vec2 local) const {
  const Vec2 px = matrix.MultiplyPoint(ToAbs(local));
  // Screen points count y from the bottom: in a target 600 high, pixel row 100 becomes 500.
  // Without a target the height is taken as 0.
  const float h = target_ ? static_cast<float>(target_->height) : 0.0f;
  return {px.x, h - px.y};
}

Rect Gui::GuiToScreenRect(const Rect& local) const {
  const Vec2 a = GuiToScreenPoint(local.Position());
  const Vec2 b = GuiToScreenPoint({local.xMax(), local.yMax()});
  // The y flip swaps top and bottom, so the corners are sorted to keep width and height from going
  // negative.
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return Rect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0);
}

Vec2 Gui::ScreenToGuiPoint(Vec2 screen) const {
  const float h = target_ ? static_cast<float>(target_->height) : 0.0f;
  // The steps of GuiToScreenPoint in reverse: unflip y, undo the matrix, take off the group
  // offset.
  return matrix.Inverse().MultiplyPoint({screen.x, h - screen.y}) - offset_;
}

bool Gui::HitVisible(const Rect& local, Vec2 p) const {
  if (!local.Contains(p)) return false;
  // The clip is kept in absolute coordinates, the rect in local ones. This test keeps a control
  // that is scrolled out of view from being clicked.
  return !hasClip_ || clip_.Contains(ToAbs(p));
}

float Gui::TextScale() const { return ScaleOf(matrix); }

// --- drawing ---

void Gui::DrawTexture(const Rect& r, const Texture2D* texture, ScaleMode mode, bool alphaBlend, float imageAspect,
                      Color tint, const EdgeWidths& borders, const CornerRadii& radii) {
  if (!IsRepaint() || !target_ || !texture || texture->Width() <= 0 || texture->Height() <= 0) return;
  Rect drawn(ToAbs(r.Position()).x, ToAbs(r.Position()).y, r.width, r.height);
  Rect uv(0, 0, 1, 1);
  // An imageAspect of zero or less means the texture's own proportions.
  const float aspect = imageAspect > 0
                           ? imageAspect
                           : (texture->Height() > 0 ? static_cast<float>(texture->Width()) / texture->Height() : 1.0f);
  if (mode != ScaleMode::StretchToFill && r.width > 0 && r.height > 0 && aspect > 0) {
    const float rectAspect = r.width / r.height;
    if (mode == ScaleMode::ScaleToFit) {
      // Fitting shrinks the drawn rect. A 200 x 100 texture in a 100 x 100 rect has aspect 2
      // against 1, so h = 50 and the picture starts 25 lower.
      if (aspect > rectAspect) {
        const float h = r.width / aspect;
        drawn = Rect(drawn.x, drawn.y + (r.height - h) * 0.5f, r.width, h);
      } else {
        const float w = r.height * aspect;
        drawn = Rect(drawn.x + (r.width - w) * 0.5f, drawn.y, w, r.height);
      }
    } else {
      // Filling keeps the rect and crops the uv instead. For the same 200 x 100 texture f = 0.5,
      // and uv covers the middle half, from 0.25 to 0.75.
      if (aspect > rectAspect) {
        const float f = rectAspect / aspect;
        uv = Rect((1 - f) * 0.5f, 0, f, 1);
      } else {
        const float f = aspect / rectAspect;
        uv = Rect(0, (1 - f) * 0.5f, 1, f);
      }
    }
  }
  SyncCanvas();
  const Texture2D* source = texture == WhiteTexture() ? nullptr : texture;
  // The global color multiplies the caller's tint, so setting it tints or fades whatever is drawn
  // afterwards.
  canvas_.DrawRect(drawn, source, uv, tint * color, alphaBlend, borders, radii);
}

void Gui::DrawTextureWithTexCoords(const Rect& r, const Texture2D* texture, const Rect& uv, bool alphaBlend) {
  if (!IsRepaint() || !target_ || !texture || texture->Width() <= 0 || texture->Height() <= 0) return;
  const Vec2 a = ToAbs(r.Position());
  SyncCanvas();
  const Texture2D* source = texture == WhiteTexture() ? nullptr : texture;
  canvas_.DrawRect(Rect(a.x, a.y, r.width, r.height), source, uv, color, alphaBlend, {}, {});
}

void Gui::DrawBackground(const Rect& r, const GuiStyleState& state, const GuiStyle& style) {
  if (!state.background) return;
  DrawTexture(r, state.background.get(), ScaleMode::StretchToFill, true, 0, {1, 1, 1, 1}, {}, style.backgroundRadii);
}

// Draws text aligned in its padded box; scrollX is in pixels and shifts the text left. A caller
// that passes layoutOut gets a layout owned by scratchLayout_, valid until the next call that asks
// for one, or null when there is no font or target.
void Gui::DrawStyledText(const Rect& local, std::string_view text, const GuiStyle& style, Color textColor,
                         float scrollX, const TextLayout** layoutOut) {
  if (layoutOut) *layoutOut = nullptr;
  Font* font = FontFor(style, skin);
  if (!font || !target_) return;
  const float scale = TextScale();
  // The label buffers are lent to the placement and handed back at the end.
  Placement pl;
  pl.layout = std::move(labelLayout_);
  pl.lineX = std::move(labelLineX_);
  PlaceInto(pl, local, text, style, skin, scale, true);
  const TextLayout& layout = *pl.layout;
  const Rect content(local.x + style.padding.left, local.y + style.padding.top,
                     std::max(0.0f, local.width - style.padding.horizontal()),
                     std::max(0.0f, local.height - style.padding.vertical()));
  const bool savedHasClip = hasClip_;
  const Rect savedClip = clip_;
  if (style.clipping == TextClipping::Clip) {
    const Vec2 a = ToAbs(local.Position());
    const Rect absRect(a.x, a.y, local.width, local.height);
    // Clipping to the rect can only narrow an enclosing clip, so text stays within its group.
    clip_ = hasClip_ ? Intersect(clip_, absRect) : absRect;
    hasClip_ = true;
  }
  SyncCanvas();
  const Color ink = textColor * color;
  const Vec2 originAbs = ToAbs(content.Position());
  const auto& cps = layout.CodePoints();
  const auto& lines = layout.Lines();
  // Upright, unmirrored text is placed on whole pixels so glyphs are drawn unresampled; other
  // matrices take the branch below.
  if (matrix.IsAxisAligned() && matrix.a > 0 && matrix.d > 0) {
    const Vec2 originPx = matrix.MultiplyPoint(originAbs);
    const float baseY = std::round(originPx.y + pl.offY);
    for (size_t li = 0; li < lines.size(); ++li) {
      // The line start and each pen position are rounded separately, which keeps fx whole as long
      // as the glyph's own offset is.
      const float lineX = std::round(originPx.x + pl.lineX[li] - scrollX);
      const float baseline = baseY + layout.Ascender() + layout.LineHeight() * static_cast<float>(li);
      for (size_t k = lines[li].begin; k < lines[li].end; ++k) {
        const char32_t cp = cps[k];
        if (cp == U' ' || cp == U'\t' || cp == U'\n') continue;
        const Glyph& g = font->GetGlyph(cp, layout.PixelSize());
        const float fx = lineX + std::round(layout.PenX(k)) + g.left, fy = baseline - g.top;
        // Casting a float beyond the int range is undefined; 1e9 lies well within it, and the
        // negated test drops NaN as well.
        if (!(std::fabs(fx) < 1e9f && std::fabs(fy) < 1e9f)) continue;
        const int gx = static_cast<int>(fx), gy = static_cast<int>(fy);
        canvas_.DrawGlyphAt(g, gx, gy, ink);
      }
    }
  } else {
    // Glyphs and layout are in pixels at the text scale, while the canvas applies the full matrix.
    // Dividing by scale here keeps the size from being applied twice.
    for (size_t li = 0; li < lines.size(); ++li) {
      const float baseline = pl.offY + layout.Ascender() + layout.LineHeight() * static_cast<float>(li);
      for (size_t k = lines[li].begin; k < lines[li].end; ++k) {
        const char32_t cp = cps[k];
        if (cp == U' ' || cp == U'\t' || cp == U'\n') continue;
        const Glyph& g = font->GetGlyph(cp, layout.PixelSize());
        const float px = pl.lineX[li] - scrollX + layout.PenX(k) + g.left;
        const float py = baseline - g.top;
        canvas_.DrawGlyphTransformed(
            g, Rect(originAbs.x + px / scale, originAbs.y + py / scale, g.width / scale, g.height / scale), ink);
      }
    }
  }
  // The clip narrowed for this text must not leak into the controls that follow.
  hasClip_ = savedHasClip;
  clip_ = savedClip;
  SyncCanvas();
  if (layoutOut) {
    // A swap, not a move: the old scratch layout goes back into the label slot below, so both
    // buffers stay in use.
    std::swap(scratchLayout_, pl.layout);
    *layoutOut = scratchLayout_.get();
  }
  labelLayout_ = std::move(pl.layout);
  labelLineX_ = std::move(pl.lineX);
}

void Gui::Label(const Rect& r, std::string_view text, const GuiStyle& style) {
  // Labels and boxes take no control id, so adding or dropping one does not shift the ids of later
  // controls.
  if (!IsRepaint()) return;
  DrawBackground(r, style.normal, style);
  DrawStyledText(r, text, style, style.normal.textColor, 0, nullptr);
}

void Gui::Box(const Rect& r, std::string_view text, const GuiStyle& style) {
  if (!IsRepaint()) return;
  DrawBackground(r, style.normal, style);
  if (!text.empty()) DrawStyledText(r, text, style, style.normal.textColor, 0, nullptr);
}

Vec2 Gui::CalcSize(const GuiStyle& style, std::string_view text) const {
  // Measured at the current matrix scale without wrapping; CalcHeight below allows wrapping within
  // the given width.
  return Measure(style, skin, text, TextScale(), false, 0);
}

float Gui::CalcHeight(const GuiStyle& style, std::string_view text, float width) const {
  return Measure(style, skin, text, TextScale(), true, width).y;
}

// --- controls ---

int Gui::GetControlId() { return (clientSlot_ << 16) | (++controlCounter_ & 0xFFFF); }

bool Gui::InvisibleButton(const Rect& r) {
  // Taken before any early return and for all event types, so later controls keep their ids. The
  // client id fills the upper bits: client 3's second control is (3 << 16) | 2 = 196610.
  const int id = GetControlId();
  if (!inEvent_) return false;
  switch (event_.type) {
    case GuiEventType::MouseDown:
      // While another control holds the press, hotControl_ is not 0 and this one stays out of it.
      if (enabled && event_.button == 0 && hotControl_ == 0 && HitVisible(r, EventPosition())) {
        hotControl_ = id;
        UseEvent();
      }
      break;
    case GuiEventType::MouseDrag:
      // The holder keeps receiving drags even when the pointer has left its rect.
      if (hotControl_ == id) UseEvent();
      break;
    case GuiEventType::MouseUp:
      if (hotControl_ == id) {
        hotControl_ = 0;
        UseEvent();
        // A click counts only when released over the button, so dragging off cancels it. UseEvent
        // changed just the event's type, so its position is still good.
        return enabled && HitVisible(r, EventPosition());
      }
      break;
    default:
      break;
  }
  return false;
}

// The editor's text is left as it is; the next field to gain focus loads its own.
void Gui::ClearKeyboardFocus() {
  keyboardControl_ = 0;
  focusedName_.clear();
  editScroll_ = 0;
}

// Applies one key to editor_ and reports whether it was consumed; on false the event stays
// available to others. Copied text goes out through clipboard, so that TextField decides where to
// store it.
bool Gui::HandleEditKey(const GuiEvent& e, std::string& clipboard) {
  const bool command = e.control || e.command;
  switch (e.keyCode) {
    case Key::A:
      // Without the command key this falls to the character test below, where a plain letter is
      // typed.
      if (!command) break;
      editor_.SelectAll();
      return true;
    case Key::C:
      if (!command) break;
      if (editor_.HasSelection()) clipboard = editor_.SelectedText();
      // Consumed even with nothing selected, and clipboard stays empty so the stored one is not
      // overwritten.
      return true;
    case Key::X:
      if (!command) break;
      if (editor_.HasSelection()) {
        clipboard = editor_.SelectedText();
        editor_.DeleteSelection();
      }
      return true;
    case Key::V:
      if (!command) break;
      editor_.InsertUtf8(getClipboard ? getClipboard() : internalClipboard_);
      return true;
    case Key::Backspace:
      editor_.Backspace();
      return true;
    case Key::Delete:
      editor_.Delete();
      return true;
    case Key::LeftArrow:
      command ? editor_.MoveWordLeft(e.shift) : editor_.MoveLeft(e.shift);
      return true;
    case Key::RightArrow:
      command ? editor_.MoveWordRight(e.shift) : editor_.MoveRight(e.shift);
      return true;
    case Key::Home:
    // With a single line, up and down act as Home and End.
    case Key::UpArrow:
      editor_.MoveHome(e.shift);
      return true;
    case Key::End:
    case Key::DownArrow:
      editor_.MoveEnd(e.shift);
      return true;
    default:
      break;
  }
  // Leaves out the control characters below 0x20 and DEL (0x7F), and keeps command combinations
  // from typing letters.
  if (e.character >= 0x20 && e.character != 0x7F && !command) {
    editor_.Insert(std::u32string(1, e.character));
    return true;
  }
  return false;
}

std::string Gui::TextField(const Rect& r, std::string_view text, int maxLength, const GuiStyle& fieldStyle) {
  // One line, whatever the style says.
  GuiStyle style = fieldStyle;
  style.wordWrap = false;
  const int id = GetControlId();
  std::string name = std::move(nextName_);
  // A moved-from string has unspecified content, so it is cleared explicitly; otherwise the name
  // could stick to the next field too.
  nextName_.clear();
  std::string result(text);
  if (!inEvent_) return result;
  const size_t limit = maxLength > 0 ? static_cast<size_t>(maxLength) : 0;
  // Takes the focus with a fresh start: the caller's text, the caret at its end and no scroll.
  auto focus = [&] {
    keyboardControl_ = id;
    focusedName_ = name;
    editor_.SetMaxLength(limit);
    editor_.SetText(text);
    editor_.MoveEnd(false);
    editScroll_ = 0;
  };
  if (!pendingFocus_.empty() && name == pendingFocus_ && enabled) {
    pendingFocus_.clear();
    focus();
  }
  // A named field keeps its focus by name, so controls drawn before it may come and go.
  bool focused = keyboardControl_ != 0 && (name.empty() ? keyboardControl_ == id : focusedName_ == name);
  if (focused) {
    // The id may have shifted since the last event when focus was matched by name.
    keyboardControl_ = id;
    editor_.SetMaxLength(limit);
    // The caller owns the text. A different string replaces the editor's, while an equal one is
    // left alone so that caret and selection are not disturbed.
    if (editor_.Text() != text) editor_.SetText(text);
  }
  // The caret index under the event's pointer.
  auto indexAt = [&]() -> size_t {
    const float scale = TextScale();
    Placement pl = Place(r, editor_.Text(), style, skin, scale, false);
    const Vec2 p = EventPosition();
    // Turns the pointer into a pixel offset along the unscrolled line. At scale 2, 16 units into
    // the field with padding 6, scroll 30 and a left-aligned line, x = (16 - 6) * 2 + 30 = 50.
    const float x = (p.x - r.x - style.padding.left) * scale + editScroll_ - (pl.lineX.empty() ? 0 : pl.lineX[0]);
    return pl.layout->IndexAt(x, 0);
  };
  switch (event_.type) {
    case GuiEventType::MouseDown:
      if (enabled && event_.button == 0 && hotControl_ == 0 && HitVisible(r, EventPosition())) {
        // Must come before the caret is set, since focus() reloads the text and moves the caret to
        // the end.
        if (!focused) focus();
        focused = true;
        editor_.SetCursor(indexAt(), event_.shift);
        hotControl_ = id;
        // Tells Dispatch that this press landed in a field; otherwise it would clear the focus
        // once the event ends.
        pressKeptFocus_ = true;
        UseEvent();
      }
      break;
    case GuiEventType::MouseDrag:
      if (hotControl_ == id) {
        editor_.SetCursor(indexAt(), true);
        UseEvent();
      }
      break;
    case GuiEventType::MouseUp:
      if (hotControl_ == id) {
        hotControl_ = 0;
        UseEvent();
      }
      break;
    case GuiEventType::KeyDown:
      if (focused && enabled) {
        std::string copied;
        if (HandleEditKey(event_, copied)) {
          if (!copied.empty()) {
            if (setClipboard) {
              setClipboard(copied);
            } else {
              internalClipboard_ = copied;
            }
          }
          // The edit reaches the caller through the return value alone. It has to be passed in
          // next time, or the comparison above resets the editor to the old text.
          result = editor_.Text();
          UseEvent();
        }
      }
      break;
    case GuiEventType::Repaint: {
      // Without a focused background the normal one stays, though the text colour still follows
      // the focus.
      const GuiStyleState& state = focused && style.focused.background ? style.focused : style.normal;
      DrawBackground(r, state, style);
      const float scale = TextScale();
      const Color textColor = focused ? style.focused.textColor : style.normal.textColor;
      if (focused) {
        // Keep the caret inside the visible width.
        Placement pl = Place(r, editor_.Text(), style, skin, scale, false);
        const float visible = std::max(0.0f, r.width - style.padding.horizontal()) * scale;
        const float caretX = pl.layout->PenX(editor_.Cursor()) + (pl.lineX.empty() ? 0 : pl.lineX[0]);
        // One pixel is reserved for the caret: with 100 visible and the caret at 130, the scroll
        // becomes 31 and the caret shows at 99.
        if (caretX - editScroll_ > visible - 1) editScroll_ = caretX - visible + 1;
        if (caretX - editScroll_ < 0) editScroll_ = caretX;
        if (editScroll_ < 0) editScroll_ = 0;
      }
      // Stays null for an unfocused field, or without a font or target; the caret and selection
      // are then skipped.
      const TextLayout* layout = nullptr;
      DrawStyledText(r, focused ? editor_.Text() : result, style, textColor, focused ? editScroll_ : 0,
                     focused ? &layout : nullptr);
      if (focused && layout) {
        // DrawStyledText hands back the layout but not the line offsets, so the same placement is
        // worked out again for them.
        Placement pl = Place(r, editor_.Text(), style, skin, scale, false);
        const float lineX = pl.lineX.empty() ? 0 : pl.lineX[0];
        const float x0 = r.x + style.padding.left, y0 = r.y + style.padding.top + pl.offY / scale;
        const float lh = layout->LineHeight() / scale;
        const Vec2 absClip = ToAbs(r.Position());
        const bool savedHas = hasClip_;
        const Rect savedClip = clip_;
        const Rect fieldAbs(absClip.x, absClip.y, r.width, r.height);
        // DrawStyledText has already restored its own clip, so the field's is set again for the
        // selection and caret.
        clip_ = hasClip_ ? Intersect(clip_, fieldAbs) : fieldAbs;
        hasClip_ = true;
        // Drawn after the text and therefore over it, which is why the colour is mostly
        // transparent.
        if (editor_.HasSelection()) {
          const float a = (layout->PenX(editor_.SelectionBegin()) + lineX - editScroll_) / scale;
          const float b = (layout->PenX(editor_.SelectionEnd()) + lineX - editScroll_) / scale;
          DrawTexture(Rect(x0 + a, y0, b - a, lh), WhiteTexture(), ScaleMode::StretchToFill, true, 0,
                      {0.25f, 0.5f, 1.0f, 0.35f});
        }
        const float cx = (layout->PenX(editor_.Cursor()) + lineX - editScroll_) / scale;
        // The caret is a whole number of pixels wide and at least one: scale 1.5 rounds to 2
        // pixels, or 1.33 units.
        DrawTexture(Rect(x0 + cx, y0, std::max(1.0f, std::round(scale)) / scale, lh), WhiteTexture(),
                    ScaleMode::StretchToFill, true, 0, textColor);
        hasClip_ = savedHas;
        clip_ = savedClip;
      }
      break;
    }
    default:
      break;
  }
  return result;
}

// --- groups and scroll views ---

void Gui::BeginGroup(const Rect& r) {
  // Saves the outer offset and clip for EndGroup. Inside, coordinates count from the corner of r,
  // and the clip can only get smaller.
  Group g;
  g.offset = offset_;
  g.clip = clip_;
  g.hasClip = hasClip_;
  groups_.push_back(g);
  const Vec2 a = ToAbs(r.Position());
  const Rect absRect(a.x, a.y, r.width, r.height);
  clip_ = hasClip_ ? Intersect(clip_, absRect) : absRect;
  hasClip_ = true;
  offset_ = a;
}

void Gui::EndGroup() {
  // A surplus EndGroup is ignored.
  if (groups_.empty()) return;
  const Group g = groups_.back();
  groups_.pop_back();
  offset_ = g.offset;
  clip_ = g.clip;
  hasClip_ = g.hasClip;
}

Vec2 Gui::BeginScrollView(const Rect& position, Vec2 scroll, const Rect& view, bool alwaysShowHorizontal,
                          bool alwaysShowVertical, const GuiStyle& horizontalScrollbar,
                          const GuiStyle& verticalScrollbar) {
  (void)alwaysShowHorizontal;
  (void)horizontalScrollbar;  // horizontal bars are not drawn; horizontal scrolling still clamps
  // Both ids are taken whether or not a bar shows, so a bar that comes and goes does not renumber
  // the controls after it.
  const int id = GetControlId();
  const int barId = GetControlId();
  ScrollState& st = scrolls_[id];
  const bool showV = !verticalScrollbar.name.empty() && (alwaysShowVertical || view.height > position.height);
  const float barW = showV ? (verticalScrollbar.fixedWidth > 0 ? verticalScrollbar.fixedWidth : 8.0f) : 0.0f;
  const Rect viewport(position.x, position.y, std::max(0.0f, position.width - barW), position.height);
  const Vec2 maxScroll(std::max(0.0f, view.width - viewport.width), std::max(0.0f, view.height - viewport.height));
  // Applies the wheel movement left by EndScrollView, but only if the view was present in this
  // frame or the last; a view returning after a gap drops it and does not jump.
  if (st.frame == frame_ || st.frame == frame_ - 1) scroll += st.pending;
  st.pending = {};
  auto clampScroll = [&](Vec2 s) {
    if (!std::isfinite(s.x)) s.x = 0;
    if (!std::isfinite(s.y)) s.y = 0;
    return Vec2(std::clamp(s.x, 0.0f, maxScroll.x), std::clamp(s.y, 0.0f, maxScroll.y));
  };
  scroll = clampScroll(scroll);

  if (showV && inEvent_) {
    const Rect bar(position.xMax() - barW, position.y, barW, position.height);
    // The thumb's share of the bar matches the visible share of the content: 100 of 400 gives 25,
    // leaving a track of 75. The inner min keeps the lower bound from exceeding the upper one when
    // the bar is very short.
    const float thumbH = std::clamp(view.height > 0 ? position.height * viewport.height / view.height : position.height,
                                    std::min(position.height, std::max(barW * 2, 16.0f)), position.height);
    const float track = bar.height - thumbH;
    // With that track, a scroll of 150 out of 300 puts the thumb 37.5 below the top of the bar.
    auto thumbY = [&] { return bar.y + (maxScroll.y > 0 ? scroll.y / maxScroll.y * track : 0.0f); };
    const Vec2 p = EventPosition();
    switch (event_.type) {
      case GuiEventType::MouseDown:
        if (enabled && event_.button == 0 && hotControl_ == 0 && HitVisible(bar, p)) {
          const float ty = thumbY();
          if (p.y >= ty && p.y < ty + thumbH) {
            st.dragOffset = p.y - ty;
          } else {
            // A press beside the thumb moves one page towards the pointer. Half the thumb as grab
            // offset makes a following drag centre the thumb on the pointer.
            scroll = clampScroll({scroll.x, scroll.y + (p.y < ty ? -viewport.height : viewport.height)});
            st.dragOffset = thumbH * 0.5f;
          }
          hotControl_ = barId;
          UseEvent();
        }
        break;
      case GuiEventType::MouseDrag:
        if (hotControl_ == barId) {
          // The inverse of thumbY: a thumb top at 37.5 of 75 gives half of maxScroll. A thumb that
          // fills the bar leaves no track to divide by.
          if (track > 0) scroll = clampScroll({scroll.x, (p.y - st.dragOffset - bar.y) / track * maxScroll.y});
          UseEvent();
        }
        break;
      case GuiEventType::MouseUp:
        if (hotControl_ == barId) {
          hotControl_ = 0;
          UseEvent();
        }
        break;
      case GuiEventType::Repaint: {
        const GuiStyle& thumb = skin.verticalScrollbarThumb;
        DrawBackground(bar, verticalScrollbar.normal, verticalScrollbar);
        const Rect thumbRect(bar.x, thumbY(), barW, thumbH);
        const GuiStyleState& ts = hotControl_ == barId && thumb.active.background ? thumb.active : thumb.normal;
        DrawBackground(thumbRect, ts, thumb);
        break;
      }
      default:
        break;
    }
  }
  st.frame = frame_;
  // EndScrollView measures wheel movement from this clamped value.
  st.last = scroll;

  Group g;
  g.offset = offset_;
  g.clip = clip_;
  g.hasClip = hasClip_;
  g.isScroll = true;
  g.scrollId = id;
  const Vec2 a = ToAbs(viewport.Position());
  // Stored in absolute coordinates, because offset_ will have changed by the time EndScrollView
  // tests the pointer.
  g.viewport = Rect(a.x, a.y, viewport.width, viewport.height);
  g.maxScroll = maxScroll;
  groups_.push_back(g);
  clip_ = hasClip_ ? Intersect(clip_, g.viewport) : g.viewport;
  hasClip_ = true;
  // Puts the content point view.Position() + scroll at the viewport's corner: with the viewport at
  // y = 100, view.y = 0 and scroll 40, the offset is 60 and content at y = 40 shows at 100.
  offset_ = a - view.Position() - scroll;
  return scroll;
}

void Gui::EndScrollView() {
  if (groups_.empty()) return;
  const Group g = groups_.back();
  // Restores the outer offset and clip first, so the wheel test below uses the clip around this
  // view, not the view's own.
  EndGroup();
  // The wheel is handled at the end of the view so that nested views, which end earlier, get it
  // first; once one uses the event, its type no longer matches here.
  if (!g.isScroll || !inEvent_ || event_.type != GuiEventType::ScrollWheel || !enabled) return;
  const Vec2 absP = matrix.Inverse().MultiplyPoint(event_.pixelPosition);
  if (!g.viewport.Contains(absP) || (hasClip_ && !clip_.Contains(absP))) return;
  ScrollState& st = scrolls_[g.scrollId];
  const Vec2 target(std::clamp(st.last.x + event_.delta.x * wheelStep, 0.0f, g.maxScroll.x),
                    std::clamp(st.last.y + event_.delta.y * wheelStep, 0.0f, g.maxScroll.y));
  const Vec2 moved = target - st.last;
  if (moved.x == 0 && moved.y == 0) return;  // at its end: an outer view may scroll instead
  // The caller already holds this event's scroll value, so the movement waits for the next
  // BeginScrollView with the same id.
  st.pending += moved;
  UseEvent();
}

}  // namespace Engine
